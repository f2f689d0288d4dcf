/*
 * Tests DecodeJpeg and ReadJpegSize on files that EncodeJpeg makes at run time from known samples.
 * Most pictures are four flat blocks, built by Blocks and compared by ExpectBlocks within a
 * tolerance, since JPEG is lossy. The accepting tests go through colour kinds, samplings and
 * coding modes, and also cover stray bytes that must not stop a load. The refusing tests damage a
 * good file at offsets found from its markers, or ask for too many scans, and look for the reason
 * in the Error text.
 */
#include "imaging/jpeg_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/base/error.h"
#include "imaging/picture_files.h"
#include "jpeg_fixture.h"

namespace tilemond {
namespace {

using test::EncodeJpeg;
using test::FindMarker;
using test::JpegOptions;
using Colours = JpegOptions::Colours;
using Bytes8 = std::vector<std::uint8_t>;

constexpr int kSide = 32;  // four flat 16 x 16 blocks, aligned to every MCU size

// One sample tuple per block: top left, top right, bottom left, bottom right.
Bytes8 Blocks(const std::vector<Bytes8>& blocks) {
  Bytes8 samples;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Integer division picks the block: x = 5, y = 20 gives 1 * 2 + 0 = 2, the bottom left one.
      // ExpectBlocks uses the same formula, so both lists must keep this order.
      const Bytes8& b = blocks[(y / 16) * 2 + x / 16];
      // The whole tuple is appended, so the same loop serves grey (1 byte), RGB (3) and CMYK (4)
      // samples.
      samples.insert(samples.end(), b.begin(), b.end());
    }
  }
  return samples;
}

const std::vector<Bytes8> kRgbBlocks = {
    {200, 30, 40}, {20, 180, 60}, {30, 40, 220}, {240, 230, 20}};
const std::vector<Colour> kRgbExpected = {MakeColour(200, 30, 40), MakeColour(20, 180, 60),
                                          MakeColour(30, 40, 220), MakeColour(240, 230, 20)};

