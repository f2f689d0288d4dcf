#include "fewest_start.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "fewest_search.h"

namespace tilemond {

namespace {

constexpr int kViews = 8;

// Greedy on view `view` (bit 0: mirrored across, bit 1: mirrored down, bit 2: then turned),
// its bricks taken back onto the picture with the type and orientation `shapes` give their
// extents; nothing when `stop` ends it first.
std::optional<std::vector<Placement>> GreedyInView(const TilingProblem& problem,
                                                   const std::vector<std::vector<Shape>>& shapes,
                                                   int view, const std::function<bool()>& stop) {
  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  const bool across = (view & 1) != 0;
  const bool down = (view & 2) != 0;
  const bool turned = (view & 4) != 0;
  // The view column by column: cell (x, y) of the picture lands on (mx, my) mirrored, and on
  // (my, mx) turned.
  std::vector<std::int16_t> seen(problem.cells.size());
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int32_t mx = across ? w - 1 - x : x;
      const std::int32_t my = down ? h - 1 - y : y;
      const std::size_t at =
          turned ? static_cast<std::size_t>(my) * w + mx : static_cast<std::size_t>(mx) * h + my;
      seen[at] = static_cast<std::int16_t>(problem.colourAt(x, y));
    }
  }
  std::optional<std::vector<Placement>> laid =
      turned ? GreedyOnColumns(std::move(seen), h, w, problem, stop)
             : GreedyOnColumns(std::move(seen), w, h, problem, stop);
  if (!laid) return laid;
  for (Placement& p : *laid) {
    if (turned) {
      std::swap(p.x0, p.y0);
      std::swap(p.ex, p.ey);
    }
    if (across) p.x0 = w - p.x0 - p.ex;
    if (down) p.y0 = h - p.y0 - p.ey;
    for (const Shape& s : shapes[static_cast<std::size_t>(p.colour)]) {
      if (s.ex == p.ex && s.ey == p.ey) {
        p.type = s.type;
        p.orientation = s.orientation;
        break;
      }
    }
  }
  return laid;
}

}  // namespace

std::vector<Placement> StartPlacements(const TilingProblem& problem,
                                       const std::vector<std::vector<Shape>>& shapes,
                                       const std::function<bool()>& stop) {
  std::int32_t regions = 0;
  const std::vector<std::int32_t> region = RegionsOf(problem, regions);
  const auto cells = problem.cells.size();
  // Each view on its own, so two threads lay them; view 0 is always laid.
  std::vector<std::vector<Placement>> views(kViews);
  std::vector<std::uint8_t> laid(kViews, 0);
  RunSideBySide(kViews, [&](std::size_t view, int) {
    if (view == 0) {
      views[view] = GreedyPlacements(problem);
    } else if (auto seen = GreedyInView(problem, shapes, static_cast<int>(view), stop)) {
      views[view] = std::move(*seen);
    } else {
      return;
    }
    laid[view] = 1;
  });

  auto regionOf = [&](const Placement& p) {
    return region[static_cast<std::size_t>(p.y0) * problem.width + p.x0];
  };
  std::vector<std::uint8_t> greedyCovers(cells, 0);
  for (const Placement& p : views[0]) {
    for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
      for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
        greedyCovers[static_cast<std::size_t>(y) * problem.width + x] = 1;
      }
    }
  }
  // Per region: the best view so far, as (minus the squared areas, bricks, view), among the views
  // with no more bricks there than the picture as it is (view 0, met first): the larger bricks
  // leave the search more to merge than the fewest.
  using Rank = std::tuple<std::int64_t, std::int64_t, int>;
  std::vector<Rank> best(static_cast<std::size_t>(regions), Rank{INT64_MAX, 0, 0});
  std::vector<std::int64_t> greedyBricks(static_cast<std::size_t>(regions), 0);
  std::vector<std::uint8_t> covers(cells);
  std::vector<std::uint8_t> fails(static_cast<std::size_t>(regions));
  std::vector<std::int64_t> bricks(static_cast<std::size_t>(regions));
  std::vector<std::int64_t> squares(static_cast<std::size_t>(regions));
  for (int view = 0; view < kViews; ++view) {
    if (laid[static_cast<std::size_t>(view)] == 0) continue;
    std::fill(covers.begin(), covers.end(), 0);
    std::fill(fails.begin(), fails.end(), 0);
    std::fill(bricks.begin(), bricks.end(), 0);
    std::fill(squares.begin(), squares.end(), 0);
    for (const Placement& p : views[static_cast<std::size_t>(view)]) {
      const auto r = static_cast<std::size_t>(regionOf(p));
      ++bricks[r];
      squares[r] += std::int64_t{p.ex} * p.ey * p.ex * p.ey;
      for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
        for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
          covers[static_cast<std::size_t>(y) * problem.width + x] = 1;
        }
      }
    }
    for (std::size_t c = 0; c < cells; ++c) {
      if (greedyCovers[c] != 0 && covers[c] == 0) fails[static_cast<std::size_t>(region[c])] = 1;
    }
    for (std::size_t r = 0; r < best.size(); ++r) {
      if (view == 0) greedyBricks[r] = bricks[r];
      const Rank rank{-squares[r], bricks[r], view};
      if (fails[r] == 0 && bricks[r] <= greedyBricks[r] && rank < best[r]) best[r] = rank;
    }
  }
  std::vector<Placement> start;
  for (int view = 0; view < kViews; ++view) {
    for (const Placement& p : views[static_cast<std::size_t>(view)]) {
      if (std::get<2>(best[static_cast<std::size_t>(regionOf(p))]) == view) start.push_back(p);
    }
  }
  return start;
}

}  // namespace tilemond
