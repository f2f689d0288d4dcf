/*
 * Checks how a path becomes a Picture: which reader the extension selects, which names, contents
 * and sizes are refused, and what is told while rows arrive. RouteOf is tested on bare strings;
 * the other tests call LoadPicture on files that are mostly written by the fixture's helpers into
 * a temporary folder. The kind of error matters as much as its text: PictureRefused carries a
 * caption and turns down a name or a size, while content that does not fit the route must give a
 * plain Error.
 */
#include "imaging/load_route.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "core/base/error.h"
#include "imaging/picture_files.h"
#include "jpeg_fixture.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

using test::TempDir;
using Bytes8 = std::vector<std::uint8_t>;

const char kTooLarge[] =
    "The height or width of the picture exceeds 999 pixel.\nPlease try a smaller picture.";

TEST(LoadRoute, ChosenByTheExtensionOfTheFilesOwnName) {
  // Only the part after the last slash counts, and in it only the last extension:
  // "/p/x.jpg/picture" has none and takes the BMP route, while "/p/a.bmp.gif" is judged as a gif
  // and refused.
  const struct {
    const char* path;
    PictureRoute route;
  } cases[] = {
      {"/p/a.jpg", PictureRoute::kJpeg},
      {"/p/a.JPG", PictureRoute::kJpeg},
      {"/p/a.jPg", PictureRoute::kJpeg},
      {"/p/a.jpeg", PictureRoute::kJpeg},
      {"/p/a.JPEG", PictureRoute::kJpeg},
      {"/p/a.bmp", PictureRoute::kBmp},
      {"/p/a.BMP", PictureRoute::kBmp},
      {"/p/picture", PictureRoute::kBmp},
      {"/p/some.folder/picture", PictureRoute::kBmp},
      {"/p/x.jpg/picture", PictureRoute::kBmp},
      {"/p/a.jpg.bmp", PictureRoute::kBmp},
      {"/p/a.png", PictureRoute::kRefused},
      {"/p/a.bmp.gif", PictureRoute::kRefused},
      {"/p/some.jpg/a.tif", PictureRoute::kRefused},
  };
  for (const auto& c : cases) EXPECT_EQ(RouteOf(c.path), c.route) << c.path;
}

class LoadPictureTest : public ::testing::Test {
 protected:
  // 3 x 2 with distinct colours.
  Picture small_ = test::MakePicture(3, 2,
                                     {kWhite, kBlack, MakeColour(200, 10, 10),
                                      MakeColour(10, 200, 10), MakeColour(10, 10, 200), kSilver});
  TempDir dir_;

  std::string bmpNamed(const std::string& name) {
    const std::string path = dir_.file(name);
    // A name may bring a folder of its own, as "dotted.folder/noextension" does, and that folder
    // must exist before the file is written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SaveBmp(path, small_);
    return path;
  }
  std::string jpegNamed(const std::string& name) {
    const std::string path = dir_.file(name);
    // The writer asks for each row through the callback, whose 3 columns must stay equal to the
    // width of small_.
    SaveJpeg(path, small_.width(), small_.height(), 90, [&](std::int64_t y, Colour* row) {
      for (int x = 0; x < 3; ++x) row[x] = small_.pixel(x, static_cast<int>(y));
    });
    return path;
  }
  std::string bytesNamed(const std::string& name, const Bytes8& bytes) {
    test::WriteAll(dir_.file(name), bytes);
    return dir_.file(name);
  }
};

TEST_F(LoadPictureTest, JpegNamesInAnyCaseLoadThroughTheJpegReader) {
  for (const char* name : {"a.jpg", "b.JPG", "c.jPg", "d.jpeg", "e.JPEG"}) {
    SCOPED_TRACE(name);
    const Picture p = LoadPicture(jpegNamed(name));
    // Only the size is compared, since JPEG is lossy and colours may come back changed; the BMP
    // test can ask for equality.
    EXPECT_EQ(p.width(), 3);
    EXPECT_EQ(p.height(), 2);
  }
}

TEST_F(LoadPictureTest, BmpNamesAndNamesWithoutExtensionLoadThroughTheBmpReader) {
  for (const char* name : {"f.bmp", "g.BMP", "noextension", "dotted.folder/noextension"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadPicture(bmpNamed(name)), small_);
  }
}

TEST_F(LoadPictureTest, OtherExtensionsAreRefusedByName) {
  const std::string png = bytesNamed("h.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  // The gif is not written to disk, so the same refusal for both paths shows that the name alone
  // decides.
  for (const std::string& path : {png, dir_.file("absent.gif")}) {
    try {
      LoadPicture(path);
      ADD_FAILURE() << path << " accepted";
    } catch (const PictureRefused& e) {
      EXPECT_STREQ(e.what(), "Only .BMP odr .JPG files can be loaded");
      EXPECT_EQ(e.caption(), "Error");
    }
  }
}

TEST_F(LoadPictureTest, ContentOfAnotherKindIsRefusedByTheRoutesReader) {
  const Bytes8 png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  const std::string jpegAsBmp = dir_.file("j.bmp");
  // The copy keeps the JPEG bytes under a BMP name, so the name picks the BMP reader and that
  // reader meets the foreign content.
  std::filesystem::copy_file(jpegNamed("j.jpg"), jpegAsBmp);
  const std::string bmpAsJpeg = dir_.file("b.jpg");
  std::filesystem::copy_file(bmpNamed("b.bmp"), bmpAsJpeg);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {jpegAsBmp, "as a BMP picture: the file holds a JPEG picture, not a BMP picture."},
      {bmpAsJpeg, "as a JPEG picture: the file holds a BMP picture, not a JPEG picture."},
      {bytesNamed("p.bmp", png),
       "as a BMP picture: the file holds a PNG picture, not a BMP picture."},
      {bytesNamed("p.jpg", png),
       "as a JPEG picture: the file holds a PNG picture, not a JPEG picture."},
      {bytesNamed("empty.jpg", {}), "as a JPEG picture: the file is empty."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      LoadPicture(c.path);
      ADD_FAILURE() << "accepted";
    } catch (const PictureRefused& e) {
      // A refusal with a caption is the wrong kind here, even if its text were right: these files
      // have an accepted name and must fail with a plain Error.
      ADD_FAILURE() << "refused with a box of its own: " << e.what();
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot load \"" + c.path + "\" " + c.message);
    }
  }
  EXPECT_THROW(LoadPicture(dir_.file("missing.bmp")), Error);
}

