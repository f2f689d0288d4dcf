#include "core/tiling/fewest_shapes.h"

#include <algorithm>
#include <cmath>

namespace tilemond {

std::vector<std::vector<Shape>> ShapesOf(const TilingProblem& problem) {
  std::vector<std::vector<Shape>> shapes(static_cast<std::size_t>(problem.colourCount));
  for (std::int32_t c = 0; c < problem.colourCount; ++c) {
    auto& list = shapes[static_cast<std::size_t>(c)];
    auto add = [&list](Shape shape) {
      if (shape.ex < 1 || shape.ey < 1) return;
      for (const Shape& known : list) {
        if (known.ex == shape.ex && known.ey == shape.ey) return;
      }
      list.push_back(shape);
    };
    for (std::int32_t t = problem.typeCount() - 1; t >= 0; --t) {
      if (!problem.isAllowed(c, t)) continue;
      add({problem.columns[t], problem.rows[t], t, 1});
      add({problem.rows[t], problem.columns[t], t, 2});
    }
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
  auto fits = [&](std::int32_t x0, std::int32_t y0, const Shape& s, std::int32_t colour) {
    if (x0 + s.ex > w || y0 + s.ey > h) return false;
    for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
      for (std::int32_t x = x0; x < x0 + s.ex; ++x) {
        if (problem.colourAt(x, y) != colour) return false;
      }
    }
    return true;
  };
  for (std::int32_t y0 = 0; y0 < h; ++y0) {
    for (std::int32_t x0 = 0; x0 < w; ++x0) {
      const std::int32_t colour = problem.colourAt(x0, y0);
      if (colour < 0) continue;
      for (const Shape& s : shapes[static_cast<std::size_t>(colour)]) {
        if (!fits(x0, y0, s, colour)) continue;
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
  // A brick of area a covers only cells whose largest covering area is a or more, each weighing
  // at most 1 / a, so every brick carries weight 1 at most and a layout needs at least the sum
  // of the weights. Cells no shape covers weigh nothing.
  std::vector<std::int64_t> counts;
  for (const std::int32_t cell : mustCover) {
    const std::int32_t area = largest[static_cast<std::size_t>(cell)];
    if (area == 0) continue;
    if (static_cast<std::size_t>(area) >= counts.size()) counts.resize(area + 1, 0);
    ++counts[static_cast<std::size_t>(area)];
  }
  // Sum of counts[a] / a, rounded up: whole parts apart, the remainders (each below 1) added in
  // long double with a margin far below the smallest step 1 / (a * b) between two sums.
  std::int64_t whole = 0;
  long double fraction = 0;
  for (std::size_t a = 1; a < counts.size(); ++a) {
    whole += counts[a] / static_cast<std::int64_t>(a);
    fraction += static_cast<long double>(counts[a] % static_cast<std::int64_t>(a)) /
                static_cast<long double>(a);
  }
  return whole + static_cast<std::int64_t>(std::ceil(fraction - 1e-9L));
}

}  // namespace tilemond
