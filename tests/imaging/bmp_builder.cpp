/*
 * Assembles BMP files in memory: a zeroed header is filled in place, masks, palette and pixel data
 * are appended, and offset and size fields are patched once the lengths are known. Field values
 * are written without consistency checks, so contradictory files can be built too.
 */
#include "bmp_builder.h"

namespace tilemond::test {

// Overwrites in place and never grows the vector, so byte at + 1 must already exist.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  PutU16(bytes, at, static_cast<std::uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::vector<std::uint8_t> BuildBmp(const BmpFields& fields) {
  const bool core = fields.headerSize == 12;
  std::vector<std::uint8_t> bytes(14 + fields.headerSize, 0);
  bytes[0] = 'B', bytes[1] = 'M';
  PutU32(bytes, kHeaderSizeAt, fields.headerSize);
  if (core) {
    PutU16(bytes, 18, static_cast<std::uint16_t>(fields.width));
    PutU16(bytes, 20, static_cast<std::uint16_t>(fields.height));
    PutU16(bytes, 22, 1);
    PutU16(bytes, 24, fields.bitsPerPixel);
  } else {
    PutU32(bytes, kWidthAt, static_cast<std::uint32_t>(fields.width));
    // The cast keeps the bits of a negative height: -1 is stored as FFFFFFFF.
    PutU32(bytes, kHeightAt, static_cast<std::uint32_t>(fields.height));
    PutU16(bytes, kPlanesAt, 1);
    PutU16(bytes, kBitsAt, fields.bitsPerPixel);
    PutU32(bytes, kCompressionAt, fields.compression);
    PutU32(bytes, kColoursUsedAt, fields.coloursUsed);
  }
  // A long header must have room for mask i at 54 + 4 * i; after a shorter one the masks push the
  // palette back.
  for (std::size_t i = 0; i < fields.masks.size(); ++i) {
    if (fields.headerSize >= 52) {
      PutU32(bytes, 14 + 40 + 4 * i, fields.masks[i]);
    } else {
      bytes.resize(bytes.size() + 4);
      PutU32(bytes, bytes.size() - 4, fields.masks[i]);
    }
  }
  for (Colour c : fields.palette) {
    bytes.push_back(static_cast<std::uint8_t>(BlueOf(c)));
    bytes.push_back(static_cast<std::uint8_t>(GreenOf(c)));
    bytes.push_back(static_cast<std::uint8_t>(RedOf(c)));
    if (!core) bytes.push_back(0);
  }
  const std::size_t pixelOffset = bytes.size();
  PutU32(bytes, kPixelOffsetAt, static_cast<std::uint32_t>(pixelOffset));
  for (const auto& row : fields.rows) {
    bytes.insert(bytes.end(), row.begin(), row.end());
    // A 5-byte row gets 3 zeros; the outer % 4 keeps an aligned row from getting 4.
    bytes.resize(bytes.size() + (4 - row.size() % 4) % 4, 0);
  }
  bytes.insert(bytes.end(), fields.data.begin(), fields.data.end());
  // The core header ends at byte 26, so this write would land in palette or pixel data.
  if (!core) PutU32(bytes, kImageSizeAt, static_cast<std::uint32_t>(bytes.size() - pixelOffset));
  PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

// A list that is too short throws through at(); surplus pixels are ignored.
Picture MakePicture(int width, int height, const std::vector<Colour>& pixels) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, pixels.at(y * width + x));
  }
  return picture;
}

}  // namespace tilemond::test
