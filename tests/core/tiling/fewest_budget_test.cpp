#include "core/tiling/fewest_budget.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tilemond
