/*
 * Turns the problem's brick types into lists of extents per colour, then finds by trial placement
 * how large a brick could cover each cell. The counting bound feeds on both: it rebuilds the
 * shapes, looks up each cell's largest area and passes those of the required cells to
 * CountingBound.
 */
#include "core/tiling/fewest_shapes.h"

#include <algorithm>

#include "core/tiling/counting_bound.h"
#include "core/tiling/greedy_rule.h"

namespace tilemond {

std::vector<std::vector<Shape>> ShapesOf(const TilingProblem& problem) {
  std::vector<std::vector<Shape>> shapes(static_cast<std::size_t>(problem.colourCount));
  for (std::int32_t c = 0; c < problem.colourCount; ++c) {
    auto& list = shapes[static_cast<std::size_t>(c)];
    auto add = [&list](Shape shape) {
      if (shape.ex < 1 || shape.ey < 1) return;
      // Types come in from the highest index down, so the first shape with given extents stays and
      // later ones are dropped.
      for (const Shape& known : list) {
        if (known.ex == shape.ex && known.ey == shape.ey) return;
      }
      list.push_back(shape);
    };
    for (std::int32_t t = problem.typeCount() - 1; t >= 0; --t) {
      if (!problem.isAllowed(c, t)) continue;
      for (const GreedyPass& pass : GreedyPassesOf(problem.rows[t], problem.columns[t])) {
        add({pass.ex, pass.ey, t, pass.orientation});
      }
    }
    // Stable, so shapes of equal area, such as 1 x 4 and 2 x 2, keep the order they were added in.
    std::stable_sort(list.begin(), list.end(),
                     [](const Shape& a, const Shape& b) { return a.area() > b.area(); });
  }
  return shapes;
}

std::vector<std::int32_t> LargestCoveringArea(const TilingProblem& problem,
                                              const std::vector<std::vector<Shape>>& shapes) {
  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  std::vector<std::int32_t> largest(problem.cells.size(), 0);
  for (std::int32_t y0 = 0; y0 < h; ++y0) {
    for (std::int32_t x0 = 0; x0 < w; ++x0) {
      const std::int32_t colour = problem.colourAt(x0, y0);
      if (colour < 0) continue;
      // No stop at the first fit: where 4 x 1 fits, a smaller 1 x 3 still reaches two cells below
      // that it misses.
      for (const Shape& s : shapes[static_cast<std::size_t>(colour)]) {
        if (!RectangleFits(x0, y0, s.ex, s.ey, w, h, [&](std::int32_t x, std::int32_t y) {
              return problem.colourAt(x, y) == colour;
            })) {
          continue;
        }
        for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
          for (std::int32_t x = x0; x < x0 + s.ex; ++x) {
            auto& cell = largest[static_cast<std::size_t>(y) * w + x];
            cell = std::max(cell, s.area());
          }
        }
      }
    }
  }
  return largest;
}

std::int64_t CountingLowerBound(const TilingProblem& problem,
                                const std::vector<std::int32_t>& mustCover) {
  const auto largest = LargestCoveringArea(problem, ShapesOf(problem));
  CountingBound bound;
  // Fits ignore other bricks, so no brick over this cell can have a larger area.
  for (const std::int32_t cell : mustCover) bound.add(largest[static_cast<std::size_t>(cell)]);
  return bound.bricks();
}

}  // namespace tilemond
