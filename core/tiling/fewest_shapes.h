#pragma once

#include <cstdint>
#include <vector>

#include "core/tiling/fewest.h"

namespace tilemond {

// A brick type as it lies on the grid: extents along x and y, its type and the orientation of
// the greedy pass that lays it that way.
struct Shape {
  std::int32_t ex = 0;
  std::int32_t ey = 0;
  std::int32_t type = 0;
  std::int32_t orientation = 1;
  std::int32_t area() const { return ex * ey; }
};

// ShapesOf(problem)[c]: the shapes colour c may be laid in, largest area first; of two allowed
// types with the same extents only the one greedy lays first (the higher index) is kept, and a
// square type appears once, with orientation 1.
std::vector<std::vector<Shape>> ShapesOf(const TilingProblem& problem);

// For every cell, the area of the largest shape of the cell's colour that fits on cells of that
// colour only and covers the cell (0 where none does); cell i = y * width + x.
std::vector<std::int32_t> LargestCoveringArea(const TilingProblem& problem,
                                              const std::vector<std::vector<Shape>>& shapes);

}  // namespace tilemond
