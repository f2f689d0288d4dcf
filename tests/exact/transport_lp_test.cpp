// The colour limits' flow against the plain LP of the same transportation problem.

#include "exact/transport_lp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/catalogue/catalogue.h"
#include "core/colour/limited_reduction.h"
#include "core/colour/transport.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

TEST(TransportLp, TheFlowReachesThePlainLpOptimumOnRandomProblems) {
  std::mt19937 random(26);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    TransportProblem problem;
    problem.sinks = 2 + round % 7;
    const int sources = 50 + 40 * round;
    std::uniform_int_distribution<int> units(1, 40);
    std::uniform_real_distribution<double> cost(0, 100);
    std::int64_t total = 0;
    for (int i = 0; i < sources; ++i) total += problem.supply.emplace_back(units(random));
    // Every sink short of an equal share but the first, which makes up the rest.
    for (int k = 0; k < problem.sinks; ++k) problem.capacity.push_back(total / problem.sinks / 2);
    problem.capacity[0] = total - (problem.sinks - 1) * problem.capacity[1];
    for (int j = 0; j < sources * problem.sinks; ++j) {
      // Whole costs on even rounds: ties everywhere.
      problem.cost.push_back(round % 2 == 0 ? std::floor(cost(random) / 10) : cost(random));
    }
    const std::optional<TransportPlan> lp = SolveTransportByLp(problem);
    ASSERT_TRUE(lp);
    const double optimum = PlanCost(problem, *lp);
    EXPECT_NEAR(PlanCost(problem, SolveTransport(problem)), optimum, 1e-7 * optimum);
  }
}

TEST(TransportLp, TheLimitedReductionOfAPictureCostsWhatTheLpSays) {
  const Catalogue cat = test::ClassicAllEnabled();
  std::mt19937 random(12);
  std::uniform_int_distribution<int> channel(0, 255);
  Picture source(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // A gradient with noise: neighbouring colours compete for the same brick colours.
      source.setPixel(x, y, MakeColour(x * 6 + channel(random) % 16, y * 8, channel(random)));
    }
  ColourLimits limits(40 * 30 / 13 + 1);
  for (const Matching matching : {Matching::kRgb, Matching::kPerceptual}) {
    std::vector<std::int32_t> sinks;
    const TransportProblem problem = LimitedProblem(cat, source, matching, limits, sinks);
    EXPECT_EQ(sinks.size(), 13u);
    const std::optional<TransportPlan> lp = SolveTransportByLp(problem);
    ASSERT_TRUE(lp);
    EXPECT_NEAR(PlanCost(problem, SolveTransport(problem)), PlanCost(problem, *lp), 1e-6);
  }
}

}  // namespace
}  // namespace tilemond