TEST_F(LoadPictureTest, NineHundredNinetyNineSquareLoads) {
  // 999 is the largest side that loads, in both formats; a side of 1000 is refused.
  const std::string bmp = dir_.file("big.bmp"), jpeg = dir_.file("big.jpg");
  const RowSource grey = [](std::int64_t, Colour* row) { std::fill(row, row + 999, kSilver); };
  SaveBmp(bmp, 999, 999, grey);
  SaveJpeg(jpeg, 999, 999, 80, grey);
  for (const std::string& path : {bmp, jpeg}) {
    const Picture p = LoadPicture(path);
    EXPECT_EQ(p.width(), 999);
    EXPECT_EQ(p.height(), 999);
  }
}

// The rows told as they come are complete when told, stay as they were told, and end with the
// last; a BMP tells once, when whole. A JPEG cut short tells of the rows it decoded, then that
// they are lost, and throws.
TEST_F(LoadPictureTest, TellsOfRowsAsTheyComeAndEachStaysAsTold) {
  const std::string bmp = dir_.file("rows.bmp"), jpeg = dir_.file("rows.jpg");
  // Busy enough that the compressed rows, not the tables, fill most of the file.
  const RowSource busy = [](std::int64_t row, Colour* out) {
    const int y = static_cast<int>(row);
    for (int x = 0; x < 37; ++x) {
      out[x] = MakeColour((x * 37 + y * 91) % 256, (x * x + y * 7) % 256, (y * y) % 256);
    }
  };
  SaveBmp(bmp, 37, 71, busy);
  SaveJpeg(jpeg, 37, 71, 90, busy);
  for (const std::string& path : {bmp, jpeg}) {
    SCOPED_TRACE(path);
    std::vector<int> told;
    std::vector<Colour> seen;  // each row as it was when first told of
    const Picture p = LoadPicture(path, [&](Picture& loading, int rows) {
      EXPECT_TRUE(told.empty() || rows > told.back());
      told.push_back(rows);
      // seen holds the rows told before, so its size is the offset of the first new pixel: after
      // 16 rows it holds 592 colours, and a telling of 32 rows adds colours 592 to 1183. This
      // relies on the rows lying one after another in memory.
      seen.insert(seen.end(), loading.row(0) + seen.size(), loading.row(0) + 37 * rows);
    });
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 71);
    // For 71 rows the JPEG tells at 16, 32, 48, 64 and 71.
    EXPECT_EQ(told.size(), path == bmp ? 1u : 5u) << "a JPEG tells every 16 rows and at the end";
    // seen was copied at each telling, so a row changed afterwards would differ from the finished
    // picture.
    EXPECT_EQ(seen, p.pixels());
  }

  Bytes8 cut = test::ReadAll(jpeg);
  // The cut must leave the headers and at least one telling's worth of rows, yet lose the end; a
  // much smaller file could break either condition.
  cut.resize(cut.size() * 4 / 5);
  std::vector<int> told;
  EXPECT_THROW(
      LoadPicture(bytesNamed("cut.jpg", cut), [&](Picture&, int rows) { told.push_back(rows); }),
      Error);
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.back(), kRowsLost);
  EXPECT_GT(told[told.size() - 2], 0);
  EXPECT_LT(told[told.size() - 2], 71);
}

// Each file holds headers only, no pixels: a refusal with the size message shows that the size
// was judged from the header before any decoding.
TEST_F(LoadPictureTest, ThousandOnEitherSideIsRefusedFromTheHeaderAlone) {
  const std::pair<int, int> sizes[] = {{1000, 1}, {1, 1000}, {1000, 1000}};
  std::vector<std::string> paths;
  for (auto [w, h] : sizes) {
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    paths.push_back(bytesNamed(name + ".bmp", test::BuildBmp({.width = w, .height = h})));
    Bytes8 jpeg = test::EncodeJpeg(w, h, Bytes8(std::size_t(w) * h * 3, 90), {});
    const std::size_t scan = test::FindMarker(jpeg, 0xDA);
    // The scan header's length counts its own two bytes but not the two of the marker, so the file
    // ends where the compressed data would begin.
    jpeg.resize(scan + 2 + (jpeg[scan + 2] << 8 | jpeg[scan + 3]));
    paths.push_back(bytesNamed(name + ".jpg", jpeg));
  }
  // The lowest 32-bit height has no positive counterpart in 32 bits, so plain negation would
  // overflow; it must still be refused as too large.
  paths.push_back(
      bytesNamed("intmin.bmp",
                 test::BuildBmp({.width = 1, .height = std::numeric_limits<std::int32_t>::min()})));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    try {
      LoadPicture(path);
      ADD_FAILURE() << "accepted";
    } catch (const PictureRefused& e) {
      EXPECT_STREQ(e.what(), kTooLarge);
      EXPECT_EQ(e.caption(), "Image too large!");
    }
  }
}

}  // namespace
}  // namespace tilemond
