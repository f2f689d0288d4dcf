#include "core/project/sha256.h"

#include <nettle/sha2.h>

#include <array>

#include "core/base/files.h"

namespace tilemond {

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
  sha256_ctx context;
  sha256_init(&context);
  // nettle takes the length as size_t; the whole span goes in one update.
  sha256_update(&context, bytes.size(), bytes.data());
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * digest.size());
  for (const std::uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}

std::string FileSha256(const std::string& path) { return Sha256Hex(ReadFileBytes(path)); }

}  // namespace tilemond
