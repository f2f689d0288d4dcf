/*
 * Tests SaveJpeg, which pulls rows from a callback and writes a JPEG file. The same gradient goes
 * through SaveJpeg and the cjpeg program for a byte comparison, and through SaveJpeg and
 * DecodeJpeg for a comparison of colours. The rest covers zero sizes and failed saves, after which
 * the folder must look as it did before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/base/error.h"
#include "imaging/jpeg_reader.h"
#include "imaging/picture_files.h"
#include "jpeg_fixture.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

using test::FindMarker;
using test::ReadAll;
using test::TempDir;

// 19 x 13 (no whole MCUs) of smooth gradients.
Picture Gradient() {
  // The factors keep every channel within 0 to 255: 18 * 13 = 234, 12 * 19 = 228, and 128 + x - y
  // runs from 116 to 146.
  Picture p(19, 13);
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 19; ++x) p.setPixel(x, y, MakeColour(x * 13, y * 19, 128 + x - y));
  }
  return p;
}

RowSource RowsOf(const Picture& p) {
  // The picture is captured by reference, so it must outlive the returned RowSource; a temporary
  // must not be passed.
  return [&p](std::int64_t y, Colour* row) {
    for (int x = 0; x < p.width(); ++x) row[x] = p.pixel(x, static_cast<int>(y));
  };
}

void WritePpm(const std::string& path, const Picture& p) {
  std::ofstream out(path, std::ios::binary);
  // Exactly one whitespace byte may follow 255, as the pixels start right after it. The stream
  // closes on return, so the file is complete before cjpeg opens it.
  out << "P6\n" << p.width() << " " << p.height() << "\n255\n";
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const Colour c = p.pixel(x, y);
      out.put(static_cast<char>(RedOf(c)))
          .put(static_cast<char>(GreenOf(c)))
          .put(static_cast<char>(BlueOf(c)));
    }
  }
}

// cjpeg of Debian's libjpeg-turbo-progs sets libjpeg's defaults and the quality with baseline
// tables forced, so for the same pixels its file must equal ours byte for byte: the quality
// went to the encoder unchanged and nothing else was altered.
TEST(JpegWriter, EqualsLibjpegDefaultsAtTheGivenQuality) {
  TempDir dir;
  const Picture picture = Gradient();
  WritePpm(dir.file("in.ppm"), picture);
  // Quality 1 shows that baseline is forced: libjpeg scales its tables by 50 there, so an entry of
  // 16 would become 800 and is held at 255.
  for (int quality : {1, 17, 80, 100}) {
    SCOPED_TRACE(quality);
    const std::string ours = dir.file("ours.jpg"), theirs = dir.file("theirs.jpg");
    SaveJpeg(ours, picture.width(), picture.height(), quality, RowsOf(picture));
    const std::string command = "cjpeg -quality " + std::to_string(quality) +
                                " -baseline -outfile '" + theirs + "' '" + dir.file("in.ppm") + "'";
    // A missing cjpeg also gives a non-zero status and stops the test before its output is read.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadAll(ours), ReadAll(theirs));
  }
}

TEST(JpegWriter, WritesASequentialColourFileThatReadsBack) {
  TempDir dir;
  const Picture picture = Gradient();
  std::vector<std::int64_t> asked;
  SaveJpeg(dir.file("g.jpg"), picture.width(), picture.height(), 100,
           [&](std::int64_t y, Colour* row) {
             asked.push_back(y);
             RowsOf(picture)(y, row);
           });
  EXPECT_EQ(asked.size(), 13u);
  // Rows are asked for once each from the top down, unlike SaveBmp, which starts at the bottom.
  for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i], static_cast<std::int64_t>(i));
  const std::vector<std::uint8_t> file = ReadAll(dir.file("g.jpg"));
  const std::size_t sof = FindMarker(file, 0xC0);  // baseline sequential
  ASSERT_NE(sof, std::string::npos);
  // After the marker (2 bytes) come length (2), precision (1), height (2) and width (2), which
  // puts the component count at offset 9.
  EXPECT_EQ(file[sof + 9], 3) << "three colour components";
  EXPECT_EQ(FindMarker(file, 0xC2), std::string::npos) << "not progressive";
  const Picture back = DecodeJpeg(file, kMaxLoadSide);
  ASSERT_EQ(back.width(), 19);
  ASSERT_EQ(back.height(), 13);
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 19; ++x) {
      const Colour a = back.pixel(x, y), b = picture.pixel(x, y);
      EXPECT_LE(std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
                    std::abs(BlueOf(a) - BlueOf(b)),
                24)  // 4:2:0 chroma at quality 100: a few levels per channel
          << x << "," << y;
    }
  }
}

TEST(JpegWriter, ZeroSizeGivesAnEmptyFile) {
  TempDir dir;
  SaveJpeg(dir.file("z.jpg"), 0, 7, 80, [](std::int64_t, Colour*) { FAIL(); });
  // file_size throws when the file does not exist, so this also proves that one was created.
  EXPECT_EQ(std::filesystem::file_size(dir.file("z.jpg")), 0u);
}

TEST(JpegWriter, FailuresLeaveEarlierFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir.file("keep.jpg");
  test::WriteAll(path, {'o', 'l', 'd'});
  // Enough rows that libjpeg has written compressed data before the producer fails.
  EXPECT_THROW(SaveJpeg(path, 400, 400, 100,
                        [](std::int64_t y, Colour* row) {
                          // Rows 0 to 299 have been delivered by then, so the save is abandoned
                          // with a partly written picture.
                          if (y == 300) throw Error("row failed");
                          for (int x = 0; x < 400; ++x)
                            row[x] = MakeColour(x, static_cast<int>(y), x ^ static_cast<int>(y));
                        }),
               Error);
  EXPECT_EQ(ReadAll(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"keep.jpg"});
  // JPEG stores each side in 16 bits, at most 65535, so a width of 70000 cannot be written.
  EXPECT_THROW(SaveJpeg(path, 70000, 1, 80, [](std::int64_t, Colour*) {}), Error);
  EXPECT_THROW(SaveJpeg(dir.file("missing/folder.jpg"), 1, 1, 80, [](std::int64_t, Colour*) {}),
               Error);
  // Looks at the folder again, since neither a refused size nor an unopenable path may leave
  // anything behind.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"keep.jpg"});
}

}  // namespace
}  // namespace tilemond
