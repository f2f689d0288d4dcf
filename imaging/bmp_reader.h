#pragma once

#include <cstdint>

#include "core/base/picture.h"
#include "imaging/byte_view.h"

namespace tilemond {

enum class BmpCompression { kNone, kRle8, kRle4, kBitFields };

// What the headers of a BMP file say, checked for consistency with each other and with the
// length of the file as far as the headers reach. Pixel data is checked when it is decoded.
struct BmpHeader {
  std::int64_t width = 0;
  std::int64_t height = 0;  // always positive; see topDown
  bool topDown = false;     // rows stored from the top (negative height in the file)
  int bitsPerPixel = 0;
  BmpCompression compression = BmpCompression::kNone;
  std::uint32_t masks[3] = {};  // red, green, blue; for 16 and 32 bits per pixel
  std::size_t paletteOffset = 0;
  int paletteEntrySize = 0;  // 3 in the OS/2 core form, 4 otherwise
  int paletteCount = 0;      // entries the file really holds; 0 above 8 bits per pixel
  std::uint32_t pixelOffset = 0;
  std::uint32_t imageSize = 0;  // bytes of pixel data as the header states them; 0 if unstated
};

// Reads and checks the file header and the picture header (OS/2 core 12 bytes; Windows 40, 52,
// 56, 108 and 124 bytes), the bit masks and the place of the colour table. Throws Error whose
// message says what is wrong, as a phrase to follow "cannot be read: ".
BmpHeader ReadBmpHeader(Bytes bytes);

// Decodes a whole BMP file to a picture of 0x00BBGGRR colours, top row first, reading its
// headers once. A width or height above `maxSide` is refused (ErrorKind::kPictureTooLarge)
// before any pixel memory is allocated. Throws Error as above.
Picture DecodeBmp(Bytes bytes, int maxSide);

}  // namespace tilemond
