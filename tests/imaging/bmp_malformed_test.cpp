/*
 * Checks that DecodeBmp turns down broken BMP files with an Error that names the cause. Three
 * small valid files, built field by field, serve as bases; a table entry takes one of them,
 * damages it with a patch or a cut, and gives words the Error must contain. The loop first decodes
 * the undamaged base, so a refusal can only come from the damage. A second test passes headers
 * with too great a height and no pixels, so the size has to be checked before the pixel data is
 * looked at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>

#include "bmp_builder.h"
#include "core/base/error.h"
#include "imaging/bmp_reader.h"
#include "imaging/picture_files.h"

namespace tilemond {
namespace {

using test::BmpFields;
using test::BuildBmp;
using test::PutU16;
using test::PutU32;
using Bytes8 = std::vector<std::uint8_t>;

const Colour R = MakeColour(255, 0, 0);
const Colour G = MakeColour(0, 255, 0);

// 2 x 2 at 8 bits: headers end at 54, two palette entries to 62, pixels to 70.
Bytes8 Palette8() {
  return BuildBmp(
      {.width = 2, .height = 2, .bitsPerPixel = 8, .palette = {R, G}, .rows = {{0, 1}, {1, 0}}});
}
// 1 x 1 at 16 bits with 5-6-5 masks at 54..66.
Bytes8 Fields16() {
  // The masks follow the 40-byte header directly: 14 + 40 = 54, so red is at 54, green at 58 and
  // blue at 62. The table below patches them by these offsets.
  return BuildBmp({.width = 1,
                   .height = 1,
                   .bitsPerPixel = 16,
                   .compression = 3,
                   .masks = {0xF800, 0x07E0, 0x001F},
                   .rows = {{0, 0}}});
}
// 2 x 2 RLE8, codes from 62: run, end of line, run, end of bitmap.
Bytes8 Rle8() {
  // The pair 2, 1 paints two pixels with palette entry 1, which fills a row. The table below cuts
  // and patches the codes from byte 66 on, so changing them here shifts what those cases test.
  return BuildBmp({.width = 2,
                   .height = 2,
                   .bitsPerPixel = 8,
                   .compression = 1,
                   .palette = {G, R},
                   .data = {2, 1, 0, 0, 2, 1, 0, 1}});
}

struct Malformed {
  const char* comment;
  // A function rather than finished bytes, so each use builds a fresh file and no change leaks
  // into another case.
  Bytes8 (*base)();
  std::function<void(Bytes8&)> change;
  std::string message;  // part of the message that says what is wrong
};

std::vector<Malformed> Cases() {
  // The returned lambda runs after this helper's parameters are gone, so it must capture them by
  // value.
  auto u16 = [](std::size_t at, std::uint16_t v) { return [=](Bytes8& b) { PutU16(b, at, v); }; };
  auto u32 = [](std::size_t at, std::uint32_t v) { return [=](Bytes8& b) { PutU32(b, at, v); }; };
  // The sizes used below are all under the 70 bytes of a base file, so resize drops the tail; a
  // larger size would append zero bytes instead.
  auto cut = [](std::size_t size) { return [=](Bytes8& b) { b.resize(size); }; };
  // Some numbers in the table, worked out: with the pixels cut at 66, the first stored row counts
  // 4 bytes and the last only its 2 pixels, so 6 are needed. Mask 0x07A0 lacks bit 6 within bits 5
  // to 10; 0x1F800 has bit 16, outside a 16-bit pixel. RLE codes cut at 66 keep the first run and
  // its end of line, so they stop in row 2; a stated size of 2 keeps the run alone, in row 1. The
  // delta code loses both its offsets, the literal run three of its 4 indices.
  return {
      {"no bytes at all", Palette8, cut(0), "the file is empty."},
      {"a PNG signature", Palette8,
       [](Bytes8& b) { b[0] = 0x89, b[1] = 'P', b[2] = 'N', b[3] = 'G'; },
       "holds a PNG picture, not a BMP picture."},
      {"first letters XM", Palette8, [](Bytes8& b) { b[0] = 'X'; },
       "starts with the letters \"BM\""},
      {"cut inside the file header", Palette8, cut(16), "cut short in its file header."},
      {"header size 64 (OS/2 2.x)", Palette8, u32(test::kHeaderSizeAt, 64), "a size of 64 bytes"},
      {"cut inside the picture header", Palette8, cut(40), "cut short in its picture header."},
      {"two colour planes", Palette8, u16(test::kPlanesAt, 2), "2 colour planes instead of 1."},
      {"width 0", Palette8, u32(test::kWidthAt, 0), "a width of 0 pixels."},
      {"negative width", Palette8, u32(test::kWidthAt, static_cast<std::uint32_t>(-3)),
       "a width of -3 pixels."},
      {"height 0", Palette8, u32(test::kHeightAt, 0), "a height of 0 pixels."},
      {"2 bits per pixel", Palette8, u16(test::kBitsAt, 2),
       "2 bits per pixel, which is no BMP format."},
      {"RLE4 at 8 bits per pixel", Palette8, u32(test::kCompressionAt, 2),
       "RLE4 compression needs 4 bits per pixel, but the header states 8."},
      {"bit fields at 8 bits per pixel", Palette8, u32(test::kCompressionAt, 3),
       "bit-field compression needs 16 or 32 bits per pixel"},
      {"embedded JPEG", Palette8, u32(test::kCompressionAt, 4), "embedded JPEG picture"},
      {"embedded PNG", Palette8, u32(test::kCompressionAt, 5), "embedded PNG picture"},
      // As in BMP Suite's q/rgb24jpeg.bmp and q/rgb24png.bmp: the wrapped picture's header
      // states 0 bits per pixel, and the compression is what tells the user the cause.
      {"embedded JPEG at 0 bits per pixel", Palette8,
       [](Bytes8& b) {
         // With both fields changed, the reader has to judge the compression before the bit count,
         // or the message would blame the 0 bits.
         PutU16(b, test::kBitsAt, 0);
         PutU32(b, test::kCompressionAt, 4);
       },
       "holds an embedded JPEG picture, which BMP readers do not display."},
      {"embedded PNG at 0 bits per pixel", Palette8,
       [](Bytes8& b) {
         PutU16(b, test::kBitsAt, 0);
         PutU32(b, test::kCompressionAt, 5);
       },
       "holds an embedded PNG picture, which BMP readers do not display."},
      {"unknown compression", Palette8, u32(test::kCompressionAt, 7),
       "compression method 7 is unknown."},
      {"pixel offset inside the headers", Palette8, u32(test::kPixelOffsetAt, 20),
       "offset 20 points into the headers, which end at byte 54."},
      {"pixel offset leaves no room for a colour table", Palette8, u32(test::kPixelOffsetAt, 54),
       "the colour table is missing"},
      {"cut inside the colour table", Palette8, cut(58), "cut short in its colour table."},
      {"cut inside the pixels", Palette8, cut(66),
       "its pixels need 6 bytes from byte 62, but the file ends at byte 66."},
      {"mask with a gap", Fields16, u32(58, 0x07A0),
       "green bit mask 0x000007A0 is not one run of bits."},
      {"mask wider than the pixel", Fields16, u32(54, 0x1F800),
       "red bit mask 0x0001F800 does not fit in 16 bits per pixel."},
      {"cut inside the bit masks", Fields16, cut(60), "cut short in its colour bit masks."},
      {"RLE codes cut after the first row", Rle8, cut(66), "end in row 2 of 2"},
      {"RLE data size stops after the first run", Rle8, u32(test::kImageSizeAt, 2),
       "end in row 1 of 2"},
      {"RLE cut inside a delta code", Rle8, [](Bytes8& b) { b[66] = 0, b[67] = 2, b.resize(68); },
       "cut short in a delta code."},
      {"RLE cut inside a literal run", Rle8, [](Bytes8& b) { b[66] = 0, b[67] = 4, b.resize(69); },
       "cut short in a literal run."},
  };
}

TEST(BmpReaderRefuses, EachMalformedFileWithItsOwnMessage) {
  std::set<std::string> messages;
  for (const Malformed& m : Cases()) {
    SCOPED_TRACE(m.comment);
    // Whole strings are compared, so an entry may still use a longer form of another entry's text.
    EXPECT_TRUE(messages.insert(m.message).second) << "message used twice";
    // Without this check a faulty base could throw by itself and make the case pass for the wrong
    // reason.
    ASSERT_NO_THROW(DecodeBmp(m.base(), kMaxLoadSide)) << "the base file must be valid";
    Bytes8 file = m.base();
    m.change(file);
    try {
      DecodeBmp(file, kMaxLoadSide);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(m.message), std::string::npos) << e.what();
    }
  }
}

TEST(BmpReaderRefuses, SidesAboveTheLimitBeforeReadingPixels) {
  // Headers alone: no pixel data follows, so only the size check can have refused them.
  for (std::int32_t height : {1000, -1000, std::numeric_limits<std::int32_t>::min()}) {
    // A negative height means rows stored from the top, and its magnitude counts against the
    // limit. For the smallest 32-bit value that is 2147483648, which a signed 32-bit integer
    // cannot hold, so it needs a wider type.
    SCOPED_TRACE(height);
    const Bytes8 file = BuildBmp({.width = 1, .height = height});
    EXPECT_THROW(
        {
          try {
            DecodeBmp(file, kMaxLoadSide);
          } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("more than 999 per side"), std::string::npos);
            // Passed on so that EXPECT_THROW still sees the Error; if it ended here, the statement
            // would count as not throwing.
            throw;
          }
        },
        Error);
  }
}

}  // namespace
}  // namespace tilemond
