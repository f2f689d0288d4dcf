/*
 * Checks how a drawing of bricks on a grid of studs is read back: by pixel, by row, and as the
 * number of the brick on a stud. Tests first size a drawing with reset, then add bricks, set the
 * grid if they need it, and read. The fixed cases pin down cleanPixel and pixel, without and with
 * the grid, and those two then serve as the measure for renderRow, as onGridLine does for
 * dotGridRow.
 */
#include "core/layout/drawing.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tilemond {
namespace {

constexpr Colour kRed = 0x0000FF;

// 3 x 2 studs at 5 pixels per stud, one 2 x 1 brick at (1, 1).
ResultDrawing Small() {
  ResultDrawing d;
  d.reset(5, 3, 2);
  // The fields are the first stud across and down, the extent across and down, and the colour. The
  // brick covers studs 1 and 2 of row 1, so pixels 5 to 14 across and 5 to 9 down, with a silver
  // edge one pixel wide.
  d.addBrick({1, 1, 2, 1, kRed});
  return d;
}

TEST(ResultDrawing, BackgroundBrickAndSilverOutline) {
  const ResultDrawing d = Small();
  ASSERT_EQ(d.pixelWidth(), 15);
  ASSERT_EQ(d.pixelHeight(), 10);
  struct Case {
    int x, y;
    Colour expected;
  };
  const Case cases[] = {
      {0, 0, kUsedMarker},
      {14, 4, kUsedMarker},
      {4, 9, kUsedMarker},  // no brick
      {5, 5, kSilver},
      {14, 9, kSilver},
      {5, 7, kSilver},  // outline corners, left
      {10, 5, kSilver},
      {6, 6, kRed},
      {9, 6, kRed},  // top edge, inside
      {10, 6, kRed},
      {13, 8, kRed},  // no seam inside a brick
      {15, 0, kOutsideColour},
      {0, 10, kOutsideColour},
      {-1, 0, kOutsideColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(d.cleanPixel(c.x, c.y), c.expected);
    EXPECT_EQ(d.pixel(c.x, c.y), c.expected) << "grid is off";
  }
}

TEST(ResultDrawing, BrickAtNamesTheCoveringBrickAndMinusOneElsewhere) {
  ResultDrawing d = Small();
  // Bricks are numbered from 0 in the order they are added, so this second one is 1 at (0, 1), the
  // lower of its two studs.
  d.addBrick({0, 0, 1, 2, kSilver});
  EXPECT_EQ(d.brickAt(1, 1), 0);
  EXPECT_EQ(d.brickAt(2, 1), 0);
  EXPECT_EQ(d.brickAt(0, 1), 1);
  EXPECT_EQ(d.brickAt(1, 0), -1);
  EXPECT_EQ(d.brickAt(3, 1), -1) << "right of the drawing";
  EXPECT_EQ(d.brickAt(0, -1), -1) << "above the drawing";
}

// The cover table is made when first read; bricks laid after a read, a copy, and a new size
// after a reset must all show in the next read.
TEST(ResultDrawing, ReadsSeeEveryBrickLaidBeforeThemAndNoneFromBeforeAReset) {
  ResultDrawing d = Small();
  // Reads while the stud is still bare, so that the next read fails if addBrick leaves the table
  // as it was.
  EXPECT_EQ(d.brickAt(0, 1), -1);
  d.addBrick({0, 0, 1, 2, kSilver});
  EXPECT_EQ(d.brickAt(0, 1), 1);
  const ResultDrawing copy = d;
  d.addBrick({2, 0, 1, 1, kRed});
  EXPECT_EQ(d.brickAt(2, 0), 2);
  EXPECT_EQ(copy.brickAt(2, 0), -1) << "the copy has its own table";
  EXPECT_EQ(copy.brickAt(0, 1), 1);
  ResultDrawing moved = std::move(d);
  EXPECT_EQ(moved.brickAt(2, 0), 2);
  // Stud (0, 1) was covered before this reset and has to be bare after it; the numbering of bricks
  // also starts again at 0.
  moved.reset(4, 2, 3);
  EXPECT_EQ(moved.brickAt(0, 1), -1);
  EXPECT_EQ(moved.cleanPixel(0, 0), kUsedMarker);
  moved.addBrick({1, 2, 1, 1, kRed});
  EXPECT_EQ(moved.brickAt(1, 2), 0);
  EXPECT_EQ(moved.brickAt(1, 1), -1);
}

TEST(ResultDrawing, GridDotsEveryStepthBoundaryFromTheTopLeft) {
  ResultDrawing d;
  d.reset(3, 10, 8);
  // Steps count studs: 4 studs of 3 pixels put a line every 12 pixels. The height is 24 pixels, so
  // y = 24 is one past the last row.
  d.setGrid({true, 4, 4});
  // Vertical lines at studs 0, 4 and 8 (x = 0, 12, 24); the line for stud 8 down lies outside.
  std::vector<int> verticals;
  for (int x = 0; x < d.pixelWidth(); ++x) {
    // Black in row 2 but not in row 1 shows that the line is dotted rather than solid.
    if (d.pixel(x, 1 * 2) == kBlack && d.pixel(x, 1) != kBlack) verticals.push_back(x);
  }
  EXPECT_EQ(verticals, (std::vector<int>{0, 12, 24}));
  std::vector<int> horizontals;
  for (int y = 0; y < d.pixelHeight(); ++y) {
    if (d.pixel(2 * 1 + 1 + 2, y) == kBlack) horizontals.push_back(y);  // x = 5, odd: no vertical
  }
  EXPECT_TRUE(horizontals.empty()) << "dots fall on even pixels along the line";
  for (int y = 0; y < d.pixelHeight(); ++y) {
    // Column 4 is even and on no vertical line, so black here can only be a dot of a horizontal
    // line.
    if (d.pixel(4, y) == kBlack) horizontals.push_back(y);
  }
  EXPECT_EQ(horizontals, (std::vector<int>{0, 12}));
  EXPECT_EQ(d.cleanPixel(0, 0), kUsedMarker) << "the clean picture never shows the grid";
}

TEST(ResultDrawing, TurningTheGridOffRestoresTheDrawingExactly) {
  ResultDrawing d = Small();
  const ResultDrawing before = d;
  d.setGrid({true, 2, 3});
  // The steps stay at 2 and 3; the switch alone has to stop them from showing.
  d.setGrid({false, 2, 3});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 15; ++x) EXPECT_EQ(d.pixel(x, y), before.pixel(x, y));
}

TEST(ResultDrawing, RenderRowMatchesPixelAndMarksColumnsOutside) {
  ResultDrawing d = Small();
  d.setGrid({true, 2, 2});
  std::vector<Colour> row(20);
  // row[i] holds column i - 2, so the 20 pixels run from column -2 to 17, while the drawing has
  // columns 0 to 14.
  d.renderRow(5, -2, 20, row.data());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(row[i], d.pixel(i - 2, 5));
  EXPECT_EQ(row[0], kOutsideColour);
  EXPECT_EQ(row[19], kOutsideColour);
  d.renderRow(5, 0, 15, row.data(), false);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(row[i], d.cleanPixel(i, 5));
}

// Rows are rendered a stud at a time; every pixel must still be what pixel() says.
TEST(ResultDrawing, RenderRowAgreesWithPixelOnRandomDrawings) {
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    ResultDrawing d;
    const int studs = 1 + static_cast<int>(random() % 9);
    d.reset(5 + static_cast<int>(random() % 4), studs, 4);
    // Bricks are two studs wide and start on even studs, so they cannot overlap, and x + 1 < studs
    // keeps the last one inside. From row 1 they are at most 3 high, which just fits the 4 rows.
    for (int x = 0; x + 1 < studs; x += 2) {
      if (random() % 3) d.addBrick({x, 1, 2, 1 + static_cast<int>(random() % 3), 0x123456});
    }
    d.setGrid({random() % 2 == 0, 2 + static_cast<int>(random() % 3), 2});
    // The cast comes before the subtraction because random() is unsigned: 0 - 3 would wrap to a
    // huge number instead of giving -3.
    const std::int64_t start = static_cast<std::int64_t>(random() % 7) - 3;
    const std::int64_t count = d.pixelWidth() + 6;
    std::vector<Colour> row(static_cast<std::size_t>(count));
    for (std::int64_t y = -1; y <= d.pixelHeight(); ++y) {
      const bool withGrid = random() % 2 == 0;
      d.renderRow(y, start, count, row.data(), withGrid);
      for (std::int64_t i = 0; i < count; ++i) {
        ASSERT_EQ(row[i], withGrid ? d.pixel(start + i, y) : d.cleanPixel(start + i, y))
            << "x " << start + i << " y " << y;
      }
    }
  }
}

