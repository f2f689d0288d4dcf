/*
 * Improves a tiling by solving narrow rectangles of it again and keeping a result only when it
 * costs less. owner_ holds for each cell the id of the brick on it, or -1, and add and remove keep
 * it in step with bricks_, alive_ and freeIds_. improveStrip clips a rectangle, skips it if
 * nothing in it has changed since its last turn, hands its cells to SolveStrip and swaps the
 * bricks. The counter changes_ stamps both cells and rectangles, which is how the unchanged ones
 * are known.
 */
#include "fewest_search.h"

#include <algorithm>
#include <utility>

namespace tilemond {

LocalSearch::LocalSearch(const TilingProblem& problem,
                         const std::vector<std::vector<Shape>>& shapes,
                         const std::vector<Placement>& start)
    : problem_(problem),
      shapes_(shapes),
      owner_(problem.cells.size(), -1),
      changedAt_(problem.cells.size(), 0) {
  for (const Placement& p : start) add(p);
}

void LocalSearch::add(const Placement& p) {
  std::int32_t id;
  // Ids of removed bricks are used again, so an id kept across a remove and an add may name a
  // different brick.
  if (freeIds_.empty()) {
    id = static_cast<std::int32_t>(bricks_.size());
    bricks_.push_back(p);
    alive_.push_back(1);
  } else {
    id = freeIds_.back();
    freeIds_.pop_back();
    bricks_[static_cast<std::size_t>(id)] = p;
    alive_[static_cast<std::size_t>(id)] = 1;
  }
  for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
    for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * problem_.width + x;
      owner_[i] = id;
      changedAt_[i] = changes_;
    }
  }
}

void LocalSearch::remove(std::int32_t id) {
  const Placement& p = bricks_[static_cast<std::size_t>(id)];
  for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
    for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * problem_.width + x;
      owner_[i] = -1;
      changedAt_[i] = changes_;
    }
  }
  // The slot keeps its old placement; the cleared flag is what makes placements() pass over it.
  alive_[static_cast<std::size_t>(id)] = 0;
  freeIds_.push_back(id);
}

std::vector<Placement> LocalSearch::placements() const {
  std::vector<Placement> out;
  for (std::size_t id = 0; id < bricks_.size(); ++id) {
    if (alive_[id] != 0) out.push_back(bricks_[id]);
  }
  return out;
}

bool LocalSearch::unsettled(const Key& key, std::map<Key, std::int64_t>& settled) {
  // A rectangle is solved again only when a cell in it has changed since it was last solved.
  const auto [x0, y0, x1, y1] = key;
  std::int64_t lastChange = 0;
  for (std::int32_t j = y0; j < y1; ++j) {
    for (std::int32_t i = x0; i < x1; ++i) {
      lastChange =
          std::max(lastChange, changedAt_[static_cast<std::size_t>(j) * problem_.width + i]);
    }
  }
  const auto known = settled.find(key);
  if (known != settled.end() && known->second >= lastChange) return false;
  // The stamp is taken before solving, and improveStrip marks the cells it then changes with the
  // same number, so a rectangle's own swap does not unsettle it. If A was settled at 5 and an
  // overlapping B, settled at 6, changes a shared cell, A finds 6 > 5 and is due again, while B is
  // not.
  ++changes_;
  settled[key] = changes_;
  return true;
}

std::vector<std::int32_t> LocalSearch::bricksInside(std::int32_t x0, std::int32_t y0,
                                                    std::int32_t x1, std::int32_t y1) const {
  // Bricks crossing the edge are left out: with x1 = 6, a brick with x0 = 4 and ex = 4 ends at 8
  // and is not listed.
  std::vector<std::int32_t> inside;
  for (std::int32_t j = y0; j < y1; ++j) {
    for (std::int32_t i = x0; i < x1; ++i) {
      const std::int32_t id = owner_[static_cast<std::size_t>(j) * problem_.width + i];
      if (id < 0) continue;
      const Placement& p = bricks_[static_cast<std::size_t>(id)];
      // Each brick is met once, at its origin.
      if (p.x0 == i && p.y0 == j && p.x0 + p.ex <= x1 && p.y0 + p.ey <= y1) inside.push_back(id);
    }
  }
  return inside;
}

