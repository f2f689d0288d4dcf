#include "bmp_builder.h"

namespace tilemond::test {

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  PutU16(bytes, at, static_cast<std::uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec) {
  const bool core = spec.headerSize == 12;
  std::vector<std::uint8_t> bytes(14 + spec.headerSize, 0);
  bytes[0] = 'B', bytes[1] = 'M';
  PutU32(bytes, kHeaderSizeAt, spec.headerSize);
  if (core) {
    PutU16(bytes, 18, static_cast<std::uint16_t>(spec.width));
    PutU16(bytes, 20, static_cast<std::uint16_t>(spec.height));
    PutU16(bytes, 22, 1);
    PutU16(bytes, 24, spec.bitsPerPixel);
  } else {
    PutU32(bytes, kWidthAt, static_cast<std::uint32_t>(spec.width));
    PutU32(bytes, kHeightAt, static_cast<std::uint32_t>(spec.height));
    PutU16(bytes, kPlanesAt, 1);
    PutU16(bytes, kBitsAt, spec.bitsPerPixel);
    PutU32(bytes, kCompressionAt, spec.compression);
    PutU32(bytes, kColoursUsedAt, spec.coloursUsed);
  }
  for (std::size_t i = 0; i < spec.masks.size(); ++i) {
    if (spec.headerSize >= 52) {
      PutU32(bytes, 14 + 40 + 4 * i, spec.masks[i]);
    } else {
      bytes.resize(bytes.size() + 4);
      PutU32(bytes, bytes.size() - 4, spec.masks[i]);
    }
  }
  for (Colour c : spec.palette) {
    bytes.push_back(static_cast<std::uint8_t>(BlueOf(c)));
    bytes.push_back(static_cast<std::uint8_t>(GreenOf(c)));
    bytes.push_back(static_cast<std::uint8_t>(RedOf(c)));
    if (!core) bytes.push_back(0);
  }
  const std::size_t pixelOffset = bytes.size();
  PutU32(bytes, kPixelOffsetAt, static_cast<std::uint32_t>(pixelOffset));
  for (const auto& row : spec.rows) {
    bytes.insert(bytes.end(), row.begin(), row.end());
    bytes.resize(bytes.size() + (4 - row.size() % 4) % 4, 0);
  }
  bytes.insert(bytes.end(), spec.data.begin(), spec.data.end());
  if (!core) PutU32(bytes, kImageSizeAt, static_cast<std::uint32_t>(bytes.size() - pixelOffset));
  PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

Picture MakePicture(int width, int height, const std::vector<Colour>& pixels) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, pixels.at(y * width + x));
  }
  return picture;
}

}  // namespace tilemond::test
