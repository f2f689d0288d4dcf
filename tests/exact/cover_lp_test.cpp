#include "exact/cover_lp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/tiling/fewest.h"
#include "core/tiling/fewest_shapes.h"
#include "tests/core/tiling/fewest_fixture.h"

namespace tilemond {
namespace {

// The whole picture as one model: a row per coloured cell (all must be covered), a column per
// shape lying on cells of one colour, each brick costing 1.
CoverProblem WholePicture(const TilingProblem& p) {
  const auto shapes = ShapesOf(p);
  CoverProblem model;
  std::vector<std::int32_t> row(p.cells.size(), -1);
  for (std::size_t i = 0; i < p.cells.size(); ++i) {
    if (p.cells[i] >= 0) row[i] = model.rows++;
  }
  model.must.assign(static_cast<std::size_t>(model.rows), 1);
  model.start.push_back(0);
  for (std::int32_t y0 = 0; y0 < p.height; ++y0) {
    for (std::int32_t x0 = 0; x0 < p.width; ++x0) {
      const std::int32_t colour = p.colourAt(x0, y0);
      if (colour < 0) continue;
      for (const Shape& s : shapes[static_cast<std::size_t>(colour)]) {
        if (x0 + s.ex > p.width || y0 + s.ey > p.height) continue;
        bool fits = true;
        for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
          for (std::int32_t x = x0; x < x0 + s.ex; ++x) fits = fits && p.colourAt(x, y) == colour;
        }
        if (!fits) continue;
        for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
          for (std::int32_t x = x0; x < x0 + s.ex; ++x) {
            model.index.push_back(row[static_cast<std::size_t>(y) * p.width + x]);
          }
        }
        model.start.push_back(static_cast<std::int32_t>(model.index.size()));
        model.cost.push_back(1.0);
      }
    }
  }
  return model;
}

// Checks `chosen` against the model: every must row covered once, no row twice. Returns the
// cost of the solution.
double CostOf(const CoverProblem& model, const std::vector<std::int32_t>& chosen) {
  std::vector<int> covered(static_cast<std::size_t>(model.rows), 0);
  double cost = 0;
  for (const std::int32_t k : chosen) {
    EXPECT_TRUE(k >= 0 && k < model.columns());
    for (std::int32_t e = model.start[static_cast<std::size_t>(k)];
         e < model.start[static_cast<std::size_t>(k) + 1]; ++e) {
      ++covered[static_cast<std::size_t>(model.index[static_cast<std::size_t>(e)])];
    }
    cost += model.cost[static_cast<std::size_t>(k)];
  }
  for (std::size_t r = 0; r < covered.size(); ++r) {
    EXPECT_LE(covered[r], 1) << "row " << r;
    if (model.must[r] != 0) {
      EXPECT_EQ(covered[r], 1) << "row " << r;
    }
  }
  return cost;
}

// A small picture's whole model and its least number of bricks, found by trying every layout.
struct SmallPicture {
  int round = 0;
  CoverProblem model;
  int optimum = 0;
};

// 300 small pictures: up to 12 cells, up to three colours, random matrices with the 1x1.
std::vector<SmallPicture> SmallPictures() {
  std::mt19937 random(23);
  const std::pair<int, int> sizes[] = {{3, 4}, {4, 3}, {2, 6}, {6, 2}, {1, 12}, {12, 1}, {3, 3}};
  std::vector<SmallPicture> cases;
  for (int round = 0; round < 300; ++round) {
    const auto [w, h] = sizes[round % std::size(sizes)];
    const TilingProblem p = RandomProblem(random, w, h, 1 + round % 3, true);
    std::vector<std::uint8_t> used(p.cells.size(), 0);
    const int optimum = BruteForceOptimum(p, used, 0);
    cases.push_back({round, WholePicture(p), optimum});
  }
  return cases;
}

// Every small picture (up to 12 cells, up to three colours, random matrices with the 1x1): an
// answer is the optimum that trying every layout finds, and the LP answers nearly always.
TEST(CoverLp, FindsTheOptimumOfEverySmallPicture) {
  int answered = 0;
  const auto cases = SmallPictures();
  for (const SmallPicture& c : cases) {
    const auto chosen = SolveCoverByLp(c.model);
    if (!chosen) continue;
    ++answered;
    EXPECT_EQ(CostOf(c.model, *chosen), c.optimum) << "round " << c.round;
  }
  EXPECT_GE(answered, static_cast<int>(cases.size()) * 9 / 10);
}