// The studs view lays the grid over rows of its own: only the dots change, the rest of the row
// (outside the drawing too) stays as it was.
TEST(ResultDrawing, DotGridRowChangesOnlyTheDotsOfOnGridLine) {
  // Differs from the black of the dots, so a pixel that was written without being a dot shows up.
  constexpr Colour kUnseen = 0x0A0B0C;
  std::mt19937 random(11);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    ResultDrawing d;
    d.reset(5 + static_cast<int>(random() % 4), 1 + static_cast<int>(random() % 9),
            1 + static_cast<int>(random() % 5));
    // The grid may be off and a step may be 0. The expected dots come from onGridLine, so the test
    // ties the two methods together without saying itself where the lines lie.
    d.setGrid({random() % 4 != 0, static_cast<int>(random() % 4), static_cast<int>(random() % 4)});
    const std::int64_t start = static_cast<std::int64_t>(random() % 9) - 4;
    const std::int64_t count = 1 + static_cast<std::int64_t>(random() % (d.pixelWidth() + 8));
    std::vector<Colour> row(static_cast<std::size_t>(count));
    for (std::int64_t y = -1; y <= d.pixelHeight(); ++y) {
      std::fill(row.begin(), row.end(), kUnseen);
      d.dotGridRow(y, start, count, row.data());
      for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t x = start + i;
        const bool inside = x >= 0 && x < d.pixelWidth() && y >= 0 && y < d.pixelHeight();
        ASSERT_EQ(row[i], inside && d.onGridLine(x, y) ? kBlack : kUnseen)
            << "x " << x << " y " << y;
      }
    }
  }
}

TEST(ResultDrawing, LargestDrawingIsCheapToDescribe) {
  ResultDrawing d;
  // 30 * 999 = 29970 pixels a side make about 898 million pixels, far too many to store for a
  // test. The brick on stud 998 covers pixels 29940 to 29969, so 29939 is the last background
  // pixel before it.
  d.reset(30, 999, 999);
  d.addBrick({998, 998, 1, 1, kRed});
  EXPECT_EQ(d.pixelWidth(), 29970);
  EXPECT_EQ(d.pixel(29969, 29969), kSilver);
  EXPECT_EQ(d.pixel(29968, 29968), kRed);
  EXPECT_EQ(d.pixel(29939, 29939), kUsedMarker);
}

}  // namespace
}  // namespace tilemond
