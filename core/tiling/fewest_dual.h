#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/tiling/fewest.h"
#include "core/tiling/fewest_shapes.h"

namespace tilemond {

// A placement and its share in the averaged relaxed solution of a region's dual (DualPlacements).
struct DualShare {
  Placement brick;
  double share = 0;
};

// Placements of a smaller share than this are not listed in DualLayout::likely.
inline constexpr double kLikelyShare = 0.5;

// What the Lagrangian dual of a region's set-partitioning model says about the region.
struct DualLayout {
  // A layout of every cell of the region: no two bricks overlap, each lies on the region's
  // cells in one of `shapes`.
  std::vector<Placement> bricks;
  // The largest Lagrangian value met: a lower bound on the cost of every layout of the region
  // (each brick costing 1 minus a small share of its squared area).
  double bound = 0;
  // The placements whose share in the averaged relaxed solution is kLikelyShare or more, in the
  // order of their columns (by first cell in scan order, then shape).
  std::vector<DualShare> likely;
};

// The steps of the volume algorithm the search's start gives each region it lays from its dual
// (StartPlacements) when those regions hold `cells` cells in all: 1000 steps for 256 x 256 cells
// in all, at least 1000 and at most 2000, so that the steps over all regions stay in proportion
// to their cells up to 256 x 256 cells.
std::int32_t DualSteps(std::int64_t cells);

// Lays one region (`cells`, each y * width + x, all of colour `colour`, joined side by side) from
// the Lagrangian dual of its set-partitioning model: "each cell covered once" is relaxed with a
// multiplier per cell, and `iterations` steps of the volume algorithm (a subgradient method whose
// direction is an average of the relaxed solutions) raise the Lagrangian value. The average
// approaches an optimum of the model's LP relaxation, whose placements it takes often. The
// layout lays, each where its cells are still free, the placements whose share in the average
// is above a threshold, the largest share first, then the cells left over by the contact rule
// (ContactPlacements); of a few thresholds, the layout with the fewest bricks (then the
// largest) is kept. A region of several thousand cells is laid by relax and fix too: the
// placements of a large share are fixed, the dual of the cells left is solved again with fewer
// steps, a few rounds, and each round's roundings (with the fixed placements) are weighed as well.
// `shapes` must hold a shape of one cell, so that every cell is covered. The same input always
// gives the same layout; nothing when `stop` (where given, asked every 64 steps) ends it first.
std::optional<DualLayout> DualPlacements(const TilingProblem& problem,
                                         const std::vector<Shape>& shapes, std::int32_t colour,
                                         const std::vector<std::int32_t>& cells,
                                         std::int32_t iterations,
                                         const std::function<bool()>& stop = {});

}  // namespace tilemond
