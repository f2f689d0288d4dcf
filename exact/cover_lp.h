#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/fewest_cover.h"

namespace tilemond {

// Solves the LP relaxation of `problem` (every column between 0 and 1, every must row = 1, every
// other row at most 1) with COIN-OR Clp's dual simplex. Where the LP optimum is integral, it is
// the optimum of the 0/1 problem too, and its columns are returned; where it is fractional or
// the LP fails or the model's arrays do not fit together, nothing is. Set partitioning of bricks is
// nearly always integral, so this is an exact solver that now and then declines. Deterministic;
// models solved on different threads share nothing.
std::optional<std::vector<std::int32_t>> SolveCoverByLp(const CoverProblem& problem);

}  // namespace tilemond
