#pragma once

#include <cstdint>
#include <vector>

#include "core/base/picture.h"

namespace tilemond::test {

// Offsets of header fields in a BMP file with a Windows picture header.
inline constexpr std::size_t kPixelOffsetAt = 10;
inline constexpr std::size_t kHeaderSizeAt = 14;
inline constexpr std::size_t kWidthAt = 18;
inline constexpr std::size_t kHeightAt = 22;
inline constexpr std::size_t kPlanesAt = 26;
inline constexpr std::size_t kBitsAt = 28;
inline constexpr std::size_t kCompressionAt = 30;
inline constexpr std::size_t kImageSizeAt = 34;
inline constexpr std::size_t kColoursUsedAt = 46;

// A BMP file described field by field, so a test states exactly what the file holds.
struct BmpFields {
  std::uint32_t headerSize = 40;  // 12 writes the OS/2 core header
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bitsPerPixel = 24;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::vector<Colour> palette = {};  // 3-byte entries after a core header, 4-byte otherwise
  std::vector<std::uint32_t> masks =
      {};  // inside headers of 52 bytes and more, else after the header
  std::vector<std::vector<std::uint8_t>> rows = {};  // stored rows, each padded here to 4 bytes
  std::vector<std::uint8_t> data = {};               // raw pixel data after the rows (RLE codes)
};

std::vector<std::uint8_t> BuildBmp(const BmpFields& fields);

// Little-endian field writers for changing a built file.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

// A picture from its pixels listed row by row from the top.
Picture MakePicture(int width, int height, const std::vector<Colour>& pixels);

}  // namespace tilemond::test