// The inside of every block (away from the edges that chroma upsampling blends) must be close.
void ExpectBlocks(const Picture& picture, const std::vector<Colour>& expected, int tolerance) {
  // The size is settled first because the loops below read pixels up to kSide - 1 in both
  // directions.
  ASSERT_EQ(picture.width(), kSide);
  ASSERT_EQ(picture.height(), kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Keeps offsets 4 to 11 of each block, 8 x 8 of its 16 x 16 pixels. The margin of 4 matches
      // the coarsest sampling tested, 4:1:1, where one chroma sample spans 4 pixels across.
      if (x % 16 < 4 || x % 16 >= 12 || y % 16 < 4 || y % 16 >= 12) continue;
      const Colour got = picture.pixel(x, y), want = expected[(y / 16) * 2 + x / 16];
      EXPECT_LE(std::abs(RedOf(got) - RedOf(want)), tolerance) << x << "," << y;
      EXPECT_LE(std::abs(GreenOf(got) - GreenOf(want)), tolerance) << x << "," << y;
      EXPECT_LE(std::abs(BlueOf(got) - BlueOf(want)), tolerance) << x << "," << y;
      // One bad pixel is enough to report. HasFailure covers the whole running test, so after a
      // failure in one kind, later calls stop at their first compared pixel.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

struct Kind {
  const char* name;
  JpegOptions options;
  std::uint8_t marker;  // a marker the file must hold, proving it is of this kind
};

TEST(JpegReader, DecodesEveryColourKind) {
  // An entry with empty options uses the defaults, 2 x 2 luma sampling and so MCUs of 16 x 16
  // pixels. The restart case then has 32 / 16 = 2 MCU rows and one restart marker between them,
  // which is 0xD0, the first in the cycle.
  const std::vector<Kind> kinds = {
      {"baseline 4:2:0", {}, 0xC0},
      {"baseline 4:4:4", {.lumaH = 1, .lumaV = 1}, 0xC0},
      {"4:2:2", {.lumaH = 2, .lumaV = 1}, 0xC0},
      {"4:4:0", {.lumaH = 1, .lumaV = 2}, 0xC0},
      {"4:1:1", {.lumaH = 4, .lumaV = 1}, 0xC0},
      {"progressive", {.progressive = true}, 0xC2},
      {"arithmetic-coded", {.arithmetic = true}, 0xC9},
      {"progressive arithmetic-coded", {.progressive = true, .arithmetic = true}, 0xCA},
      {"restart markers every MCU row", {.restartRows = 1}, 0xD0},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const Bytes8 file = EncodeJpeg(kSide, kSide, Blocks(kRgbBlocks), k.options);
    // If an option were silently ignored, the file would be plain baseline and the decode would
    // prove nothing about this kind; the marker rules that out.
    ASSERT_NE(FindMarker(file, k.marker), std::string::npos);
    ExpectBlocks(DecodeJpeg(file, kMaxLoadSide), kRgbExpected, 4);
  }
}

TEST(JpegReader, DecodesGreyscaleToEqualChannels) {
  // A single component needs no colour conversion and no chroma upsampling, hence the tolerance of
  // 1 below instead of 4.
  const Bytes8 file = EncodeJpeg(kSide, kSide, Blocks({{20}, {90}, {160}, {240}}),
                                 {.colours = Colours::kGrey, .lumaH = 1, .lumaV = 1});
  ExpectBlocks(DecodeJpeg(file, kMaxLoadSide),
               {MakeColour(20, 20, 20), MakeColour(90, 90, 90), MakeColour(160, 160, 160),
                MakeColour(240, 240, 240)},
               1);
}

// Colour rows are decoded straight into the picture, four bytes a pixel; the fourth is no part
// of a colour and must read as zero, or no pixel would equal a palette value.
TEST(JpegReader, DecodedPixelsAreExactColoursAtAnyWidth) {
  const int widths[] = {1, 13, 64};
  for (const int width : widths) {
    SCOPED_TRACE(width);
    // White survives the lossy steps exactly, which allows a comparison without tolerance: each
    // luma block has the single coefficient 8 * (255 - 128) = 1016, quality 100 divides it by 1,
    // and the chroma is neutral.
    const Bytes8 rgb(static_cast<std::size_t>(width) * 5 * 3, 255);
    EXPECT_EQ(DecodeJpeg(EncodeJpeg(width, 5, rgb, {}), kMaxLoadSide), Picture(width, 5, kWhite));
    const Bytes8 grey(static_cast<std::size_t>(width) * 5, 255);
    EXPECT_EQ(DecodeJpeg(EncodeJpeg(width, 5, grey, {.colours = Colours::kGrey}), kMaxLoadSide),
              Picture(width, 5, kWhite));
  }
}

TEST(JpegReader, DecodesCmykAndYcckByTheirInkConvention) {
  // With an Adobe marker the samples are stored inverted (255 - ink): (200,100,50,128) is the
  // colour (100,50,25). Without it they are the inks themselves.
  const std::vector<Colour> expected = {kWhite, MakeColour(255, 0, 0), MakeColour(100, 50, 25),
                                        kBlack};
  // Each colour channel is its sample times the fourth one over 255: 200 * 128 / 255 = 100.4, 100
  // * 128 / 255 = 50.2 and 50 * 128 / 255 = 25.1, giving (100,50,25). A fourth sample of 0 gives
  // black whatever the others hold.
  const std::vector<Bytes8> inverted = {
      {255, 255, 255, 255}, {255, 0, 0, 255}, {200, 100, 50, 128}, {255, 255, 255, 0}};
  // Each value is 255 minus its counterpart above, such as 255 - 200 = 55 and 255 - 128 = 127, so
  // both lists stand for the same colours and share one expected list.
  const std::vector<Bytes8> plain = {
      {0, 0, 0, 0}, {0, 255, 255, 0}, {55, 155, 205, 127}, {0, 0, 0, 255}};
  struct Case {
    const char* name;
    JpegOptions options;
    // Only a reference, so the vector must outlive the loop, as the two locals above do.
    const std::vector<Bytes8>& blocks;
  };
  for (const Case& c :
       {Case{"Adobe CMYK", {.colours = Colours::kCmyk, .lumaH = 1, .lumaV = 1}, inverted},
        Case{"Adobe YCCK", {.colours = Colours::kYcck, .lumaH = 1, .lumaV = 1}, inverted},
        Case{"CMYK without Adobe marker",
             {.colours = Colours::kCmyk, .adobeMarker = false, .lumaH = 1, .lumaV = 1},
             plain}}) {
    SCOPED_TRACE(c.name);
    ExpectBlocks(DecodeJpeg(EncodeJpeg(kSide, kSide, Blocks(c.blocks), c.options), kMaxLoadSide),
                 expected, 3);
  }
}

TEST(JpegReader, SizeComesFromTheHeaderAlone) {
  // The sides differ so that a swap of width and height would show.
  Bytes8 file = EncodeJpeg(48, 16, Bytes8(48 * 16 * 3, 128), {});
  const std::size_t scan = FindMarker(file, 0xDA);
  // The two bytes after the marker hold the segment length, high byte first, counting themselves
  // but not the marker. With three components it is 12, so the file ends at scan + 14, where
  // compressed data would begin.
  file.resize(scan + 2 + (file[scan + 2] << 8 | file[scan + 3]));  // up to the first scan's data
  const PictureSize size = ReadJpegSize(file);
  EXPECT_EQ(size.width, 48);
  EXPECT_EQ(size.height, 16);
  // The same bytes must fail to decode, which proves that the size was read without any pixel
  // data.
  EXPECT_THROW(DecodeJpeg(file, kMaxLoadSide), Error);
}

// Stray bytes between markers leave the picture whole: libjpeg warns, the file loads, and
// nothing reaches the terminal.
TEST(JpegReader, AcceptsStrayBytesBetweenMarkersSilently) {
  Bytes8 file = EncodeJpeg(kSide, kSide, Blocks(kRgbBlocks), {});
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(FindMarker(file, 0xDA)), {0x12, 0x34});
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // Both captures end before ExpectBlocks runs, so its failure messages still reach the terminal.
  const Picture picture = DecodeJpeg(file, kMaxLoadSide);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ExpectBlocks(picture, kRgbExpected, 4);
}

struct Broken {
  const char* comment;
  std::function<void(Bytes8&)> change;
  std::string message;
};

TEST(JpegReaderRefuses, DamagedFilesWithAClearMessage) {
  const Bytes8 good = EncodeJpeg(kSide, kSide, Blocks(kRgbBlocks), {.quality = 90});
  const std::size_t sof = FindMarker(good, 0xC0);
  const std::size_t sos = FindMarker(good, 0xDA);
  // First byte of compressed data. The offsets are taken from the good file and hold in every
  // case, because each change starts from a fresh copy of it.
  const std::size_t data = sos + 2 + (good[sos + 2] << 8 | good[sos + 3]);
  // In the frame header the precision is at sof + 4, the height at sof + 5 and the width at sof +
  // 7. To libjpeg itself, a premature end of the file or of a data segment is only a warning, like
  // the stray bytes accepted above; here the reader has to refuse, since part of the picture is
  // lost.
  const std::vector<Broken> cases = {
      {"no bytes", [](Bytes8& b) { b.clear(); }, "the file is empty."},
      {"a BMP file", [](Bytes8& b) { b = {'B', 'M', 0, 0, 0, 0}; },
       "holds a BMP picture, not a JPEG picture."},
      {"not a JPEG at all", [](Bytes8& b) { b[0] = 'x'; },
       "Not a JPEG file: starts with 0x78 0xd8"},
      {"cut inside the headers", [&](Bytes8& b) { b.resize(sof + 4); },
       "Premature end of JPEG file"},
      {"cut halfway through the scan", [&](Bytes8& b) { b.resize(data + (b.size() - data) / 2); },
       "Premature end of JPEG file"},
      {"an end-of-image marker inside the scan",
       [&](Bytes8& b) { b[data + 10] = 0xFF, b[data + 11] = 0xD9; },
       "premature end of data segment"},
      {"width 0 in the frame header", [&](Bytes8& b) { b[sof + 7] = 0, b[sof + 8] = 0; },
       "Empty JPEG image"},
      {"12-bit samples", [&](Bytes8& b) { b[sof + 4] = 12; }, "Unsupported JPEG data precision 12"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.comment);
    Bytes8 file = good;
    c.change(file);
    // Stands for a picture the caller already has. DecodeJpeg returns its result, so a throw must
    // skip the assignment and leave this one as it was.
    Picture previous(2, 2, kUsedMarker);
    try {
      previous = DecodeJpeg(file, kMaxLoadSide);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(previous, Picture(2, 2, kUsedMarker));
  }
}

TEST(JpegReaderRefuses, FilesOfHundredsOfScans) {
  // The file is valid, so its 576 scans, above the limit of 500, are the only ground for refusing
  // it.
  JpegOptions many{.lumaH = 1, .lumaV = 1, .progressive = true, .manyScans = true};
  const Bytes8 samples = Blocks(kRgbBlocks);
  try {
    DecodeJpeg(EncodeJpeg(kSide, kSide, samples, many), kMaxLoadSide);
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("more than 500 scans"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tilemond
