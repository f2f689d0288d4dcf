#include "core/tiling/fewest_start.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include "core/tiling/fewest_search.h"

namespace tilemond {

namespace {

// The eight mirrored and turned views of the classic rule, and the contact rule.
constexpr int kViews = 9;
constexpr int kContactView = 8;
// The contact rule's layout of a region is taken when it lays the region with at least this
// share (in per cent) fewer bricks than the best classic view. Where it saves that much, the
// region's outline decides its count and the search ends lower from the outline's fit (kodim03
// at 128 studs: a grey wall of 4011 studs with a ragged edge, 5.7 % fewer at the start, 6 fewer
// bricks after the search); where it saves less, the classic rows inside the region ended lower
// (the skies and walls of the other photos at 128 studs: 3.6 to 4.6 % fewer at the start, 2 to
// 4 bricks more after the search).
constexpr std::int64_t kContactMargin = 5;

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

// One placement the contact rule may lay: its origin, its shape (an index into the colour's
// shapes) and its contact when it was offered.
struct Offer {
  std::int32_t contact;
  std::int32_t perimeter;
  std::int32_t y;
  std::int32_t x;
  std::int32_t shape;
};

// The order of offers in the heap: the larger share of the brick's edge in contact first, then
// the upper, the further left and the earlier shape.
bool Later(const Offer& a, const Offer& b) {
  const std::int64_t lhs = std::int64_t{a.contact} * b.perimeter;
  const std::int64_t rhs = std::int64_t{b.contact} * a.perimeter;
  if (lhs != rhs) return lhs < rhs;
  return std::tie(a.y, a.x, a.shape) > std::tie(b.y, b.x, b.shape);
}

}  // namespace

std::optional<std::vector<Placement>> ContactPlacements(
    const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
    const std::function<bool()>& stop) {
  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  std::vector<std::uint8_t> open(problem.cells.size(), 0);
  for (std::size_t c = 0; c < open.size(); ++c) open[c] = problem.cells[c] >= 0 ? 1 : 0;
  auto at = [w](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(y) * w + x; };
  auto fits = [&](std::int32_t x0, std::int32_t y0, const Shape& s, std::int32_t colour) {
    return RectangleFits(x0, y0, s.ex, s.ey, w, h, [&](std::int32_t x, std::int32_t y) {
      return open[at(x, y)] != 0 && problem.colourAt(x, y) == colour;
    });
  };
  // The cells along the brick's edge, just outside it, that no brick of its colour could still
  // take: the picture's edge, another colour, a cell already covered.
  auto contact = [&](std::int32_t x0, std::int32_t y0, const Shape& s, std::int32_t colour) {
    auto closed = [&](std::int32_t x, std::int32_t y) {
      return x < 0 || y < 0 || x >= w || y >= h || open[at(x, y)] == 0 ||
             problem.colourAt(x, y) != colour;
    };
    std::int32_t touching = 0;
    for (std::int32_t x = x0; x < x0 + s.ex; ++x) {
      touching += (closed(x, y0 - 1) ? 1 : 0) + (closed(x, y0 + s.ey) ? 1 : 0);
    }
    for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
      touching += (closed(x0 - 1, y) ? 1 : 0) + (closed(x0 + s.ex, y) ? 1 : 0);
    }
    return touching;
  };

  std::vector<std::int32_t> areas;
  for (const auto& list : shapes) {
    for (const Shape& s : list) areas.push_back(s.area());
  }
  std::sort(areas.begin(), areas.end(), std::greater<>());
  areas.erase(std::unique(areas.begin(), areas.end()), areas.end());

  std::vector<Placement> laid;
  std::vector<Offer> heap;
  for (const std::int32_t area : areas) {
    heap.clear();
    auto offer = [&](std::int32_t x, std::int32_t y, std::int32_t colour) {
      const auto& list = shapes[static_cast<std::size_t>(colour)];
      for (std::size_t k = 0; k < list.size(); ++k) {
        const Shape& s = list[k];
        if (s.area() != area || !fits(x, y, s, colour)) continue;
        heap.push_back(
            {contact(x, y, s, colour), 2 * (s.ex + s.ey), y, x, static_cast<std::int32_t>(k)});
        std::push_heap(heap.begin(), heap.end(), Later);
      }
    };
    for (std::int32_t y = 0; y < h; ++y) {
      if (stop && stop()) return std::nullopt;
      for (std::int32_t x = 0; x < w; ++x) {
        if (open[at(x, y)] != 0) offer(x, y, problem.colourAt(x, y));
      }
    }
    std::size_t taken = 0;
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), Later);
      const Offer next = heap.back();
      heap.pop_back();
      const std::int32_t colour = problem.colourAt(next.x, next.y);
      const auto& list = shapes[static_cast<std::size_t>(colour)];
      const Shape& s = list[static_cast<std::size_t>(next.shape)];
      // An offer whose cells were taken, or whose contact has grown since (a newer offer of it
      // is in the heap), is passed over.
      if (!fits(next.x, next.y, s, colour) || contact(next.x, next.y, s, colour) != next.contact) {
        continue;
      }
      if (++taken % 1024 == 0 && stop && stop()) return std::nullopt;
      for (std::int32_t y = next.y; y < next.y + s.ey; ++y) {
        std::fill_n(open.begin() + static_cast<std::ptrdiff_t>(at(next.x, y)), s.ex,
                    std::uint8_t{0});
      }
      laid.push_back({next.x, next.y, s.ex, s.ey, s.type, colour, s.orientation});
      // The offers of this colour whose edge the new brick touches gain contact: offered anew.
      std::int32_t reach = 0;
      for (const Shape& other : list) {
        if (other.area() == area) reach = std::max({reach, other.ex, other.ey});
      }
      for (std::int32_t y = std::max(next.y - reach, 0); y <= std::min(next.y + s.ey, h - 1); ++y) {
        for (std::int32_t x = std::max(next.x - reach, 0); x <= std::min(next.x + s.ex, w - 1);
             ++x) {
          if (open[at(x, y)] != 0 && problem.colourAt(x, y) == colour) offer(x, y, colour);
        }
      }
    }
  }
  return laid;
}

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
    } else if (view == kContactView) {
      auto contactLaid = ContactPlacements(problem, shapes, stop);
      if (!contactLaid) return;
      views[view] = std::move(*contactLaid);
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
  // Per region: the best classic view so far, as (minus the squared areas, bricks, view), among
  // the views with no more bricks there than the picture as it is (view 0, met first): the larger
  // bricks leave the search more to merge than the fewest. The contact rule's layout (met last)
  // replaces it where it saves kContactMargin of the fewest bricks a classic view lays there.
  using Rank = std::tuple<std::int64_t, std::int64_t, int>;
  std::vector<Rank> best(static_cast<std::size_t>(regions), Rank{INT64_MAX, 0, 0});
  std::vector<std::int64_t> greedyBricks(static_cast<std::size_t>(regions), 0);
  std::vector<std::int64_t> fewestClassic(static_cast<std::size_t>(regions), INT64_MAX);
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
      if (fails[r] != 0 || bricks[r] > greedyBricks[r]) continue;
      if (view != kContactView) {
        if (rank < best[r]) best[r] = rank;
        fewestClassic[r] = std::min(fewestClassic[r], bricks[r]);
      } else if (fewestClassic[r] != INT64_MAX &&
                 bricks[r] * 100 <= (100 - kContactMargin) * fewestClassic[r]) {
        best[r] = rank;
      }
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
