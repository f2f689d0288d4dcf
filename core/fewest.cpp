#include "fewest.h"

#include <algorithm>
#include <cstddef>

#include "fewest_shapes.h"
#include "fewest_search.h"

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

// Strips as wide as the longest classic brick, at every offset: each brick position lies wholly
// inside some strip of either direction. Wider strips find more but cost many times the work.
constexpr std::int32_t kStripSide = 6;
// Entries one piece of a strip may hold (about 32 bytes each); a piece beyond it keeps its bricks.
constexpr std::size_t kStripEntries = 1 << 20;

}  // namespace

std::vector<Placement> FewestPlacements(const TilingProblem& problem,
                                        const FewestLimits& limits) {
  const auto start = std::chrono::steady_clock::now();
  const auto shapes = ShapesOf(problem);
  LocalSearch search(problem, shapes, GreedyPlacements(problem));
  const std::int64_t cells = static_cast<std::int64_t>(problem.cells.size());
  const std::int64_t effort = std::max<std::int64_t>(cells * limits.workPerCell, 100000);
  const bool timed = cells > kUntimedCells;
  auto spent = [&] {
    return search.workSpent() >= effort ||
           (timed && std::chrono::steady_clock::now() - start >= limits.budget);
  };

  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  bool improved = true;
  while (improved && !spent()) {
    improved = false;
    for (std::int32_t o = 0; o < kStripSide && !spent(); ++o) {
      for (std::int32_t y = o - kStripSide; y < h && !spent(); y += kStripSide) {
        if (search.improveStrip(0, y, w, y + kStripSide, kStripEntries)) improved = true;
      }
      for (std::int32_t x = o - kStripSide; x < w && !spent(); x += kStripSide) {
        if (search.improveStrip(x, 0, x + kStripSide, h, kStripEntries)) improved = true;
      }
    }
  }
  return search.placements();
}

}  // namespace tilemond
