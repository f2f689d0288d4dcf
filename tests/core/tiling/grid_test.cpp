#include "core/tiling/grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tiling/counting_bound.h"
#include "core/tiling/greedy_rule.h"

namespace tilemond {
namespace {

// A 5 x 3 grid drawn row by row; '#' takes no brick.
const std::string kGrid =
    "..#.."
    "....."
    "...##";
constexpr std::int32_t kWidth = 5;
constexpr std::int32_t kHeight = 3;

bool Open(std::int32_t x, std::int32_t y) {
  return kGrid[static_cast<std::size_t>(y * kWidth + x)] == '.';
}

TEST(Grid, RectangleFitsOnlyInsideTheGridOnCellsItTakes) {
  struct Case {
    std::int32_t x0, y0, ex, ey;
    bool fits;
  } const cases[] = {
      {0, 0, 2, 3, true},    // the left columns
      {0, 1, 5, 1, true},    // the open middle row
      {1, 0, 2, 2, false},   // holds the closed cell (2, 0)
      {3, 0, 2, 2, true},    // beside it
      {3, 1, 2, 2, false},   // reaches the closed corner
      {4, 0, 2, 1, false},   // past the right edge
      {0, 2, 1, 2, false},   // past the bottom
      {-1, 0, 2, 1, false},  // before the left edge
      {0, -1, 1, 2, false},  // above the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectangleFits(c.x0, c.y0, c.ex, c.ey, kWidth, kHeight, Open), c.fits)
        << c.x0 << "," << c.y0 << " " << c.ex << "x" << c.ey;
  }
}

TEST(Grid, FloodFillVisitsEachJoinedCellOnceDepthFirstInNeighbourOrder) {
  // The open cells are all joined; (2, 0) and the closed corner are not visited.
  std::vector<std::uint8_t> claimed(kGrid.size(), 0);
  std::vector<std::int32_t> stack;
  std::vector<std::int32_t> visits;
  claimed[0] = 1;
  FloodFill(
      0, kWidth, kHeight, stack,
      [&](std::int32_t n) {
        if (claimed[static_cast<std::size_t>(n)] != 0 || kGrid[static_cast<std::size_t>(n)] != '.')
          return false;
        claimed[static_cast<std::size_t>(n)] = 1;
        return true;
      },
      [&](std::int32_t c) { visits.push_back(c); });
  // From 0 the right (1) and down (5) neighbours are claimed, the last claimed visited first.
  const std::vector<std::int32_t> expected = {0, 5, 10, 11, 12, 7, 8, 3, 4, 9, 6, 1};
  EXPECT_EQ(visits, expected);
}

TEST(Grid, GreedyPassesOfATypeAndOfASquare) {
  const GreedyPasses bar = GreedyPassesOf(1, 4);
  ASSERT_EQ(bar.count, 2u);
  EXPECT_EQ(bar.passes[0].ex, 4);
  EXPECT_EQ(bar.passes[0].ey, 1);
  EXPECT_EQ(bar.passes[0].orientation, 1);
  EXPECT_EQ(bar.passes[1].ex, 1);
  EXPECT_EQ(bar.passes[1].ey, 4);
  EXPECT_EQ(bar.passes[1].orientation, 2);
  EXPECT_EQ(GreedyPassesOf(2, 2).count, 1u);
}

TEST(CountingBound, RoundsTheExactSumUp) {
  struct Case {
    std::vector<std::int32_t> areas;
    std::int64_t bricks;
  } const cases[] = {
      {{}, 0},
      {{0, 0}, 0},                       // cells no brick covers weigh nothing
      {{4, 4, 4, 4}, 1},                 // exactly one brick's weight
      {{4, 4, 4, 4, 4}, 2},              // a little more
      {{3, 3, 3, 6, 6, 6, 6, 6, 6}, 2},  // 1 + 1: thirds and sixths that double rounding misses
      {{1, 2, 2, 8}, 3},                 // 1 + 1 + 1/8
  };
  for (const Case& c : cases) {
    CountingBound bound;
    for (const std::int32_t a : c.areas) bound.add(a);
    EXPECT_EQ(bound.bricks(), c.bricks) << c.areas.size() << " cells";
  }
}

}  // namespace
}  // namespace tilemond
