/*
 * Turns the bytes of a BMP file into a picture. DecodeBmp reads the headers, refuses oversized
 * pictures, builds the palette, allocates the picture and then passes all four to either the
 * run-length decoder or DecodeBmpRows. The header is the shared state: the later steps rely on
 * ReadBmpHeader having checked its depth, masks and table position, so it has to run first.
 */
#include "imaging/bmp_reader.h"

#include <bit>
#include <string>

#include "core/base/error.h"
#include "imaging/bmp_pixels.h"

namespace tilemond {

namespace {

// Extracts one channel of a bit-field pixel and widens or narrows it to 8 bits. A narrow channel
// is widened by repeating its bits (5 bits abcde give abcdeabc), as Windows and ImageMagick show
// such files, so a full channel of any width becomes 255; a wide one keeps its top 8 bits.
class Channel {
 public:
  // An empty mask gets shift 0, because countr_zero would give 32 and shifting a 32-bit value that
  // far is undefined.
  explicit Channel(std::uint32_t mask)
      : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(std::popcount(mask)) {}

  int operator()(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return static_cast<int>(value >> (bits_ - 8));
    // Must come before the loop, which would never end with 0 bits added per pass.
    if (bits_ == 0) return 0;
    std::uint32_t wide = 0;
    int filled = 0;
    // Example with 5 bits: 22 (10110) becomes 726 (1011010110) after two passes, filled is 10, and
    // dropping the 2 surplus bits leaves 181 (10110101).
    for (; filled < 8; filled += bits_) wide = wide << bits_ | value;
    return static_cast<int>(wide >> (filled - 8));
  }

 private:
  std::uint32_t mask_;
  int shift_;
  int bits_;
};

}  // namespace

std::vector<Colour> BmpPalette(const BmpHeader& header, Bytes bytes) {
  if (header.bitsPerPixel > 8) return {};
  std::vector<Colour> palette(std::size_t{1} << header.bitsPerPixel, kBlack);
  // Entries are stored blue, green, red; a fourth byte, if present, is skipped. No bounds check is
  // needed here, as ReadBmpHeader has matched paletteCount to the file's length.
  for (int i = 0; i < header.paletteCount; ++i) {
    const std::size_t at = header.paletteOffset + std::size_t(i) * header.paletteEntrySize;
    palette[i] = MakeColour(bytes[at + 2], bytes[at + 1], bytes[at]);
  }
  return palette;
}

void DecodeBmpRows(const BmpHeader& header, Bytes bytes, const std::vector<Colour>& palette,
                   Picture& picture) {
  const int bpp = header.bitsPerPixel;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 *
  // 4 gives 16 bytes.
  const std::int64_t stride = (header.width * bpp + 31) / 32 * 4;
  // The last row may lack its padding: its pixels are all there.
  const std::int64_t needed = stride * (header.height - 1) + (header.width * bpp + 7) / 8;
  // The row loop below reads without further checks and depends on this one.
  if (header.pixelOffset + needed > static_cast<std::int64_t>(bytes.size())) {
    throw Error(ErrorKind::kMalformed, {},
                "the file is cut short: its pixels need " + std::to_string(needed) +
                    " bytes from byte " + std::to_string(header.pixelOffset) +
                    ", but the file ends at byte " + std::to_string(bytes.size()) + ".");
  }
  const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]);
  const int width = picture.width();
  for (std::int64_t r = 0; r < header.height; ++r) {
    const int y = static_cast<int>(header.topDown ? r : header.height - 1 - r);
    const std::uint8_t* in = bytes.data() + header.pixelOffset + r * stride;
    Colour* out = picture.row(y);
    switch (bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp;
        const unsigned valueMask = (1u << bpp) - 1;
        for (int x = 0; x < width; ++x) {
          // The leftmost pixel sits in the highest bits: at 4 bits per pixel, x = 0 shifts by 4
          // and x = 1 by 0.
          const int shift = 8 - bpp * (x % perByte + 1);
          out[x] = palette[(in[x / perByte] >> shift) & valueMask];
        }
        break;
      }
      case 16:
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = in[2 * x] | (in[2 * x + 1] << 8);
          out[x] = MakeColour(red(p), green(p), blue(p));
        }
        break;
      case 24:
        for (int x = 0; x < width; ++x)
          out[x] = MakeColour(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
        break;
      default:  // 32
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = in[4 * x] | (in[4 * x + 1] << 8) | (in[4 * x + 2] << 16) |
                                  (std::uint32_t{in[4 * x + 3]} << 24);
          out[x] = MakeColour(red(p), green(p), blue(p));
        }
        break;
    }
  }
}

Picture DecodeBmp(Bytes bytes, int maxSide) {
  const BmpHeader header = ReadBmpHeader(bytes);
  // Passing this check also means both sides fit the int casts below.
  if (header.width > maxSide || header.height > maxSide) {
    throw Error(ErrorKind::kPictureTooLarge, {},
                "the picture is " + std::to_string(header.width) + " x " +
                    std::to_string(header.height) + " pixels, more than " +
                    std::to_string(maxSide) + " per side.");
  }
  const std::vector<Colour> palette = BmpPalette(header, bytes);
  const bool rle =
      header.compression == BmpCompression::kRle8 || header.compression == BmpCompression::kRle4;
  // palette[0] exists for run-length files, since ReadBmpHeader accepts them only with 4 or 8 bits
  // per pixel.
  Picture picture(static_cast<int>(header.width), static_cast<int>(header.height),
                  rle ? palette[0] : kBlack);
  if (rle) {
    DecodeBmpRle(header, bytes, palette, picture);
  } else {
    DecodeBmpRows(header, bytes, palette, picture);
  }
  return picture;
}

}  // namespace tilemond
