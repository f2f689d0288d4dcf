#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tilemond {

// A piece of a layout as a 0/1 set-partitioning model: one row per cell, one column per
// placement that could lie there. A solution chooses columns so that every row with must != 0 is
// covered exactly once and every other row at most once, at the least sum of costs.
struct CoverProblem {
  std::int32_t rows = 0;
  std::vector<std::uint8_t> must;   // per row
  std::vector<std::int32_t> start;  // column k covers index[start[k] .. start[k + 1])
  std::vector<std::int32_t> index;  // row numbers
  std::vector<double> cost;         // per column
  // Asks for a least solution only: a solver that cannot prove its answer least gives none.
  bool leastOnly = false;

  std::int32_t columns() const { return static_cast<std::int32_t>(cost.size()); }
};

// A solver for CoverProblem: the chosen columns of a solution, a least-cost one as far as the
// solver can tell, or nothing when it stops on its own limits without one. It must be
// deterministic (same problem, same answer: an answer is remembered and given again to the same
// model) and may be called from several threads at once. The fewest-bricks layout takes one
// from the caller, so that the core needs no solver library of its own.
using CoverSolver = std::function<std::optional<std::vector<std::int32_t>>(const CoverProblem&)>;

}  // namespace tilemond
