#include "core/tiling/fewest_start.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include "core/base/large_pages.h"
#include "core/tiling/fewest_dual.h"
#include "core/tiling/fewest_search.h"

namespace tilemond {

namespace {

// The eight mirrored and turned views of the classic rule, and the contact rule.
constexpr int kViews = 9;
constexpr int kContactView = 8;
// The contact rule's layout of a region is taken when it lays the region with at least this
// share (in per cent) fewer bricks than the best classic view. Where it saves that much, the
// region's outline decides its count and the search ends lower from the outline's fit; where it
// saves less, the search ends lower from the classic rows inside the region.
constexpr std::int64_t kContactMargin = 5;
// On mosaics of more than kUntimedCells cells, the regions of more than kDualFewestCells and at
// most kDualMostCells cells (those too large to be solved whole, and not so large that the
// dual's steps leave its average far from the LP's optimum) are laid from their Lagrangian dual
// too (DualPlacements, DualSteps steps), in the order of their first cells, each only where
// the cells so taken stay at most kDualTotalCells, which bounds the time on very large mosaics.
constexpr std::int64_t kDualFewestCells = 900;
constexpr std::int64_t kDualMostCells = 24000;
constexpr std::int64_t kDualTotalCells = 2 * kFullShareCells;
// A region takes the dual's layout where it lays the region with at least this share (in per
// cent) fewer bricks than the view chosen there. Where the dual saves less, the search ends about
// as low from either start, and a start that changes gains or loses a few bricks elsewhere, as
// the windows' work goes to other pieces.
constexpr std::size_t kDualMargin = 2;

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

// The contact rule at work: the cells no brick covers yet, the bricks laid, and the offers of
// the area being laid in a heap (Later).
class ContactRule {
 public:
  ContactRule(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
              const std::function<bool()>& stop)
      : problem_(problem),
        shapes_(shapes),
        stop_(stop),
        w_(problem.width),
        h_(problem.height),
        open_(problem.cells.size(), 0) {
    for (std::size_t c = 0; c < open_.size(); ++c) open_[c] = problem.cells[c] >= 0 ? 1 : 0;
  }

  // Every area of the shapes, the largest first; nothing when `stop` ends it.
  std::optional<std::vector<Placement>> lay() {
    for (const std::int32_t area : Areas()) {
      if (!layArea(area)) return std::nullopt;
    }
    return std::move(laid_);
  }

 private:
  std::size_t at(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * w_ + x;
  }
  bool stopped() const { return stop_ && stop_(); }

  // The shapes' areas, each once, the largest first.
  std::vector<std::int32_t> Areas() const {
    std::vector<std::int32_t> areas;
    for (const auto& list : shapes_) {
      for (const Shape& s : list) areas.push_back(s.area());
    }
    std::sort(areas.begin(), areas.end(), std::greater<>());
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    return areas;
  }

  bool fits(std::int32_t x0, std::int32_t y0, const Shape& s, std::int32_t colour) const {
    return RectangleFits(x0, y0, s.ex, s.ey, w_, h_, [&](std::int32_t x, std::int32_t y) {
      return open_[at(x, y)] != 0 && problem_.colourAt(x, y) == colour;
    });
  }

  // The cells along the brick's edge, just outside it, that no brick of its colour could still
  // take: the picture's edge, another colour, a cell already covered.
  std::int32_t contact(std::int32_t x0, std::int32_t y0, const Shape& s,
                       std::int32_t colour) const {
    auto closed = [&](std::int32_t x, std::int32_t y) {
      return x < 0 || y < 0 || x >= w_ || y >= h_ || open_[at(x, y)] == 0 ||
             problem_.colourAt(x, y) != colour;
    };
    std::int32_t touching = 0;
    for (std::int32_t x = x0; x < x0 + s.ex; ++x) {
      touching += (closed(x, y0 - 1) ? 1 : 0) + (closed(x, y0 + s.ey) ? 1 : 0);
    }
    for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
      touching += (closed(x0 - 1, y) ? 1 : 0) + (closed(x0 + s.ex, y) ? 1 : 0);
    }
    return touching;
  }

  // Offers every shape of `area` that fits with its first cell at (x, y).
  void offer(std::int32_t x, std::int32_t y, std::int32_t colour, std::int32_t area) {
    const auto& list = shapes_[static_cast<std::size_t>(colour)];
    for (std::size_t k = 0; k < list.size(); ++k) {
      const Shape& s = list[k];
      if (s.area() != area || !fits(x, y, s, colour)) continue;
      heap_.push_back(
          {contact(x, y, s, colour), 2 * (s.ex + s.ey), y, x, static_cast<std::int32_t>(k)});
      std::push_heap(heap_.begin(), heap_.end(), Later);
    }
  }