// The dual simplex stops after its iterations per row, so that a model costs the solver time in
// proportion to its size on any picture: a whole picture needs more than a few iterations in all,
// and given fewer than that the LP declines what it otherwise answers; given its due it answers
// as SolveCoverByLp does.
TEST(CoverLp, DeclinesAModelThatNeedsMoreThanItsIterations) {
  // The first of the random pictures whose LP is integral.
  std::mt19937 random(5);
  CoverProblem model;
  std::optional<std::vector<std::int32_t>> answer;
  for (int round = 0; round < 20 && !answer; ++round) {
    model = WholePicture(RandomProblem(random, 24, 20, 2, true));
    answer = SolveCoverWithin(model, 1000);
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(SolveCoverByLp(model), answer);
  EXPECT_EQ(SolveCoverWithin(model, kIterationsPerRow), answer);
  EXPECT_FALSE(SolveCoverWithin(model, 0).has_value());
}

TEST(CoverLp, CoversRowsThatMayStayOpenAtMostOnce) {
  // Rows 0 and 2 must be covered, row 1 may be. The two long columns together would be cheapest
  // but share row 1, so the best is one long and one short column.
  CoverProblem model;
  model.rows = 3;
  model.must = {1, 0, 1};
  model.start = {0, 2, 4, 5, 6};
  model.index = {0, 1, 1, 2, 0, 2};
  model.cost = {0.9, 0.9, 1.0, 1.0};
  const auto chosen = SolveCoverByLp(model);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_DOUBLE_EQ(CostOf(model, *chosen), 1.9);
}

TEST(CoverLp, DeclinesFractionalOptimaAndMalformedModels) {
  // Three rows, each pair of them a column: the LP takes every column at one half; no 0/1
  // solution exists at all.
  CoverProblem triangle;
  triangle.rows = 3;
  triangle.must = {1, 1, 1};
  triangle.start = {0, 2, 4, 6};
  triangle.index = {0, 1, 1, 2, 0, 2};
  triangle.cost = {1, 1, 1};
  EXPECT_FALSE(SolveCoverByLp(triangle).has_value());

  CoverProblem cut = triangle;
  cut.start.pop_back();  // one column fewer than the costs say
  EXPECT_FALSE(SolveCoverByLp(cut).has_value());
  CoverProblem outside = triangle;
  outside.index[0] = 3;  // a row the model does not have
  EXPECT_FALSE(SolveCoverByLp(outside).has_value());
  EXPECT_FALSE(SolveCoverByLp(CoverProblem{}).has_value());
}

// Pictures of two colours, every type allowed, where the strips alone stop above the least
// layout (the LP of the whole picture, integral here, proves it): the windows reach it, keep
// every rule, cover every cell and give the same layout every time.
TEST(FewestWithLp, ReachesTheOptimumWhereTheStripsStopShort) {
  std::mt19937 random(5);
  int shortOfIt = 0;
  for (int round = 0; round < 40; ++round) {
    TilingProblem p = RandomProblem(random, 14 + round % 7, 12 + round % 5, 2, true);
    std::fill(p.allowed.begin(), p.allowed.end(), 1);
    for (auto& cell : p.cells) cell = std::max(cell, 0);
    const auto whole = SolveCoverByLp(WholePicture(p));
    if (!whole) continue;
    const auto strips = FewestPlacements(p);
    const auto windows = FewestPlacements(p, {}, SolveCoverByLp);
    if (strips.size() > whole->size()) ++shortOfIt;
    EXPECT_EQ(windows.size(), whole->size()) << "round " << round;
    EXPECT_EQ(CheckRules(p, windows).size(), p.cells.size()) << "round " << round;
    EXPECT_EQ(FewestPlacements(p, {}, SolveCoverByLp), windows) << "round " << round;
  }
  EXPECT_GE(shortOfIt, 5);
}

// A region of 865 cells from a photo (kodim12 at 96 x 64 studs), the cells around it open: its
// least layout (80 bricks, the LP of the whole picture is integral) needs bricks of three cells
// inside it, which windows offer near a piece's edge only (they stop at 84). Solved whole, it
// is laid at its least.
TEST(FewestWithLp, LaysARegionWiderThanTheWindowsAtItsLeast) {
  // One row of the picture to a line.
  // clang-format off
  const char* const rows[] = {
      "#######..........#....................",
      "#########################.............",
      "##########################............",
      "#############################.........",
      "############################..........",
      ".###########################..........",
      ".############################.........",
      ".###############################.###..",
      "..#################################...",
      "..##############################.##...",
      "..#################################...",
      "..###############################.####",
      "..#################################...",
      "..#################################...",
      "....############################..#...",
      "....###########################.......",
      "....############################......",
      "..###############################.....",
      "...##########################.#.#.....",
      "...##########################.........",
      "...##########################.........",
      "...########################.#.........",
      "..############################........",
      "..#########################.###.......",
      "...#########################..........",
      "...##########################.........",
      ".......###############.####...........",
      ".......####################...........",
      "........##################............",
      "........############.#####............",
      ".........#..############..............",
      ".......##########..#####..............",
      "........#######...######..............",
      "........#####...######................",
      ".........##....####...................",
      "..............##......................",
  };
  // clang-format on
  const auto height = static_cast<std::int32_t>(std::size(rows));
  const auto width = static_cast<std::int32_t>(std::string_view(rows[0]).size());
  TilingProblem p = ClassicTypes(width, height, 1);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      p.cells[static_cast<std::size_t>(y) * width + x] = rows[y][x] == '#' ? 0 : -1;
    }
  }
  const auto whole = SolveCoverByLp(WholePicture(p));
  ASSERT_TRUE(whole.has_value());
  // Once the region is laid at its least, no window asks about it.
  std::atomic<int> regions{0};
  std::atomic<int> windows{0};
  const CoverSolver counting = [&](const CoverProblem& m) {
    ++(m.leastOnly ? regions : windows);
    return SolveCoverDiving(m);
  };
  const auto laid = FewestPlacements(p, {}, counting);
  EXPECT_EQ(laid.size(), whole->size());
  EXPECT_EQ(CheckRules(p, laid).size(), 865U);
  EXPECT_EQ(regions.load(), 1);
  EXPECT_EQ(windows.load(), 0);
  EXPECT_EQ(FewestPlacements(p, {}, SolveCoverDiving), laid);
}

