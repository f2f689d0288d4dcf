// The watch of the fewest-bricks search (progress and cancel) and the search's independence of
// the clock and of the load, with the exact solver the windows use.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "core/base/alongside.h"
#include "core/tiling/fewest.h"
#include "exact/cover_lp.h"
#include "tests/core/tiling/fewest_fixture.h"

namespace tilemond {
namespace {

std::vector<Placement> Sorted(std::vector<Placement> bricks) {
  std::sort(bricks.begin(), bricks.end(), [](const Placement& a, const Placement& b) {
    return std::tie(a.x0, a.y0) < std::tie(b.x0, b.y0);
  });
  return bricks;
}

// What a watch heard: every report, in order.
struct Heard {
  std::vector<FewestProgress> reports;
};

// A watch that hears every ask of the clock and cancels the run after `reports` reports.
FewestLimits CancelAfter(Heard& heard, std::atomic<bool>& cancel, std::size_t reports) {
  FewestLimits limits;
  limits.watch.every = std::chrono::milliseconds(0);
  limits.watch.cancel = &cancel;
  limits.watch.report = [&heard, &cancel, reports](const FewestProgress& now) {
    heard.reports.push_back(now);
    if (heard.reports.size() >= reports) cancel.store(true);
  };
  return limits;
}

// Cancel at any point (before the start is laid, in the greedy views, the strips, the whole
// regions and the windows) returns a layout that keeps every rule, covers every cell greedy
// covers and has no more bricks than greedy; cancelled before anything, it is greedy itself. The
// share reported never falls, and the last report is the end with the bricks returned. A watch
// that never cancels changes nothing.
TEST(FewestWatch, CancelAnywhereKeepsEveryRuleAndNeverLosesToGreedy) {
  std::mt19937 random(23);
  const TilingProblem p = RandomProblem(random, 72, 60, 4, true);
  const auto greedy = GreedyPlacements(p);
  const std::set<std::int32_t> greedyCovers = CheckRules(p, greedy);
  const auto whole = FewestPlacements(p, {}, SolveCoverDiving);
  ASSERT_LT(whole.size(), greedy.size());
  bool partly = false;
  for (const std::size_t reports : {0, 1, 3, 30, 300, 3000, 30000, 100000000}) {
    Heard heard;
    std::atomic<bool> cancel{reports == 0};
    const auto laid = FewestPlacements(p, CancelAfter(heard, cancel, reports), SolveCoverDiving);
    const std::set<std::int32_t> covers = CheckRules(p, laid);
    EXPECT_TRUE(
        std::includes(covers.begin(), covers.end(), greedyCovers.begin(), greedyCovers.end()))
        << reports << " reports: a cell greedy covers is left open";
    EXPECT_LE(laid.size(), greedy.size()) << reports << " reports";
    if (reports == 0) {
      EXPECT_EQ(Sorted(laid), Sorted(greedy));
    }
    if (!cancel.load()) {
      EXPECT_EQ(laid, whole) << "a watch that does not cancel changed the layout";
    }
    partly = partly || (laid.size() < greedy.size() && laid.size() > whole.size());

    ASSERT_FALSE(heard.reports.empty()) << reports << " reports";
    for (std::size_t k = 1; k < heard.reports.size(); ++k) {
      EXPECT_GE(heard.reports[k].done, heard.reports[k - 1].done) << reports << " reports";
    }
    EXPECT_EQ(heard.reports.back().done, 1.0) << reports << " reports";
    EXPECT_EQ(heard.reports.back().bricks, static_cast<std::int64_t>(laid.size()));
  }
  EXPECT_TRUE(partly) << "no cancel ended the search between its start and its end";
}

// Above kUntimedCells cells the work budget, not the clock, decides: the same layout with the
// safety net far off, and with two runs on the same picture at once (each with its two threads)
// under load.
TEST(FewestWatch, SameLayoutWhateverTheClockAndTheLoad) {
  std::mt19937 random(41);
  const TilingProblem p = RandomProblem(random, 132, 128, 4, true);
  ASSERT_GT(static_cast<std::int64_t>(p.cells.size()), kUntimedCells);
  const auto laid = FewestPlacements(p, {}, SolveCoverDiving);
  FewestLimits patient;
  patient.budget = std::chrono::hours(10);
  EXPECT_EQ(FewestPlacements(p, patient, SolveCoverDiving), laid);
  std::vector<Placement> here;
  std::vector<Placement> there;
  RunAlongside([&] { here = FewestPlacements(p, {}, SolveCoverDiving); },
               [&] { there = FewestPlacements(p, {}, SolveCoverDiving); });
  EXPECT_EQ(here, laid);
  EXPECT_EQ(there, laid);
  // The safety net does act: spent before the start, it leaves greedy.
  FewestLimits hasty;
  hasty.budget = std::chrono::milliseconds(0);
  EXPECT_EQ(Sorted(FewestPlacements(p, hasty, SolveCoverDiving)), Sorted(GreedyPlacements(p)));
}

}  // namespace
}  // namespace tilemond
