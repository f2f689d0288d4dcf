#include "fewest.h"

#include <algorithm>
#include <cstddef>

#include "fewest_shapes.h"
#include "fewest_window.h"

namespace tilemond {

std::vector<Placement> GreedyPlacements(const TilingProblem& problem) {
  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  std::vector<std::uint8_t> used(problem.cells.size(), 0);
  std::vector<Placement> laid;
  auto at = [w](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(y) * w + x; };
  auto fits = [&](std::int32_t x0, std::int32_t y0, std::int32_t ex, std::int32_t ey,
                  std::int32_t colour) {
    if (x0 + ex > w || y0 + ey > h) return false;
    for (std::int32_t x = x0; x < x0 + ex; ++x) {
      for (std::int32_t y = y0; y < y0 + ey; ++y) {
        if (used[at(x, y)] != 0 || problem.colourAt(x, y) != colour) return false;
      }
    }
    return true;
  };
  for (std::int32_t t = problem.typeCount() - 1; t >= 0; --t) {
    const std::int32_t passes[2][3] = {{problem.columns[t], problem.rows[t], 1},
                                       {problem.rows[t], problem.columns[t], 2}};
    for (const auto& pass : passes) {
      for (std::int32_t x = 0; x < w; ++x) {
        for (std::int32_t y = 0; y < h; ++y) {
          const std::int32_t colour = problem.colourAt(x, y);
          if (colour < 0 || !problem.isAllowed(colour, t)) continue;
          if (!fits(x, y, pass[0], pass[1], colour)) continue;
          for (std::int32_t i = x; i < x + pass[0]; ++i) {
            for (std::int32_t j = y; j < y + pass[1]; ++j) used[at(i, j)] = 1;
          }
          laid.push_back({x, y, pass[0], pass[1], t, colour, pass[2]});
        }
      }
    }
  }
  return laid;
}

namespace {

// Window sides and, per side, the offsets of the window grid tried in turn. The sides exceed the
// longest classic brick (6) so a window can rearrange the bricks it holds.
struct Sweep {
  std::int32_t side;
  std::int32_t shift;
};

}  // namespace

std::vector<Placement> FewestPlacements(const TilingProblem& problem,
                                        const FewestLimits& limits) {
  const auto start = std::chrono::steady_clock::now();
  const auto shapes = ShapesOf(problem);
  LocalSearch search(problem, shapes, GreedyPlacements(problem));
  const std::int64_t cells = static_cast<std::int64_t>(problem.cells.size());
  const std::int64_t effort = std::max<std::int64_t>(cells * limits.nodesPerCell, 20000);
  auto outOfTime = [&] {
    return std::chrono::steady_clock::now() - start >= limits.budget ||
           search.nodesSpent() >= effort;
  };

  const Sweep sweeps[] = {{8, 4}, {10, 5}, {12, 4}};
  bool improved = true;
  while (improved && !outOfTime()) {
    improved = false;
    for (const Sweep& sweep : sweeps) {
      for (std::int32_t oy = 0; oy < sweep.side && !outOfTime(); oy += sweep.shift) {
        for (std::int32_t ox = 0; ox < sweep.side && !outOfTime(); ox += sweep.shift) {
          for (std::int32_t y = oy - sweep.side; y < problem.height && !outOfTime();
               y += sweep.side) {
            for (std::int32_t x = ox - sweep.side; x < problem.width; x += sweep.side) {
              if (search.improveWindow(x, y, sweep.side, sweep.side)) improved = true;
            }
          }
        }
      }
    }
  }
  return search.placements();
}

}  // namespace tilemond
