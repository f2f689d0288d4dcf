#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tilemond {

// The SHA-256 digest of `bytes` (through nettle) as 64 lowercase hexadecimal digits: how a
// project knows whether its picture file is still the one it was made from.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

// Sha256Hex of the file at `path`. Throws Error when it cannot be read.
std::string FileSha256(const std::string& path);

}  // namespace tilemond
