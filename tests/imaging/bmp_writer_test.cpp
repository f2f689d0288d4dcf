#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "imaging/bmp_reader.h"
#include "imaging/picture_files.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

using test::ReadAll;
using test::TempDir;

// 5 x 3: odd width, so each 15-byte row is padded to 16; extreme and mixed channel values.
Picture OddPicture() {
  Picture p(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x)
      p.setPixel(x, y, MakeColour(x * 60, 255 - y * 100, (x * 37 + y * 91) % 256));
  }
  p.setPixel(0, 0, kBlack);
  p.setPixel(4, 2, kWhite);
  return p;
}

TEST(BmpWriter, RoundTripKeepsEveryColourWithPaddedRows) {
  TempDir dir;
  const Picture picture = OddPicture();
  SaveBmp(dir.file("odd.bmp"), picture);
  const std::vector<std::uint8_t> file = ReadAll(dir.file("odd.bmp"));
  ASSERT_EQ(file.size(), 54u + 3 * 16);
  EXPECT_EQ(DecodeBmp(file, kMaxLoadSide), picture);
}

TEST(BmpWriter, HeaderBytesAreExact) {
  TempDir dir;
  SaveBmp(dir.file("odd.bmp"), OddPicture());
  const std::vector<std::uint8_t> file = ReadAll(dir.file("odd.bmp"));
  const std::vector<std::uint8_t> expected = {
      'B', 'M', 102, 0, 0, 0,        // file size 54 + 48
      0,   0,   0,   0,              // reserved
      54,  0,   0,   0,              // pixels start after both headers
      40,  0,   0,   0,              // info header
      5,   0,   0,   0, 3, 0, 0, 0,  // width, height (positive: bottom-up)
      1,   0,   24,  0,              // planes, bits per pixel
      0,   0,   0,   0,              // no compression
      48,  0,   0,   0,              // pixel bytes
      0,   0,   0,   0, 0, 0, 0, 0,  // resolution unstated
      0,   0,   0,   0, 0, 0, 0, 0,  // no colour table
  };
  ASSERT_GE(file.size(), expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 54), expected);
  // First stored row is the bottom one; the white pixel ends it, then one byte of padding.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54 + 12, file.begin() + 54 + 16),
            (std::vector<std::uint8_t>{255, 255, 255, 0}));
}

TEST(BmpWriter, AsksForRowsBottomUpOneAtATime) {
  TempDir dir;
  std::vector<std::int64_t> asked;
  SaveBmp(dir.file("rows.bmp"), 2, 4, [&](std::int64_t y, Colour* row) {
    asked.push_back(y);
    row[0] = row[1] = MakeColour(static_cast<int>(y), 0, 0);
  });
  EXPECT_EQ(asked, (std::vector<std::int64_t>{3, 2, 1, 0}));
  const Picture back = DecodeBmp(ReadAll(dir.file("rows.bmp")), kMaxLoadSide);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(back.pixel(1, y), MakeColour(y, 0, 0));
}

TEST(BmpWriter, ZeroSizeGivesAnEmptyFile) {
  TempDir dir;
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
    const std::string path = dir.file("zero" + std::to_string(w) + std::to_string(h) + ".bmp");
    SaveBmp(path, w, h, [](std::int64_t, Colour*) { FAIL() << "no row may be asked for"; });
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
  }
}

TEST(BmpWriter, FailingProducerLeavesEarlierFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir.file("keep.bmp");
  test::WriteAll(path, {'o', 'l', 'd'});
  EXPECT_THROW(SaveBmp(path, 3, 3,
                       [](std::int64_t y, Colour*) {
                         if (y == 1) throw Error("row failed");
                       }),
               Error);
  EXPECT_EQ(ReadAll(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"keep.bmp"});
}

TEST(BmpWriter, RefusesSizesNoBmpCanHold) {
  TempDir dir;
  // 30000 x 50000 at 3 bytes a pixel is 4.5 GB, past the 32-bit size field.
  EXPECT_THROW(SaveBmp(dir.file("huge.bmp"), 30000, 50000, [](std::int64_t, Colour*) {}), Error);
  EXPECT_TRUE(dir.names().empty());
}

// ImageMagick reads what we write to the same colours.
TEST(BmpWriter, OtherProgramsReadTheSameColours) {
  TempDir dir;
  const Picture picture = OddPicture();
  SaveBmp(dir.file("odd.bmp"), picture);
  const std::string command = "/usr/bin/convert '" + dir.file("odd.bmp") + "' rgb:- 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::uint8_t> rgb;
  for (int c; (c = std::fgetc(pipe)) != EOF;) rgb.push_back(static_cast<std::uint8_t>(c));
  ASSERT_EQ(pclose(pipe), 0) << std::string(rgb.begin(), rgb.end());
  ASSERT_EQ(rgb.size(), 5u * 3 * 3);
  for (int i = 0; i < 15; ++i) {
    const Colour c = picture.pixel(i % 5, i / 5);
    EXPECT_EQ(MakeColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), c) << "pixel " << i;
  }
}

// A save whose rows stop coming (an exception from the producer, as a cancelled save throws)
// leaves the earlier file byte for byte and no temporary file, in either format.
TEST(PictureWriters, AbandonedPartWayLeavesTheEarlierFileExactly) {
  struct Cancelled {};
  using Save = void (*)(const std::string&, const RowSource&);
  const std::pair<const char*, Save> saves[] = {
      {"drawing.bmp",
       [](const std::string& path, const RowSource& rows) { SaveBmp(path, 300, 200, rows); }},
      {"drawing.jpg",
       [](const std::string& path, const RowSource& rows) { SaveJpeg(path, 300, 200, 80, rows); }},
  };
  for (const auto& [name, save] : saves) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::vector<std::uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    test::WriteAll(dir.file(name), earlier);
    int rowsGiven = 0;
    const RowSource cancelledAtRow150 = [&rowsGiven](std::int64_t, Colour* row) {
      if (++rowsGiven > 150) throw Cancelled{};
      std::fill(row, row + 300, kSilver);
    };
    EXPECT_THROW(save(dir.file(name), cancelledAtRow150), Cancelled);
    EXPECT_EQ(rowsGiven, 151);
    EXPECT_EQ(ReadAll(dir.file(name)), earlier);
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
  }
}

}  // namespace
}  // namespace tilemond