  // Lays the bricks of `area`: every open cell offered, then the offers taken from the heap in
  // turn. False when `stop` ends it.
  bool layArea(std::int32_t area) {
    heap_.clear();
    for (std::int32_t y = 0; y < h_; ++y) {
      if (stopped()) return false;
      for (std::int32_t x = 0; x < w_; ++x) {
        if (open_[at(x, y)] != 0) offer(x, y, problem_.colourAt(x, y), area);
      }
    }
    std::size_t taken = 0;
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), Later);
      const Offer next = heap_.back();
      heap_.pop_back();
      const std::int32_t colour = problem_.colourAt(next.x, next.y);
      const Shape& s =
          shapes_[static_cast<std::size_t>(colour)][static_cast<std::size_t>(next.shape)];
      // An offer whose cells were taken, or whose contact has grown since (a newer offer of it
      // is in the heap), is passed over.
      if (!fits(next.x, next.y, s, colour) || contact(next.x, next.y, s, colour) != next.contact) {
        continue;
      }
      if (++taken % 1024 == 0 && stopped()) return false;
      take(next, s, colour, area);
    }
    return true;
  }

  // Lays the offer's brick, and offers anew the placements of its colour whose edge it touches:
  // they gain contact.
  void take(const Offer& next, const Shape& s, std::int32_t colour, std::int32_t area) {
    for (std::int32_t y = next.y; y < next.y + s.ey; ++y) {
      std::fill_n(open_.begin() + static_cast<std::ptrdiff_t>(at(next.x, y)), s.ex,
                  std::uint8_t{0});
    }
    laid_.push_back({next.x, next.y, s.ex, s.ey, s.type, colour, s.orientation});
    std::int32_t reach = 0;
    for (const Shape& other : shapes_[static_cast<std::size_t>(colour)]) {
      if (other.area() == area) reach = std::max({reach, other.ex, other.ey});
    }
    for (std::int32_t y = std::max(next.y - reach, 0); y <= std::min(next.y + s.ey, h_ - 1); ++y) {
      for (std::int32_t x = std::max(next.x - reach, 0); x <= std::min(next.x + s.ex, w_ - 1);
           ++x) {
        if (open_[at(x, y)] != 0 && problem_.colourAt(x, y) == colour) offer(x, y, colour, area);
      }
    }
  }

  const TilingProblem& problem_;
  const std::vector<std::vector<Shape>>& shapes_;
  const std::function<bool()>& stop_;
  const std::int32_t w_;
  const std::int32_t h_;
  std::vector<std::uint8_t> open_;  // 1 where no brick lies and a colour is
  std::vector<Placement> laid_;
  std::vector<Offer> heap_;
};

}  // namespace

std::optional<std::vector<Placement>> ContactPlacements(
    const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
    const std::function<bool()>& stop) {
  return ContactRule(problem, shapes, stop).lay();
}

namespace {

// The views laid on two threads, each on its own; view 0 is always laid. laid[view] is 1 where
// the view was laid whole.
struct LaidViews {
  std::vector<std::vector<Placement>> bricks = std::vector<std::vector<Placement>>(kViews);
  std::vector<std::uint8_t> laid = std::vector<std::uint8_t>(kViews, 0);
};

LaidViews LayViews(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
                   const std::function<bool()>& stop) {
  LaidViews views;
  RunSideBySide(kViews, [&](std::size_t view, int) {
    if (view == 0) {
      views.bricks[view] = GreedyPlacements(problem);
    } else if (view == kContactView) {
      auto contactLaid = ContactPlacements(problem, shapes, stop);
      if (!contactLaid) return;
      views.bricks[view] = std::move(*contactLaid);
    } else if (auto seen = GreedyInView(problem, shapes, static_cast<int>(view), stop)) {
      views.bricks[view] = std::move(*seen);
    } else {
      return;
    }
    views.laid[view] = 1;
  });
  return views;
}

// Marks in `covers` (one per cell, y * width + x) every cell of the bricks.
void MarkCovered(const TilingProblem& problem, const std::vector<Placement>& bricks,
                 std::vector<std::uint8_t>& covers) {
  for (const Placement& p : bricks) {
    for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
      for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
        covers[static_cast<std::size_t>(y) * problem.width + x] = 1;
      }
    }
  }
}

