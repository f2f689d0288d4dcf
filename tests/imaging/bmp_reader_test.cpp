/*
 * Builds BMP files in memory from lists of fields and compares what the reader makes of them with
 * pictures written out by hand. A table holds the variants and one test runs through it, so a new
 * format needs just a new entry. File rows are listed in stored order and expected pixels from the
 * top, which is why the two orders differ for bottom-up files. A last test reads the header
 * without decoding.
 */
#include "imaging/bmp_reader.h"

#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "imaging/picture_files.h"

namespace tilemond {
namespace {

using test::BmpFields;
using test::BuildBmp;
using test::MakePicture;

// Pure primaries expose swapped channels: 24-bit pixels are stored blue first, so R is written as
// 0, 0, 255 in the rows below.
const Colour R = MakeColour(255, 0, 0);
const Colour G = MakeColour(0, 255, 0);
const Colour B = MakeColour(0, 0, 255);
const Colour W = kWhite;
const Colour K = kBlack;
// Three different channel values show up a wrong order. As index 0 of the RLE palettes it also
// tells skipped pixels apart from ones merely left black.
const Colour C = MakeColour(12, 34, 56);

struct Variant {
  const char* name;
  // Fields left out keep the defaults of BmpFields; a negative height asks for rows stored from
  // the top.
  BmpFields fields;
  Picture expected;
};

// Every pixel format and header form, each against the pixels it must give.
std::vector<Variant> Variants() {
  // Channels under 8 bits are widened by repeating their top bits. The 5-6-5 pixel 0x197C has red
  // 3, green 11 and blue 28, giving 3 * 8 + 0 = 24, 11 * 4 + 0 = 44 and 28 * 8 + 7 = 231. In
  // 5-5-5, 0x4210 has 16 in each channel, giving 16 * 8 + 4 = 132. The 4-bit 8 becomes 0x88 = 136,
  // and the 10-bit 512 is narrowed to 512 / 4 = 128.
  return {
      {"24 bits, bottom-up, odd width (row padding)",
       {.width = 3,
        .height = 2,
        .rows = {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {255, 255, 255, 0, 0, 0, 56, 34, 12}}},
       MakePicture(3, 2, {W, K, C, R, G, B})},
      {"24 bits, top-down (negative height)",
       {.width = 3,
        .height = -2,
        .rows = {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {255, 255, 255, 0, 0, 0, 56, 34, 12}}},
       MakePicture(3, 2, {R, G, B, W, K, C})},
      {"OS/2 core header, 24 bits",
       {.headerSize = 12, .width = 1, .height = 2, .rows = {{1, 2, 3}, {4, 5, 6}}},
       MakePicture(1, 2, {MakeColour(6, 5, 4), MakeColour(3, 2, 1)})},
      {"OS/2 core header, 8 bits, 3-byte palette entries",
       {.headerSize = 12,
        .width = 3,
        .height = 1,
        .bitsPerPixel = 8,
        .palette = {R, G, B},
        .rows = {{2, 1, 0}}},
       MakePicture(3, 1, {B, G, R})},
      {"1 bit, a row crossing a byte",
       {.width = 9,
        .height = 1,
        .bitsPerPixel = 1,
        .palette = {K, W},
        .rows = {{0b10110011, 0b10000000}}},
       MakePicture(9, 1, {W, K, W, W, K, K, W, W, W})},
      {"4 bits, table of 3 entries; indices past it are black",
       {.width = 5,
        .height = 1,
        .bitsPerPixel = 4,
        .coloursUsed = 3,
        .palette = {R, G, B},
        .rows = {{0x01, 0x23, 0xF0}}},
       MakePicture(5, 1, {R, G, B, K, K})},
      {"8 bits, colour count 0, table ends where the pixels start",
       {.width = 3, .height = 1, .bitsPerPixel = 8, .palette = {G, B}, .rows = {{1, 0, 5}}},
       MakePicture(3, 1, {B, G, K})},
      {"v5 header, 8 bits with palette",
       {.headerSize = 124,
        .width = 2,
        .height = 1,
        .bitsPerPixel = 8,
        .palette = {R, C},
        .rows = {{1, 0}}},
       MakePicture(2, 1, {C, R})},
      {"16 bits without compression are 5-5-5, the top bit ignored",
       {.width = 4,
        .height = 1,
        .bitsPerPixel = 16,
        .rows = {{0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42, 0x1F, 0x80}}},
       MakePicture(4, 1, {R, G, MakeColour(132, 132, 132), B})},
      {"16 bits, 5-6-5 bit fields after a 40-byte header",
       {.width = 3,
        .height = 1,
        .bitsPerPixel = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .rows = {{0x00, 0xF8, 0xE0, 0x07, 0x00, 0x04}}},
       MakePicture(3, 1, {R, G, MakeColour(0, 130, 0)})},
      {"16 bits, 5-6-5 bit fields inside a 52-byte header",
       {.headerSize = 52,
        .width = 1,
        .height = 1,
        .bitsPerPixel = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .rows = {{0x1F, 0x00}}},
       MakePicture(1, 1, {B})},
      {"16 bits, 5-6-5: narrow channels widened by repeating their bits, as Windows shows them",
       {.width = 1,
        .height = 1,
        .bitsPerPixel = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .rows = {{0x7C, 0x19}}},
       MakePicture(1, 1, {MakeColour(24, 44, 231)})},
      {"16 bits, alpha bit fields (compression 6), four masks after the header",
       {.width = 1,
        .height = 1,
        .bitsPerPixel = 16,
        .compression = 6,
        .masks = {0x0F00, 0x00F0, 0x000F, 0xF000},
        .rows = {{0x80, 0xAF}}},
       MakePicture(1, 1, {MakeColour(255, 136, 0)})},
      {"bit fields stated, but no masks before the pixels: the defaults apply",
       {.width = 1, .height = 1, .bitsPerPixel = 16, .compression = 3, .rows = {{0x00, 0x7C}}},
       MakePicture(1, 1, {R})},
      {"32 bits plain: B G R and an ignored fourth byte",
       {.width = 2, .height = 1, .bitsPerPixel = 32, .rows = {{1, 2, 3, 0xFF, 4, 5, 6, 0x80}}},
       MakePicture(2, 1, {MakeColour(3, 2, 1), MakeColour(6, 5, 4)})},
      {"32 bits, bit fields in a v4 header in R G B A byte order, alpha ignored",
       {.headerSize = 108,
        .width = 1,
        .height = 1,
        .bitsPerPixel = 32,
        .compression = 3,
        .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        .rows = {{10, 20, 30, 0x7F}}},
       MakePicture(1, 1, {MakeColour(10, 20, 30)})},
      {"32 bits, 10-bit channels narrowed to 8",
       {.width = 1,
        .height = 1,
        .bitsPerPixel = 32,
        .compression = 3,
        .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
        .rows = {{0x00, 0x00, 0xF8, 0x3F}}},
       MakePicture(1, 1, {MakeColour(255, 128, 0)})},
      // Pixels the codes skip take the colour of index 0 (C here), as in Qt and ImageMagick.
      {"RLE8: runs, a delta across rows, a literal run with padding, clipping, end of bitmap",
       {.width = 4,
        .height = 3,
        .bitsPerPixel = 8,
        .compression = 1,
        .palette = {C, R, G, B},
        .data = {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 0, 3, 3, 2, 3, 0, 3, 1, 0, 1}},
       MakePicture(4, 3, {B, G, B, R, C, C, C, G, R, R, C, C})},
      {"RLE4: alternating run, end of line, odd literal run padded",
       {.width = 6,
        .height = 2,
        .bitsPerPixel = 4,
        .compression = 2,
        .coloursUsed = 4,
        .palette = {C, R, G, B},
        .data = {5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 0, 1}},
       MakePicture(6, 2, {B, R, G, B, R, C, R, G, R, G, R, C})},
      {"RLE8 stored top-down (negative height): rows read from the top, as Qt and ImageMagick do",
       {.width = 2,
        .height = -2,
        .bitsPerPixel = 8,
        .compression = 1,
        .palette = {C, R, G},
        .data = {2, 1, 0, 0, 1, 2, 0, 1}},
       MakePicture(2, 2, {R, R, G, C})},
      {"RLE8 ending after a full last row without end-of-bitmap",
       {.width = 2,
        .height = 1,
        .bitsPerPixel = 8,
        .compression = 1,
        .palette = {C, R},
        .data = {2, 1}},
       MakePicture(2, 1, {R, R})},
  };
}

// The first RLE8 entry traced from the bottom row: a run puts R R at x 0 and 1, and the delta (1,
// 1) moves from x 2 to x 3 one row up, where G is set. After the end of line, the literal run
// gives B G B and skips one padding byte, and a run of three R at x 3 keeps the one pixel that
// fits. The pixels passed over stay C.
TEST(BmpReader, DecodesEveryVariantToItsPixels) {
  for (const Variant& v : Variants()) {
    // Names the variant in a failure, as the loop goes on to the others after a mismatch.
    SCOPED_TRACE(v.name);
    const std::vector<std::uint8_t> file = BuildBmp(v.fields);
    EXPECT_EQ(DecodeBmp(file, kMaxLoadSide), v.expected);
  }
}

TEST(BmpReader, HeaderGivesSizeAndRowOrder) {
  // The file states a height of -2. The reader must split this into a positive height and a flag,
  // so that callers can use the height as a size.
  const BmpHeader header =
      ReadBmpHeader(BuildBmp({.width = 3, .height = -2, .rows = {{0, 0, 0}, {0, 0, 0}}}));
  EXPECT_EQ(header.width, 3);
  EXPECT_EQ(header.height, 2);
  EXPECT_TRUE(header.topDown);
}

}  // namespace
}  // namespace tilemond
