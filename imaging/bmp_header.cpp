#include <bit>
#include <string>

#include "core/base/error.h"
#include "imaging/bmp_reader.h"

namespace tilemond {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;

[[noreturn]] void Refuse(const std::string& what) { throw Error(ErrorKind::kMalformed, {}, what); }

std::string Hex(std::uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

bool KnownHeaderSize(std::uint32_t size) {
  return size == kCoreHeaderSize || size == 40 || size == 52 || size == 56 || size == 108 ||
         size == 124;
}

// A mask must be one run of bits inside the pixel; an empty mask leaves its channel at 0.
void CheckMask(std::uint32_t mask, const char* channel, int bitsPerPixel) {
  if (mask == 0) return;
  // A shift by 32 would be undefined for a 32-bit value, so full-width pixels skip this test. At
  // 16 bits per pixel the mask 0x1F0000 leaves 0x1F after the shift and is refused.
  if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) {
    Refuse(std::string("the ") + channel + " bit mask " + Hex(mask) + " does not fit in " +
           std::to_string(bitsPerPixel) + " bits per pixel.");
  }
  const std::uint32_t shifted = mask >> std::countr_zero(mask);
  // Adding 1 to a solid run carries through all its bits, so nothing overlaps: 0x7C00 becomes
  // 0x1F, and 0x1F & 0x20 is 0. A gap shows, as in 5 & 6 = 4. A mask of all 32 bits wraps to 0 and
  // passes.
  if ((shifted & (shifted + 1)) != 0) {
    Refuse(std::string("the ") + channel + " bit mask " + Hex(mask) + " is not one run of bits.");
  }
}

// Leaves at least 18 bytes for the caller, enough for the pixel offset at byte 10 and the header
// size at byte 14, which are read before any other length check.
void CheckStart(Bytes bytes) {
  if (bytes.empty()) Refuse("the file is empty.");
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
    const std::string kind = KindOfContent(bytes);
    if (!kind.empty()) Refuse("the file holds " + kind + ", not a BMP picture.");
    Refuse("the file is no BMP picture (a BMP file starts with the letters \"BM\").");
  }
  if (bytes.size() < kFileHeaderSize + 4) Refuse("the file is cut short in its file header.");
}

// A BMP may wrap a whole JPEG or PNG file (compression 4 and 5); such headers state 0 bits per
// pixel, so this is checked before the bit depth, and the message names what the file holds.
void RefuseEmbeddedPicture(std::uint32_t code) {
  if (code == 4) {
    Refuse("the file holds an embedded JPEG picture, which BMP readers do not display.");
  }
  if (code == 5) {
    Refuse("the file holds an embedded PNG picture, which BMP readers do not display.");
  }
}

void ReadCompression(BmpHeader& h, std::uint32_t code) {
  switch (code) {
    case 0:
      h.compression = BmpCompression::kNone;
      return;
    case 1:
    case 2: {
      const int needed = code == 1 ? 8 : 4;
      if (h.bitsPerPixel != needed) {
        Refuse(std::string(code == 1 ? "RLE8" : "RLE4") + " compression needs " +
               std::to_string(needed) + " bits per pixel, but the header states " +
               std::to_string(h.bitsPerPixel) + ".");
      }
      h.compression = code == 1 ? BmpCompression::kRle8 : BmpCompression::kRle4;
      return;
    }
    case 3:
    case 6:
      if (h.bitsPerPixel != 16 && h.bitsPerPixel != 32) {
        Refuse("bit-field compression needs 16 or 32 bits per pixel, but the header states " +
               std::to_string(h.bitsPerPixel) + ".");
      }
      h.compression = BmpCompression::kBitFields;
      return;
    default:
      Refuse("the compression method " + std::to_string(code) + " is unknown.");
  }
}

void DefaultMasks(BmpHeader& h) {
  if (h.bitsPerPixel == 16) {
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else {
    h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
  }
}

// Bit masks: after a 40-byte header for bit-field compression (three, or four with alpha),
// inside the larger headers, and the fixed defaults without compression. Some writers
// (ImageMagick 6 among them) state bit-field compression after a 40-byte header but start the
// pixels right behind it with no masks between; such files get the defaults, as without
// compression.
void ReadMasks(BmpHeader& h, Bytes bytes, std::uint32_t headerSize, std::uint32_t code,
               std::size_t& afterHeaders) {
  if (h.bitsPerPixel != 16 && h.bitsPerPixel != 32) return;
  if (h.compression == BmpCompression::kNone) return DefaultMasks(h);
  // Byte 54 is where the masks stand in both layouts: right behind a 40-byte header, or as fields
  // inside a larger one, whose full length ReadBmpHeader has already checked.
  const std::size_t at = kFileHeaderSize + 40;
  if (headerSize == 40) {
    const std::size_t count = code == 6 ? 4 : 3;
    if (h.pixelOffset == at) return DefaultMasks(h);
    if (bytes.size() < at + 4 * count) Refuse("the file is cut short in its colour bit masks.");
    // The headers now end at byte 66 with three masks or 70 with four. The fourth is only stepped
    // over, not read.
    afterHeaders += 4 * count;
  }
  static const char* kChannels[] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i) {
    h.masks[i] = ReadU32(bytes, at + 4 * i);
    CheckMask(h.masks[i], kChannels[i], h.bitsPerPixel);
  }
}