// Chooses each region's view. Per region: the best classic view so far, as (minus the squared
// areas, bricks, view), among the views with no more bricks there than the picture as it is
// (view 0, met first): the larger bricks leave the search more to merge than the fewest. The
// contact rule's layout (met last) replaces it where it saves kContactMargin of the fewest
// bricks a classic view lays there.
class ViewChoice {
 public:
  ViewChoice(const TilingProblem& problem, const std::vector<std::int32_t>& region,
             std::int32_t regions, const std::vector<Placement>& greedy)
      : problem_(problem),
        region_(region),
        best_(static_cast<std::size_t>(regions), Rank{INT64_MAX, 0, 0}),
        greedyBricks_(static_cast<std::size_t>(regions), 0),
        fewestClassic_(static_cast<std::size_t>(regions), INT64_MAX),
        greedyCovers_(problem.cells.size(), 0),
        covers_(problem.cells.size()),
        fails_(static_cast<std::size_t>(regions)),
        bricks_(static_cast<std::size_t>(regions)),
        squares_(static_cast<std::size_t>(regions)) {
    MarkCovered(problem, greedy, greedyCovers_);
  }

  // The region of a brick: that of its first cell.
  std::int32_t regionOf(const Placement& p) const {
    return region_[static_cast<std::size_t>(p.y0) * problem_.width + p.x0];
  }

  // Weighs the bricks of `view` in every region; the views come in order, view 0 first.
  void consider(int view, const std::vector<Placement>& bricks) {
    tally(bricks);
    for (std::size_t r = 0; r < best_.size(); ++r) {
      if (view == 0) greedyBricks_[r] = bricks_[r];
      const Rank rank{-squares_[r], bricks_[r], view};
      if (fails_[r] != 0 || bricks_[r] > greedyBricks_[r]) continue;
      if (view != kContactView) {
        if (rank < best_[r]) best_[r] = rank;
        fewestClassic_[r] = std::min(fewestClassic_[r], bricks_[r]);
      } else if (fewestClassic_[r] != INT64_MAX &&
                 bricks_[r] * 100 <= (100 - kContactMargin) * fewestClassic_[r]) {
        best_[r] = rank;
      }
    }
  }

  // The view chosen for region r.
  int viewOf(std::int32_t r) const { return std::get<2>(best_[static_cast<std::size_t>(r)]); }

 private:
  using Rank = std::tuple<std::int64_t, std::int64_t, int>;

  // The view's bricks and squared areas per region, and the regions where it leaves open a cell
  // greedy covers.
  void tally(const std::vector<Placement>& bricks) {
    std::fill(covers_.begin(), covers_.end(), 0);
    std::fill(fails_.begin(), fails_.end(), 0);
    std::fill(bricks_.begin(), bricks_.end(), 0);
    std::fill(squares_.begin(), squares_.end(), 0);
    for (const Placement& p : bricks) {
      const auto r = static_cast<std::size_t>(regionOf(p));
      ++bricks_[r];
      squares_[r] += std::int64_t{p.ex} * p.ey * p.ex * p.ey;
    }
    MarkCovered(problem_, bricks, covers_);
    for (std::size_t c = 0; c < covers_.size(); ++c) {
      if (greedyCovers_[c] != 0 && covers_[c] == 0) {
        fails_[static_cast<std::size_t>(region_[c])] = 1;
      }
    }
  }

  const TilingProblem& problem_;
  const std::vector<std::int32_t>& region_;
  std::vector<Rank> best_;
  std::vector<std::int64_t> greedyBricks_;
  std::vector<std::int64_t> fewestClassic_;
  std::vector<std::uint8_t> greedyCovers_;
  std::vector<std::uint8_t> covers_;
  std::vector<std::uint8_t> fails_;
  std::vector<std::int64_t> bricks_;
  std::vector<std::int64_t> squares_;
};

// The regions that are laid from their dual (kDualFewestCells), each listed in scan order: their
// colour has a shape of one cell, so that the dual's layout covers every cell of them.
std::vector<std::vector<std::int32_t>> DualRegions(const TilingProblem& problem,
                                                   const std::vector<std::vector<Shape>>& shapes,
                                                   const std::vector<std::int32_t>& region,
                                                   std::int32_t regions) {
  std::vector<std::vector<std::int32_t>> cells(static_cast<std::size_t>(regions));
  for (std::size_t c = 0; c < region.size(); ++c) {
    if (region[c] >= 0) {
      cells[static_cast<std::size_t>(region[c])].push_back(static_cast<std::int32_t>(c));
    }
  }
  std::vector<std::vector<std::int32_t>> chosen;
  std::int64_t total = 0;
  for (auto& list : cells) {
    const auto size = static_cast<std::int64_t>(list.size());
    if (size <= kDualFewestCells || size > kDualMostCells || total + size > kDualTotalCells) {
      continue;
    }
    const auto& own =
        shapes[static_cast<std::size_t>(problem.cells[static_cast<std::size_t>(list.front())])];
    if (std::any_of(own.begin(), own.end(), [](const Shape& s) { return s.area() == 1; })) {
      total += size;
      chosen.push_back(std::move(list));
    }
  }
  return chosen;
}

