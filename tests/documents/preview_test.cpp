#include "documents/preview.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/base/error.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xC89C61;

// 3 x 2 studs: a 2 x 1 red brick at the top left, a 1 x 1 blue brick beside it, the bottom row
// empty.
ResultDrawing Small() {
  ResultDrawing d;
  d.reset(10, 3, 2);
  d.addBrick({0, 0, 2, 1, kRed});
  d.addBrick({2, 0, 1, 1, kBlue});
  return d;
}

std::vector<Colour> Row(const StudPreview& preview, std::int64_t y, std::int64_t x = 0,
                        std::int64_t count = -1) {
  std::vector<Colour> row(static_cast<std::size_t>(count < 0 ? preview.pixelWidth() : count));
  preview.renderRow(y, x, static_cast<std::int64_t>(row.size()), row.data());
  return row;
}

int Brightness(Colour c) { return RedOf(c) + GreenOf(c) + BlueOf(c); }

TEST(StudPreview, StudsAreLitFromTheTopLeftAndRepeatInsideABrick) {
  const ResultDrawing d = Small();
  const StudPreview preview(d, 16);
  ASSERT_EQ(preview.pixelWidth(), 48);
  ASSERT_EQ(preview.pixelHeight(), 32);
  // The knob's rim toward the light against the far rim, on the diagonal through the centre.
  const Colour lit = Row(preview, 5)[5];
  const Colour far = Row(preview, 10)[10];
  EXPECT_GT(Brightness(lit), Brightness(far));
  // Its shadow darkens the plate below right of it; the plate's top left corner is unshaded.
  EXPECT_LT(Brightness(Row(preview, 12)[12]), Brightness(Row(preview, 2)[2]));
  // No seam between the two studs of one brick: the second stud repeats the first.
  const std::vector<Colour> middle = Row(preview, 8);
  for (int x = 1; x < 15; ++x) EXPECT_EQ(middle[x], middle[x + 16]) << x;
}

TEST(StudPreview, BrickEdgesShowAsSeams) {
  const ResultDrawing d = Small();
  const StudPreview preview(d, 16);
  const std::vector<Colour> row = Row(preview, 2);
  EXPECT_LT(Brightness(row[31]), Brightness(row[30])) << "right edge of the red brick";
  EXPECT_LT(Brightness(Row(preview, 15)[2]), Brightness(Row(preview, 14)[2])) << "bottom edge";
  EXPECT_EQ(Row(preview, 16)[0], kUsedMarker) << "no brick in the bottom row";
}

// The instructions paint empty studs white; a brick whose colour is the marker's own purple
// stays purple, as any other colour does.
TEST(StudPreview, EmptyStudsTakeTheColourAskedForAndNoBrickLosesItsOwn) {
  ResultDrawing d;
  d.reset(10, 2, 1);
  d.addBrick({0, 0, 1, 1, kUsedMarker});
  const StudPreview preview(d, 16, kWhite);
  const std::vector<Colour> row = Row(preview, 2);
  EXPECT_EQ(row[2], kUsedMarker) << "the brick's unshaded plate";
  EXPECT_EQ(row[16 + 2], kWhite) << "the empty stud";
}

TEST(StudPreview, AnyPartOfARowEqualsTheSameColumnsOfTheWholeRow) {
  const ResultDrawing d = Small();
  const StudPreview preview(d, 7);
  for (std::int64_t y : {0, 3, 6, 7, 13}) {
    const std::vector<Colour> whole = Row(preview, y);
    const std::vector<Colour> part = Row(preview, y, 5, 12);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + 5)) << y;
  }
  const std::vector<Colour> beyond = Row(preview, 3, -2, 25);
  EXPECT_EQ(beyond[0], kOutsideColour);
  EXPECT_EQ(beyond[23], kOutsideColour);
  EXPECT_EQ(Row(preview, 14, 0, 3), std::vector<Colour>(3, kOutsideColour));
}

TEST(StudPreview, TooFewPixelsForAKnobKeepTheBricksColour) {
  const ResultDrawing d = Small();
  for (const std::int32_t perStud : {1, 2}) {
    const StudPreview preview(d, perStud);
    const std::vector<Colour> row = Row(preview, 0);
    EXPECT_EQ(row[0], kRed);
    EXPECT_EQ(row.back(), kBlue);
  }
  const StudPreview three(d, 3);
  EXPECT_EQ(Row(three, 1)[1], kRed) << "the middle pixel of a stud at 3 pixels";
}

TEST(SavePreview, FileHoldsEveryPixelOfThePreview) {
  ResultDrawing d;
  d.reset(10, 5, 3);  // odd width
  d.addBrick({0, 0, 4, 2, kRed});
  d.addBrick({4, 0, 1, 3, kBlue});
  test::TempDir folder;
  SavePreview(folder.file("preview.png"), d, 5);

  cairo_surface_t* image = cairo_image_surface_create_from_png(folder.file("preview.png").c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const StudPreview preview(d, 5);
  ASSERT_EQ(cairo_image_surface_get_width(image), 25);
  ASSERT_EQ(cairo_image_surface_get_height(image), 15);
  const unsigned char* data = cairo_image_surface_get_data(image);
  for (int y = 0; y < 15; ++y) {
    const std::vector<Colour> row = Row(preview, y);
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(image));
    for (int x = 0; x < 25; ++x) {
      const std::uint32_t p = pixels[x];
      ASSERT_EQ(MakeColour((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF), row[x]) << x << "," << y;
    }
  }
  cairo_surface_destroy(image);
}

TEST(SavePreview, RefusesWhatItCannotMakeAndKeepsTheEarlierFile) {
  const ResultDrawing d = Small();
  test::TempDir folder;
  const std::string path = folder.file("preview.png");
  test::WriteText(path, "earlier");
  ResultDrawing empty;
  empty.reset(10, 0, 0);
  EXPECT_THROW(SavePreview(path, d, 3), Error);
  EXPECT_THROW(SavePreview(path, d, 65), Error);
  EXPECT_THROW(SavePreview(path, empty, 16), Error);
  EXPECT_EQ(test::ReadText(path), "earlier");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"preview.png"});
}

TEST(StudPreview, RoundPartsAreDiscsOnTheBackingWithoutSeams) {
  ResultDrawing d = Small();
  constexpr Colour kBacking = 0x203040;
  d.setRoundBacking(kBacking);
  const StudPreview preview(d, 16);
  // The corners of every stud show the backing; the middle of a stud its part, the two studs of
  // one 2 x 1 part alike (no seam).
  for (const std::int64_t x : {0, 15, 16, 31, 32, 47}) {
    EXPECT_EQ(Row(preview, 0)[static_cast<std::size_t>(x)], kBacking) << x;
  }
  for (const std::int64_t x : {8, 24})
    EXPECT_EQ(Row(preview, 8)[static_cast<std::size_t>(x)], kRed);
  EXPECT_EQ(Row(preview, 8)[40], kBlue);
  // Empty studs stay empty.
  EXPECT_EQ(Row(preview, 24)[8], kUsedMarker);
  // Square parts, as before.
  EXPECT_NE(Row(StudPreview(Small(), 16), 0)[0], kBacking);
}

}  // namespace
}  // namespace tilemond