// No exact work at all: the windows are never asked, and the strips' layout stays.
TEST(FewestWithLp, NoExactWorkLeavesTheStripsLayout) {
  std::mt19937 random(5);
  const TilingProblem p = RandomProblem(random, 20, 16, 2, true);
  FewestLimits none;
  none.exactWork = 0;
  EXPECT_EQ(FewestPlacements(p, none, SolveCoverByLp), FewestPlacements(p));
}

// Three rows, each pair of them a column, and each row alone a column: the LP takes the pairs at
// one half each (1.5); the least 0/1 solution is a pair and a single (2).
CoverProblem TriangleWithSingles() {
  CoverProblem model;
  model.rows = 3;
  model.must = {1, 1, 1};
  model.start = {0, 2, 4, 6, 7, 8, 9};
  model.index = {0, 1, 1, 2, 0, 2, 0, 1, 2};
  model.cost = {1, 1, 1, 1, 1, 1};
  return model;
}

// Where the LP optimum is fractional the dive fixes columns at 1 until it is integral; where
// those columns leave a must row that nothing else can cover, it declines as the LP does, and
// so it does for a model that asks for a least solution only.
TEST(CoverDive, AnswersWhereTheLpIsFractionalAndDeclinesWhereNothingFits) {
  const CoverProblem singles = TriangleWithSingles();
  EXPECT_FALSE(SolveCoverByLp(singles).has_value());
  const auto dived = SolveCoverDiving(singles);
  ASSERT_TRUE(dived.has_value());
  EXPECT_DOUBLE_EQ(CostOf(singles, *dived), 2.0);
  // A model that asks for a least solution only gets no dive.
  CoverProblem leastOnly = singles;
  leastOnly.leastOnly = true;
  EXPECT_FALSE(SolveCoverDiving(leastOnly).has_value());

  CoverProblem triangle = singles;
  triangle.start.resize(4);
  triangle.index.resize(6);
  triangle.cost.resize(3);
  EXPECT_FALSE(SolveCoverDiving(triangle).has_value());
  triangle.index[0] = 3;  // a row the model does not have
  EXPECT_FALSE(SolveCoverDiving(triangle).has_value());
}