// The start with each region of DualRegions laid from its Lagrangian dual where that lays it
// with kDualMargin fewer bricks than the view chosen there. The regions are laid on two threads,
// each on its own; a region that `stop` ends keeps its view.
std::vector<Placement> WithDualLayouts(const TilingProblem& problem,
                                       const std::vector<std::vector<Shape>>& shapes,
                                       const std::vector<std::int32_t>& region,
                                       std::int32_t regions, std::vector<Placement> start,
                                       const std::function<bool()>& stop,
                                       std::vector<DualShare>* likely) {
  const auto dualRegions = DualRegions(problem, shapes, region, regions);
  if (dualRegions.empty()) return start;
  std::int64_t cells = 0;
  for (const auto& r : dualRegions) cells += static_cast<std::int64_t>(r.size());
  const std::int32_t steps = DualSteps(cells);
  std::vector<std::optional<DualLayout>> laid(dualRegions.size());
  RunSideBySide(dualRegions.size(), [&](std::size_t d, int) {
    const std::int32_t colour = problem.cells[static_cast<std::size_t>(dualRegions[d].front())];
    laid[d] = DualPlacements(problem, shapes[static_cast<std::size_t>(colour)], colour,
                             dualRegions[d], steps, stop);
  });
  auto regionOf = [&](const Placement& p) {
    return static_cast<std::size_t>(region[static_cast<std::size_t>(p.y0) * problem.width + p.x0]);
  };
  std::vector<std::size_t> bricks(static_cast<std::size_t>(regions), 0);
  for (const Placement& p : start) ++bricks[regionOf(p)];
  std::vector<std::uint8_t> replaced(static_cast<std::size_t>(regions), 0);
  std::vector<Placement> dual;
  for (std::size_t d = 0; d < dualRegions.size(); ++d) {
    const auto r = static_cast<std::size_t>(region[static_cast<std::size_t>(dualRegions[d][0])]);
    if (laid[d] && likely != nullptr) {
      likely->insert(likely->end(), laid[d]->likely.begin(), laid[d]->likely.end());
    }
    if (!laid[d] || laid[d]->bricks.size() * 100 > (100 - kDualMargin) * bricks[r]) continue;
    replaced[r] = 1;
    dual.insert(dual.end(), laid[d]->bricks.begin(), laid[d]->bricks.end());
  }
  // The models' pages go back to the system, so that on a very large mosaic they do not stay
  // resident under the strip programme's tables.
  if (static_cast<std::int64_t>(problem.cells.size()) > kFullShareCells) GiveBackFreedMemory();
  std::erase_if(start, [&](const Placement& p) { return replaced[regionOf(p)] != 0; });
  start.insert(start.end(), dual.begin(), dual.end());
  return start;
}

}  // namespace

std::vector<Placement> StartPlacements(const TilingProblem& problem,
                                       const std::vector<std::vector<Shape>>& shapes,
                                       const std::function<bool()>& stop,
                                       std::vector<DualShare>* likely) {
  std::int32_t regions = 0;
  const std::vector<std::int32_t> region = RegionsOf(problem, regions);
  const LaidViews views = LayViews(problem, shapes, stop);
  ViewChoice choice(problem, region, regions, views.bricks[0]);
  for (int view = 0; view < kViews; ++view) {
    if (views.laid[static_cast<std::size_t>(view)] != 0) {
      choice.consider(view, views.bricks[static_cast<std::size_t>(view)]);
    }
  }
  std::vector<Placement> start;
  for (int view = 0; view < kViews; ++view) {
    for (const Placement& p : views.bricks[static_cast<std::size_t>(view)]) {
      if (choice.viewOf(choice.regionOf(p)) == view) start.push_back(p);
    }
  }
  if (static_cast<std::int64_t>(problem.cells.size()) > kUntimedCells) {
    return WithDualLayouts(problem, shapes, region, regions, std::move(start), stop, likely);
  }
  return start;
}

}  // namespace tilemond