bool LocalSearch::improveStrip(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                               std::size_t maxEntries) {
  // The rectangle may reach past the picture: rows -4 to 2 become 0 to 2, and one wholly outside
  // ends as empty.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, problem_.width);
  y1 = std::min(y1, problem_.height);
  if (x1 <= x0 || y1 <= y0) return false;
  // The strip runs along its longer side.
  const bool alongX = x1 - x0 >= y1 - y0;
  StripProblem strip;
  strip.length = alongX ? x1 - x0 : y1 - y0;
  strip.across = alongX ? y1 - y0 : x1 - x0;
  // Tested before unsettled, so a rectangle that is too wide is not recorded as settled.
  if (strip.across > kMaxStripAcross) return false;
  if (!unsettled(std::make_tuple(x0, y0, x1, y1), settled_)) return false;

  const std::vector<std::int32_t> inside = bricksInside(x0, y0, x1, y1);
  if (inside.size() <= 1) return false;
  std::int64_t squares = 0;
  for (const std::int32_t id : inside) {
    const Placement& p = bricks_[static_cast<std::size_t>(id)];
    // Squared areas tell apart tilings of equally many bricks: areas 6 and 2 give 40, 4 and 4 give
    // 32.
    squares += std::int64_t{p.ex} * p.ey * p.ex * p.ey;
  }
  auto cellAt = [&](std::int32_t u, std::int32_t v) {
    // u runs along the strip and v across it, whichever way the strip lies in the picture.
    return alongX ? std::pair{x0 + u, y0 + v} : std::pair{x0 + v, y0 + u};
  };
  strip.cells.resize(static_cast<std::size_t>(strip.length) * strip.across);
  for (std::int32_t u = 0; u < strip.length; ++u) {
    for (std::int32_t v = 0; v < strip.across; ++v) {
      const auto [x, y] = cellAt(u, v);
      const std::int32_t colour = problem_.colourAt(x, y);
      const std::int32_t id = owner_[static_cast<std::size_t>(y) * problem_.width + x];
      StripCell& cell = strip.cells[static_cast<std::size_t>(u) * strip.across + v];
      cell.colour = colour;
      if (id >= 0) {
        const bool ours = std::find(inside.begin(), inside.end(), id) != inside.end();
        // Bricks wholly inside would be taken away, so their cells must be covered again; bricks
        // crossing the edge stay, so theirs are blocked.
        cell.kind = ours ? StripCell::kMust : StripCell::kBlocked;
        const Placement& p = bricks_[static_cast<std::size_t>(id)];
        cell.origin = ours && p.x0 == x && p.y0 == y;
      } else if (colour >= 0 && !shapes_[static_cast<std::size_t>(colour)].empty()) {
        cell.kind = StripCell::kOptional;
      }
    }
  }
  for (const auto& list : shapes_) {
    // Each colour gets a list, even an empty one, with its shapes in the same order, so the
    // solver's colour and shape numbers also index shapes_. In a strip along y, a shape of ex 2
    // and ey 4 becomes {4, 2}.
    auto& turned = strip.shapes.emplace_back();
    for (const Shape& s : list) {
      turned.push_back(alongX ? StripShape{s.ex, s.ey} : StripShape{s.ey, s.ex});
    }
  }

  std::int64_t work = 0;
  const auto laid = SolveStrip(strip, maxEntries, work, memo_);
  // Added before the result is tested, so an attempt without an answer counts as work too.
  workSpent_ += work;
  if (!laid) return false;
  std::int64_t newSquares = 0;
  std::vector<Placement> replacement;
  for (const StripBrick& b : *laid) {
    const Shape& s = shapes_[static_cast<std::size_t>(b.colour)][static_cast<std::size_t>(b.shape)];
    const auto [x, y] = cellAt(b.u, b.v);
    replacement.push_back({x, y, s.ex, s.ey, s.type, b.colour, s.orientation});
    newSquares += std::int64_t{s.area()} * s.area();
  }
  const auto before = static_cast<std::int64_t>(inside.size());
  const auto after = static_cast<std::int64_t>(replacement.size());
  // An equal cost is refused as well, so strips cannot trade equally good tilings back and forth.
  if (StripCost(after, newSquares) >= StripCost(before, squares)) return false;
  // The old bricks all go before a new one comes: remove writes -1 into its cells and would wipe
  // out the owner of a new brick already there.
  for (const std::int32_t id : inside) remove(id);
  for (const Placement& p : replacement) add(p);
  return true;
}

}  // namespace tilemond
