#include "core/tiling/fewest_dual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "core/tiling/fewest.h"
#include "core/tiling/fewest_shapes.h"
#include "core/tiling/fewest_start.h"
#include "fewest_fixture.h"

namespace tilemond {
namespace {

// The cells of each region of the problem, each listed in scan order.
std::vector<std::vector<std::int32_t>> RegionCells(const TilingProblem& p) {
  std::int32_t count = 0;
  const std::vector<std::int32_t> label = RegionsOf(p, count);
  std::vector<std::vector<std::int32_t>> cells(static_cast<std::size_t>(count));
  for (std::size_t c = 0; c < label.size(); ++c) {
    if (label[c] >= 0) cells[static_cast<std::size_t>(label[c])].push_back(std::int32_t(c));
  }
  return cells;
}

// The dual's layout of every region of random pictures keeps every rule, covers exactly the
// region's cells, lays the same bricks every time, and its bound lies below the brick count of
// every layout: below its own and, in a small region, below the least one.
TEST(FewestDual, LaysEachRegionWholeUnderTheRulesAboveItsBound) {
  std::mt19937 random(41);
  for (int round = 0; round < 30; ++round) {
    const bool small = round % 3 == 0;
    const TilingProblem p = small ? RandomProblem(random, 4, 3, 1, true)
                                  : RandomProblem(random, 8 + round, 30 - round / 2, 2, true);
    const auto shapes = ShapesOf(p);
    for (const auto& region : RegionCells(p)) {
      const std::int32_t colour = p.cells[static_cast<std::size_t>(region.front())];
      const auto laid =
          DualPlacements(p, shapes[static_cast<std::size_t>(colour)], colour, region, 200);
      ASSERT_TRUE(laid.has_value());
      const std::set<std::int32_t> covers = CheckRules(p, laid->bricks);
      EXPECT_EQ(covers, std::set<std::int32_t>(region.begin(), region.end())) << "round " << round;
      EXPECT_LE(laid->bound, static_cast<double>(laid->bricks.size()) + 1e-9) << "round " << round;
      const auto again =
          DualPlacements(p, shapes[static_cast<std::size_t>(colour)], colour, region, 200);
      EXPECT_EQ(again->bricks, laid->bricks) << "round " << round << ": not deterministic";
    }
    if (small && RegionCells(p).size() == 1) {
      std::vector<std::uint8_t> used(p.cells.size(), 0);
      const auto region = RegionCells(p).front();
      const auto laid = DualPlacements(p, shapes[0], 0, region, 200);
      EXPECT_LE(laid->bound, BruteForceOptimum(p, used, 0) + 1e-9) << "round " << round;
    }
  }
  const TilingProblem p = ClassicTypes(8, 8, 1);
  std::vector<std::int32_t> all(p.cells.size());
  for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<std::int32_t>(c);
  EXPECT_FALSE(DualPlacements(p, ShapesOf(p)[0], 0, all, 100, [] { return true; }).has_value());
}

// Where the LP's optimum is integral, the dual's layout finds it: a region 12 wide and 8 high is
// four 4x6 plates and nothing else, and a ragged region where every classic view lays 13 bricks
// takes 12.
TEST(FewestDual, FindsTheLeastLayoutWhereTheLpIsIntegral) {
  const TilingProblem open = ClassicTypes(12, 8, 1);
  std::vector<std::int32_t> all(open.cells.size());
  for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<std::int32_t>(c);
  const auto plates = DualPlacements(open, ShapesOf(open)[0], 0, all, 300);
  ASSERT_TRUE(plates.has_value());
  EXPECT_EQ(plates->bricks.size(), 4u);

  const TilingProblem ragged = RaggedRegion();
  const auto region = RegionCells(ragged).front();
  const auto laid = DualPlacements(ragged, ShapesOf(ragged)[0], 0, region, 300);
  ASSERT_TRUE(laid.has_value());
  CheckRules(ragged, laid->bricks);
  EXPECT_EQ(laid->bricks.size(), 12u);
}

// A region of several thousand cells is laid by relax and fix (the likely placements fixed,
// the dual of the cells left solved again): the layout still keeps every rule and covers exactly
// the region, lays the same bricks every time, and the likely placements lie on the region with
// a share of at least a half and at most one.
TEST(FewestDual, RelaxAndFixOnALargeRegionKeepsEveryRule) {
  std::mt19937 random(47);
  TilingProblem p = ClassicTypes(110, 70, 1);
  for (int hole = 0; hole < 40; ++hole) {
    const auto cx = static_cast<std::int32_t>(random() % 110);
    const auto cy = static_cast<std::int32_t>(random() % 70);
    const auto r = static_cast<std::int32_t>(1 + random() % 4);
    for (std::int32_t y = std::max(0, cy - r); y < std::min(70, cy + r); ++y) {
      for (std::int32_t x = std::max(0, cx - r); x < std::min(110, cx + r); ++x) {
        p.cells[static_cast<std::size_t>(y) * 110 + x] = -1;
      }
    }
  }
  const auto regions = RegionCells(p);
  const auto ground =
      *std::max_element(regions.begin(), regions.end(),
                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
  ASSERT_GT(ground.size(), 6000u);
  const auto laid = DualPlacements(p, ShapesOf(p)[0], 0, ground, 200);
  ASSERT_TRUE(laid.has_value());
  const std::set<std::int32_t> groundCells(ground.begin(), ground.end());
  EXPECT_EQ(CheckRules(p, laid->bricks), groundCells);
  EXPECT_LE(laid->bound, static_cast<double>(laid->bricks.size()) + 1e-9);
  EXPECT_EQ(DualPlacements(p, ShapesOf(p)[0], 0, ground, 200)->bricks, laid->bricks);
  ASSERT_FALSE(laid->likely.empty());
  for (const DualShare& d : laid->likely) {
    EXPECT_GE(d.share, kLikelyShare);
    EXPECT_LE(d.share, 1 + 1e-9);
    for (std::int32_t y = d.brick.y0; y < d.brick.y0 + d.brick.ey; ++y) {
      for (std::int32_t x = d.brick.x0; x < d.brick.x0 + d.brick.ex; ++x) {
        EXPECT_TRUE(groundCells.contains(y * p.width + x));
      }
    }
  }
}

// On a mosaic above kUntimedCells cells the start lays a large region with at most 2 % more
// bricks than the region's dual lays it, and still keeps every rule, covers every cell greedy
// covers, never lays more bricks than greedy and lays the same bricks every time.
TEST(FewestDual, StartOfALargeMosaicKeepsEveryRule) {
  std::mt19937 random(43);
  TilingProblem p = ClassicTypes(136, 124, 3);
  ASSERT_GT(static_cast<std::int64_t>(p.cells.size()), kUntimedCells);
  // Blobs of two other colours and holes on a ground of colour 0, so that the ground is one
  // region of a few thousand cells with a ragged outline.
  for (int blob = 0; blob < 160; ++blob) {
    const auto cx = static_cast<std::int32_t>(random() % 136);
    const auto cy = static_cast<std::int32_t>(random() % 124);
    const auto r = static_cast<std::int32_t>(1 + random() % 7);
    const std::int32_t colour = static_cast<std::int32_t>(random() % 3) - 1;
    for (std::int32_t y = std::max(0, cy - r); y < std::min(124, cy + r); ++y) {
      for (std::int32_t x = std::max(0, cx - r); x < std::min(136, cx + r); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
          p.cells[static_cast<std::size_t>(y) * 136 + x] = colour == 0 ? 2 : colour;
        }
      }
    }
  }
  const auto greedy = GreedyPlacements(p);
  const auto start = StartPlacements(p, ShapesOf(p));
  const std::set<std::int32_t> greedyCovers = CheckRules(p, greedy);
  const std::set<std::int32_t> startCovers = CheckRules(p, start);
  EXPECT_LT(start.size(), greedy.size());
  EXPECT_TRUE(std::includes(startCovers.begin(), startCovers.end(), greedyCovers.begin(),
                            greedyCovers.end()));
  EXPECT_EQ(StartPlacements(p, ShapesOf(p)), start);

  auto regions = RegionCells(p);
  const auto ground =
      *std::max_element(regions.begin(), regions.end(),
                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
  ASSERT_GT(ground.size(), 900u);
  std::int64_t laidFromDuals = 0;
  for (const auto& r : regions) {
    if (r.size() > 900 && r.size() <= 24000) laidFromDuals += static_cast<std::int64_t>(r.size());
  }
  const auto dual = DualPlacements(p, ShapesOf(p)[0], 0, ground, DualSteps(laidFromDuals));
  const std::set<std::int32_t> groundCells(ground.begin(), ground.end());
  const auto inGround = std::count_if(start.begin(), start.end(), [&](const Placement& b) {
    return groundCells.contains(b.y0 * p.width + b.x0);
  });
  // The start takes the dual's layout where it saves 2 % of the view's bricks.
  EXPECT_LE(static_cast<std::size_t>(inGround) * 98, dual->bricks.size() * 100);
}

}  // namespace
}  // namespace tilemond
