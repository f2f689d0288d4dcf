#include "core/tiling/fewest_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace tilemond {
namespace {

using std::chrono::milliseconds;

FewestBudget BudgetOf(std::int64_t cells, milliseconds clock, std::int64_t workPerCell = 10,
                      std::int64_t exactWork = 50) {
  return FewestBudget(cells, FewestLimits{workPerCell, clock, exactWork},
                      FewestBudget::Clock::now());
}

TEST(FewestBudget, OnlyALargeMosaicRunsOutOfTime) {
  // A spent clock ends a mosaic above kUntimedCells cells, never one at or below it: that one
  // ends on its work alone, so its layout depends on the input only.
  EXPECT_FALSE(BudgetOf(kUntimedCells, milliseconds(0)).outOfTime());
  EXPECT_FALSE(BudgetOf(kUntimedCells, milliseconds(0)).pastHalf());
  EXPECT_TRUE(BudgetOf(kUntimedCells + 1, milliseconds(0)).outOfTime());
  EXPECT_TRUE(BudgetOf(kUntimedCells + 1, milliseconds(0)).pastHalf());
  EXPECT_FALSE(BudgetOf(kUntimedCells + 1, milliseconds(3'600'000)).outOfTime());
}

TEST(FewestBudget, SearchWorkGrowsWithTheCellsAboveAFloor) {
  const FewestBudget small = BudgetOf(100, milliseconds(0));  // 1000 units: the floor holds
  EXPECT_FALSE(small.searchDone(99'999));
  EXPECT_TRUE(small.searchDone(100'000));
  const FewestBudget large = BudgetOf(kUntimedCells, milliseconds(0));
  EXPECT_FALSE(large.searchDone(kUntimedCells * 10 - 1));
  EXPECT_TRUE(large.searchDone(kUntimedCells * 10));
}

TEST(FewestBudget, ExactWorkIsSpentOnce) {
  FewestBudget budget = BudgetOf(100, milliseconds(0));
  EXPECT_TRUE(budget.exactLeft());
  budget.spendExact(49);
  EXPECT_FALSE(budget.exactDone());
  budget.spendExact(1);
  EXPECT_FALSE(budget.exactLeft());
  EXPECT_TRUE(budget.exactDone());
}

// The exact solver's work grows with the cells above kUntimedCells, in proportion up to
// kFullShareCells and by an eighth of that beyond; the strips' by half beyond kFullShareCells.
TEST(FewestBudget, WorkGrowsWithTheCellsOfALargeMosaic) {
  const std::int64_t w = 450'000'000;
  EXPECT_EQ(FewestExactWork(100, w), w);
  EXPECT_EQ(FewestExactWork(kUntimedCells, w), w);
  EXPECT_EQ(FewestExactWork(2 * kUntimedCells, w), 2 * w);
  EXPECT_EQ(FewestExactWork(kFullShareCells, w), kFullShareCells / kUntimedCells * w);
  EXPECT_EQ(FewestExactWork(kFullShareCells + 8 * kUntimedCells, w),
            (kFullShareCells / kUntimedCells + 1) * w);
  EXPECT_EQ(FewestSearchWork(kFullShareCells, 3000), kFullShareCells * 3000);
  EXPECT_EQ(FewestSearchWork(kFullShareCells + 10, 3000), kFullShareCells * 3000 + 15000);
}

// Above kFullShareCells cells the safety net is the large one; a cancel ends a run of any size.
TEST(FewestBudget, LargeMosaicsHaveTheLargeSafetyNetAndACancelEndsAny) {
  FewestLimits limits;
  limits.budget = milliseconds(0);
  limits.largeBudget = milliseconds(3'600'000);
  const auto now = FewestBudget::Clock::now();
  EXPECT_TRUE(FewestBudget(kFullShareCells, limits, now).outOfTime());
  EXPECT_FALSE(FewestBudget(kFullShareCells + 1, limits, now).outOfTime());
  std::atomic<bool> cancel{false};
  limits.watch.cancel = &cancel;
  const FewestBudget small(100, limits, now);
  EXPECT_FALSE(small.outOfTime());
  cancel.store(true);
  EXPECT_TRUE(small.outOfTime());
  EXPECT_TRUE(small.pastHalf());
}

}  // namespace
}  // namespace tilemond