// Every small picture: the dive answers wherever the LP does, with the same least cost, and
// answers some the LP declines; every answer is a solution of its model, never below the
// optimum that trying every layout finds.
TEST(CoverDive, AnswersSmallPicturesWithSolutionsOfTheirModels) {
  int onlyDived = 0;
  for (const SmallPicture& c : SmallPictures()) {
    const auto lp = SolveCoverByLp(c.model);
    const auto dived = SolveCoverDiving(c.model);
    if (lp) {
      ASSERT_TRUE(dived.has_value()) << "round " << c.round;
      EXPECT_EQ(CostOf(c.model, *dived), c.optimum) << "round " << c.round;
    } else if (dived) {
      ++onlyDived;
      EXPECT_GE(CostOf(c.model, *dived), c.optimum) << "round " << c.round;
    }
  }
  EXPECT_GT(onlyDived, 0);
}

// The windows ask the solver about each model once: a piece whose model was answered before
// (the same piece again after its surroundings changed, or a piece of the same shape and bricks
// elsewhere) is answered from memory. The layout is the same every time and keeps every rule.
TEST(FewestWithLp, AsksTheSolverEachModelOnce) {
  std::mt19937 random(11);
  for (int round = 0; round < 3; ++round) {
    TilingProblem p = RandomProblem(random, 36 + 8 * round, 28, 2, true);
    std::fill(p.allowed.begin(), p.allowed.end(), 1);
    for (auto& cell : p.cells) cell = std::max(cell, 0);
    std::mutex seenMutex;
    std::set<std::tuple<std::vector<std::uint8_t>, std::vector<std::int32_t>,
                        std::vector<std::int32_t>, std::vector<double>>>
        seen;
    int twice = 0;
    const CoverSolver recording = [&](const CoverProblem& m) {
      {
        const std::lock_guard<std::mutex> lock(seenMutex);
        if (!seen.emplace(m.must, m.start, m.index, m.cost).second) ++twice;
      }
      return SolveCoverDiving(m);
    };
    const auto laid = FewestPlacements(p, {}, recording);
    EXPECT_EQ(twice, 0) << "round " << round;
    EXPECT_GT(seen.size(), 1U) << "round " << round;
    EXPECT_EQ(CheckRules(p, laid).size(), p.cells.size()) << "round " << round;
    if (round == 0) {
      EXPECT_EQ(FewestPlacements(p, {}, SolveCoverDiving), laid);
    }
  }
}

// A mosaic above kUntimedCells cells whose ground is one region of several thousand cells laid
// from its dual by relax and fix, and whose bricks the dual does not hold are taken up and laid
// anew after the search: the layout keeps every rule, covers every cell greedy covers, has fewer
// bricks than greedy and is the same every time.
TEST(CoverLp, LargeMosaicWithAGiantRegionKeepsEveryRule) {
  std::mt19937 random(53);
  TilingProblem p = ClassicTypes(140, 120, 2);
  ASSERT_GT(static_cast<std::int64_t>(p.cells.size()), kUntimedCells);
  for (int blob = 0; blob < 90; ++blob) {
    const auto cx = static_cast<std::int32_t>(random() % 140);
    const auto cy = static_cast<std::int32_t>(random() % 120);
    const auto r = static_cast<std::int32_t>(1 + random() % 6);
    const std::int32_t colour = static_cast<std::int32_t>(random() % 2) == 0 ? -1 : 1;
    for (std::int32_t y = std::max(0, cy - r); y < std::min(120, cy + r); ++y) {
      for (std::int32_t x = std::max(0, cx - r); x < std::min(140, cx + r); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
          p.cells[static_cast<std::size_t>(y) * 140 + x] = colour;
        }
      }
    }
  }
  const auto greedy = GreedyPlacements(p);
  const std::set<std::int32_t> greedyCovers = CheckRules(p, greedy);
  const auto laid = FewestPlacements(p, {}, SolveCoverDiving);
  const std::set<std::int32_t> covers = CheckRules(p, laid);
  EXPECT_TRUE(
      std::includes(covers.begin(), covers.end(), greedyCovers.begin(), greedyCovers.end()));
  EXPECT_LT(laid.size(), greedy.size());
  EXPECT_EQ(FewestPlacements(p, {}, SolveCoverDiving), laid);
}

}  // namespace
}  // namespace tilemond