void ReadPalette(BmpHeader& h, Bytes bytes, bool core, std::uint32_t coloursUsed,
                 std::size_t afterHeaders) {
  if (h.bitsPerPixel > 8) return;
  h.paletteOffset = afterHeaders;
  h.paletteEntrySize = core ? 3 : 4;
  const std::uint32_t full = 1u << h.bitsPerPixel;
  std::uint32_t count = core || coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
  // The table ends where the pixels begin: writers that store fewer than 2^bits entries
  // without saying so in the header still place the pixels right after the entries they wrote.
  const std::uint32_t room = (h.pixelOffset - afterHeaders) / h.paletteEntrySize;
  // With pixels at byte 118 and headers ending at 54, room is 64 / 4 = 16, so an 8-bit file gets
  // 16 entries instead of 256. The unsigned subtraction relies on the caller having refused a
  // pixelOffset below afterHeaders.
  if (room < count) count = room;
  if (count == 0) Refuse("the colour table is missing (the pixels start right after the header).");
  if (bytes.size() < h.paletteOffset + std::size_t{count} * h.paletteEntrySize) {
    Refuse("the file is cut short in its colour table.");
  }
  h.paletteCount = static_cast<int>(count);
}

}  // namespace

BmpHeader ReadBmpHeader(Bytes bytes) {
  CheckStart(bytes);
  BmpHeader h;
  h.pixelOffset = ReadU32(bytes, 10);
  const std::uint32_t headerSize = ReadU32(bytes, kFileHeaderSize);
  if (!KnownHeaderSize(headerSize)) {
    Refuse("the picture header has a size of " + std::to_string(headerSize) +
           " bytes, which is no BMP header this reader knows (12, 40, 52, 56, 108 or 124).");
  }
  if (bytes.size() < kFileHeaderSize + headerSize) {
    Refuse("the file is cut short in its picture header.");
  }
  const bool core = headerSize == kCoreHeaderSize;
  const std::size_t at = kFileHeaderSize + 4;
  std::int64_t height;
  int planes;
  std::uint32_t code = 0;
  std::uint32_t coloursUsed = 0;
  if (core) {
    h.width = ReadU16(bytes, at);
    height = ReadU16(bytes, at + 2);
    planes = ReadU16(bytes, at + 4);
    h.bitsPerPixel = ReadU16(bytes, at + 6);
  } else {
    h.width = ReadI32(bytes, at);
    height = ReadI32(bytes, at + 4);  // 64 bits: the negation of INT32_MIN must not overflow
    planes = ReadU16(bytes, at + 8);
    h.bitsPerPixel = ReadU16(bytes, at + 10);
    code = ReadU32(bytes, at + 12);
    h.imageSize = ReadU32(bytes, at + 16);
    coloursUsed = ReadU32(bytes, at + 28);
  }
  if (planes != 1) {
    Refuse("the header states " + std::to_string(planes) + " colour planes instead of 1.");
  }
  if (h.width <= 0) {
    Refuse("the header states a width of " + std::to_string(h.width) + " pixels.");
  }
  if (height == 0) Refuse("the header states a height of 0 pixels.");
  h.topDown = height < 0;
  h.height = height < 0 ? -height : height;
  RefuseEmbeddedPicture(code);
  const int bpp = h.bitsPerPixel;
  const bool knownDepth =
      bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || (!core && (bpp == 16 || bpp == 32));
  if (!knownDepth) {
    Refuse("the header states " + std::to_string(bpp) + " bits per pixel, which is no BMP format.");
  }
  ReadCompression(h, code);
  std::size_t afterHeaders = kFileHeaderSize + headerSize;
  ReadMasks(h, bytes, headerSize, code, afterHeaders);
  if (h.pixelOffset < afterHeaders) {
    Refuse("the pixel data offset " + std::to_string(h.pixelOffset) +
           " points into the headers, which end at byte " + std::to_string(afterHeaders) + ".");
  }
  ReadPalette(h, bytes, core, coloursUsed, afterHeaders);
  return h;
}

}  // namespace tilemond
