#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tilemond {

// The classic greedy rule, which the windows' layout and the fewest-bricks start both follow:
// brick types from the largest index down, each type in its passes (GreedyPassesOf), each pass
// in scan order (x outer, y inner), every placement laid where all its cells are free and of
// its origin's colour.

// One pass: the extents along x and y of every placement it tries, and the orientation the
// model gives its bricks (1: Columns along x, 2: turned).
struct GreedyPass {
  std::int32_t ex = 0;
  std::int32_t ey = 0;
  std::int32_t orientation = 1;
};

struct GreedyPasses {
  std::array<GreedyPass, 2> passes;
  std::size_t count = 0;
  const GreedyPass* begin() const { return passes.data(); }
  const GreedyPass* end() const { return passes.data() + count; }
};

// The passes of a type of `rows` x `columns`: Columns along x, then turned. A square type has
// the first alone: its turned pass would retry the placements of the first, each laid one now
// with its origin covered and each failed one failing still, and lay nothing.
inline GreedyPasses GreedyPassesOf(std::int32_t rows, std::int32_t columns) {
  return {{GreedyPass{columns, rows, 1}, GreedyPass{rows, columns, 2}},
          rows == columns ? std::size_t{1} : std::size_t{2}};
}

}  // namespace tilemond
