#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/tiling/fewest_cover.h"

namespace tilemond {

// Solves the LP relaxation of `problem` (every column between 0 and 1, every must row = 1, every
// other row at most 1) with COIN-OR Clp's dual simplex. Where the LP optimum is integral, it is
// the optimum of the 0/1 problem too, and its columns are returned; where it is fractional or
// the LP fails, needs more than kIterationsPerRow iterations per row or the model's arrays do not
// fit together, nothing is. Set partitioning of bricks is
// nearly always integral, so this is an exact solver that now and then declines. Deterministic;
// models solved on different threads share nothing.
std::optional<std::vector<std::int32_t>> SolveCoverByLp(const CoverProblem& problem);

// The dual simplex iterations per row of the model that SolveCoverByLp and SolveCoverDiving
// take at most, the LP and the dive together; a model that needs more is declined. On the
// models of photos the LP takes about one iteration per row and hardly ever three; on those
// of gradients and sparse catalogues it may take ten.
inline constexpr int kIterationsPerRow = 3;

// SolveCoverByLp with `iterationsPerRow` in place of kIterationsPerRow.
std::optional<std::vector<std::int32_t>> SolveCoverWithin(const CoverProblem& problem,
                                                          int iterationsPerRow);

// The rounds of SolveCoverDiving's dive.
inline constexpr int kDiveRounds = 5;

// SolveCoverByLp, and where the LP optimum is fractional, a dive: the fractional columns of the
// largest values, no two on one row, are fixed at 1 and the LP is solved again from the basis it
// ended in, up to kDiveRounds times, until its optimum is integral. That answer is a solution of
// the model, but not always a least one (the fixed columns may not belong to any); nothing when
// the rounds end first or the fixed columns leave a must row uncoverable. Deterministic, like
// SolveCoverByLp. The fewest-bricks layout keeps an answer only where it ranks better than the
// bricks it would replace. A model that asks for a least solution only (leastOnly) gets no dive:
// SolveCoverByLp.
std::optional<std::vector<std::int32_t>> SolveCoverDiving(const CoverProblem& problem);

}  // namespace tilemond
