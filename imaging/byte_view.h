#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tilemond {

using Bytes = std::span<const std::uint8_t>;

// Little-endian reads. The caller has checked that `offset` and the bytes read lie in `bytes`.
inline std::uint16_t ReadU16(Bytes bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
inline std::uint32_t ReadU32(Bytes bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}
inline std::int32_t ReadI32(Bytes bytes, std::size_t offset) {
  return static_cast<std::int32_t>(ReadU32(bytes, offset));
}

// A phrase naming what the first bytes of a file look like when it is not the expected kind,
// e.g. "a JPEG picture"; empty when the bytes are not recognised.
const char* KindOfContent(Bytes bytes);

}  // namespace tilemond
