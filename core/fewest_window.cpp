/*
 * Looks for a layout with fewer bricks in one rectangle at a time, by depth-first branch and bound
 * with a table of states already met. improveWindow skips a rectangle unchanged since its last
 * try, gathers the bricks inside it and passes them to relay. There loadWindow builds the local
 * arrays, solve searches them, and the choices kept in known_ are replayed into bricks. solve
 * works in place on covered_ and usable_ and undoes each step, so the replay starts from what
 * loadWindow left. The layout itself changes only after a saving is found.
 */
#include "fewest_window.h"

#include <algorithm>
#include <cmath>

namespace tilemond {

namespace {

// More bricks than any window holds: the value of a state no layout finishes.
constexpr std::int32_t kNever = 1 << 20;

// The 1e-9 absorbs rounding in sums of reciprocals: 3.0000000000000004 gives 3, and 2.5 still
// gives 3. Without it the bound could come out one too high and cut off a better layout.
std::int32_t RoundUp(double weight) { return static_cast<std::int32_t>(std::ceil(weight - 1e-9)); }

}  // namespace

// The problem and the shapes are held by reference and must outlive this object. The start bricks
// must not overlap, since add overwrites a cell's owner without checking.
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
  if (freeIds_.empty()) {
    id = static_cast<std::int32_t>(bricks_.size());
    bricks_.push_back(p);
    alive_.push_back(1);
  } else {
    // Ids of removed bricks are used again, so an id names a brick only until that brick is
    // removed.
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
  alive_[static_cast<std::size_t>(id)] = 0;
  freeIds_.push_back(id);
}

// Bricks come out in id order, which need not follow their position in the picture.
std::vector<Placement> LocalSearch::placements() const {
  std::vector<Placement> out;
  for (std::size_t id = 0; id < bricks_.size(); ++id) {
    if (alive_[id] != 0) out.push_back(bricks_[id]);
  }
  return out;
}

std::size_t LocalSearch::StateHash::operator()(const State& s) const {
  std::uint64_t h = static_cast<std::uint64_t>(s.pos) * 0x9E3779B97F4A7C15ull;
  for (const std::uint64_t word : s.covered) h = (h ^ word) * 0xFF51AFD7ED558CCDull + (h >> 29);
  return static_cast<std::size_t>(h);
}

bool LocalSearch::open(std::int32_t pos) const {
  const auto i = static_cast<std::size_t>(pos);
  return usable_[i] != 0 && ((covered_[i / 64] >> (i % 64)) & 1u) == 0;
}

bool LocalSearch::fits(std::int32_t pos, const Shape& s, std::int32_t colour) const {
  const std::int32_t lx = pos % ww_;
  const std::int32_t ly = pos / ww_;
  // Rejects a shape that would wrap into the next row: with ww_ 10, pos 18 is column 8 of row 1,
  // so a shape 3 wide would end at 11.
  if (lx + s.ex > ww_ || ly + s.ey > wh_) return false;
  for (std::int32_t y = ly; y < ly + s.ey; ++y) {
    for (std::int32_t x = lx; x < lx + s.ex; ++x) {
      const std::int32_t i = y * ww_ + x;
      if (!open(i) || colour_[static_cast<std::size_t>(i)] != colour) return false;
    }
  }
  return true;
}

// Returns the summed weight of the shape's cells, which solve subtracts from `remaining`; cells
// that need not be covered weigh 0.
double LocalSearch::cover(std::int32_t pos, const Shape& s, bool on) {
  const std::int32_t lx = pos % ww_;
  const std::int32_t ly = pos / ww_;
  double weight = 0;
  for (std::int32_t y = ly; y < ly + s.ey; ++y) {
    for (std::int32_t x = lx; x < lx + s.ex; ++x) {
      const auto i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(ww_) + static_cast<std::size_t>(x);
      const std::uint64_t bit = std::uint64_t{1} << (i % 64);
      covered_[i / 64] = on ? covered_[i / 64] | bit : covered_[i / 64] & ~bit;
      weight += weight_[i];
    }
  }
  return weight;
}

// Clears the bits before pos, so different ways of filling the earlier cells give equal states.
// For pos 70, word 0 is zeroed and word 1 keeps its bits from 6 up.
LocalSearch::State LocalSearch::stateAt(std::int32_t pos) const {
  State state{pos, covered_};
  const auto first = static_cast<std::size_t>(pos);
  for (std::size_t w = 0; w < first / 64; ++w) state.covered[w] = 0;
  if (first % 64 != 0) state.covered[first / 64] &= ~std::uint64_t{0} << (first % 64);
  return state;
}

// The fewest bricks that cover the open cells the window must cover, from the first open cell
// at or after `pos` on: exact when below `limit`, otherwise a lower bound of at least `limit`.
// The first open cell is the top left cell of whatever brick covers it, so every layout is met
// once; states met again are answered from known_. `remaining` is the weight of the open cells
// that must be covered, a lower bound on the bricks still needed.
std::int32_t LocalSearch::solve(std::int32_t pos, std::int32_t limit, double remaining) {
  const std::int32_t n = ww_ * wh_;
  while (pos < n && !open(pos)) ++pos;
  if (pos == n) return 0;
  std::int32_t bound = RoundUp(remaining);
  if (bound >= limit) return bound;
  // nodes_ stays above the cap once it has passed it, so each caller up the stack gives up as
  // well.
  if (++nodes_ > nodeCap_) return kNever;

  const State state = stateAt(pos);
  if (const auto known = known_.find(state); known != known_.end()) {
    // An inexact value is enough only if it reaches the present limit; otherwise it just raises
    // the bound and the state is searched again.
    if (known->second.exact || known->second.value >= limit) return known->second.value;
    bound = std::max(bound, known->second.value);
  }

  const std::int32_t colour = colour_[static_cast<std::size_t>(pos)];
  const auto& shapes = shapes_[static_cast<std::size_t>(colour)];
  std::int32_t best = kNever;  // below limit once a layout under the limit is found
  std::int32_t lower = kNever;
  std::int32_t choice = -1;
  // A value below cap is exact and beats best. Any other is only a lower bound on its option, and
  // the smallest of these bounds the state if nothing gets under the limit.
  auto consider = [&](std::int32_t value, std::int32_t cap, std::int32_t option) {
    if (value < cap) {
      best = value;
      choice = option;
    } else {
      lower = std::min(lower, value);
    }
  };
  // Stops as soon as best meets the bound, since no other shape can do better.
  for (std::size_t k = 0; k < shapes.size() && best > bound; ++k) {
    if (!fits(pos, shapes[k], colour)) continue;
    const std::int32_t cap = std::min(limit, best);
    const double weight = cover(pos, shapes[k], true);
    // This brick uses one of the allowance: with limit 5 and best 4, cap is 4 and the rest must
    // take fewer than 3.
    const std::int32_t value = 1 + solve(pos + 1, cap - 1, remaining - weight);
    cover(pos, shapes[k], false);
    consider(value, cap, static_cast<std::int32_t>(k));
  }
  if (must_[static_cast<std::size_t>(pos)] == 0 && best > bound) {
    const std::int32_t cap = std::min(limit, best);
    const auto i = static_cast<std::size_t>(pos);
    usable_[i] = 0;  // left open
    consider(solve(pos + 1, cap, remaining), cap, -1);
    usable_[i] = 1;
  }
  // Values found after the search ran out prove nothing, so they must not enter known_. By now the
  // cover and usable_ changes have been undone.
  if (nodes_ > nodeCap_) return kNever;
  if (best < limit) {
    known_[state] = {best, true, choice};
    return best;
  }
  lower = std::min(std::max(lower, bound), kNever);
  known_[state] = {lower, false, -1};
  return lower;
}

// Expects wx_, wy_, ww_ and wh_ to be set, and each brick in `inside` to lie wholly in that
// window, as its cells are indexed unchecked.
bool LocalSearch::loadWindow(const std::vector<std::int32_t>& inside) {
  const std::int32_t width = problem_.width;
  const std::int32_t x1 = wx_ + ww_;
  const std::int32_t y1 = wy_ + wh_;
  // A single brick cannot be bettered, as its cells still need at least one.
  if (inside.size() <= 1) return false;

  const auto cells = static_cast<std::size_t>(ww_) * wh_;
  colour_.assign(cells, -1);
  must_.assign(cells, 0);
  usable_.assign(cells, 0);
  weight_.assign(cells, 0.0);
  covered_.fill(0);
  for (const std::int32_t id : inside) {
    const Placement& p = bricks_[static_cast<std::size_t>(id)];
    for (std::int32_t j = p.y0; j < p.y0 + p.ey; ++j) {
      for (std::int32_t i = p.x0; i < p.x0 + p.ex; ++i) {
        must_[static_cast<std::size_t>(j - wy_) * ww_ + (i - wx_)] = 1;
      }
    }
  }
  for (std::int32_t j = wy_; j < y1; ++j) {
    for (std::int32_t i = wx_; i < x1; ++i) {
      const auto l = static_cast<std::size_t>(j - wy_) * ww_ + (i - wx_);
      const std::int32_t colour = problem_.colourAt(i, j);
      colour_[l] = colour;
      // Free cells a brick of their colour could take may be covered; cells of bricks that
      // reach out of the window stay as they are.
      const bool free = owner_[static_cast<std::size_t>(j) * width + i] < 0 && colour >= 0 &&
                        !shapes_[static_cast<std::size_t>(colour)].empty();
      // The bricks inside still own their cells here, so those cells qualify through must_ and not
      // through `free`.
      usable_[l] = must_[l] != 0 || free ? 1 : 0;
    }
  }

  // The largest shape that fits over each cell while nothing is covered. Covering cells later only
  // removes options, so the weights stay valid throughout the search.
  std::vector<std::int32_t> largest(cells, 0);
  for (std::int32_t pos = 0; pos < static_cast<std::int32_t>(cells); ++pos) {
    if (usable_[static_cast<std::size_t>(pos)] == 0) continue;
    const std::int32_t colour = colour_[static_cast<std::size_t>(pos)];
    for (const Shape& s : shapes_[static_cast<std::size_t>(colour)]) {
      if (!fits(pos, s, colour)) continue;
      for (std::int32_t y = pos / ww_; y < pos / ww_ + s.ey; ++y) {
        for (std::int32_t x = pos % ww_; x < pos % ww_ + s.ex; ++x) {
          auto& area = largest[static_cast<std::size_t>(y) * static_cast<std::size_t>(ww_) +
                               static_cast<std::size_t>(x)];
          area = std::max(area, s.area());
        }
      }
    }
  }
  for (std::size_t i = 0; i < cells; ++i) {
    // A brick of area a covers at most a cells of weight at most 1/a each, so it takes off at most
    // 1, and the sum bounds the brick count: 8 cells with largest 4 need at least 2. Some shape
    // must fit over each such cell, or this divides by zero.
    if (must_[i] != 0) weight_[i] = 1.0 / largest[i];
  }
  return true;
}

bool LocalSearch::improveWindow(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const std::int32_t x1 = std::min(x + w, problem_.width);
  const std::int32_t y1 = std::min(y + h, problem_.height);
  const std::int32_t x0 = std::max(x, 0);
  const std::int32_t y0 = std::max(y, 0);
  if (x1 <= x0 || y1 <= y0) return false;

  // A window is solved again only when a cell in it has changed since it was last solved.
  const auto key = std::make_tuple(x0, y0, x1, y1);
  std::int64_t lastChange = 0;
  for (std::int32_t j = y0; j < y1; ++j) {
    for (std::int32_t i = x0; i < x1; ++i) {
      lastChange =
          std::max(lastChange, changedAt_[static_cast<std::size_t>(j) * problem_.width + i]);
    }
  }
  const auto settled = settled_.find(key);
  if (settled != settled_.end() && settled->second >= lastChange) return false;
  // relay stamps the cells it changes with this same number, so a window's own new bricks do not
  // reopen it. A window settled at 4 is tried again once an overlapping one changes a shared cell
  // at 5. The entry is made before the outcome is known, so a search that ran out is not repeated
  // either.
  ++changes_;
  settled_[key] = changes_;

  // The bricks wholly inside the window are taken up.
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
  return relay(inside, x0, y0, x1, y1, kNodesPerWindow);
}

bool LocalSearch::relay(const std::vector<std::int32_t>& inside, std::int32_t x0, std::int32_t y0,
                        std::int32_t x1, std::int32_t y1, std::int64_t nodeCap) {
  // covered_ has one bit for each of kMaxWindowCells cells, so a larger window could not be
  // represented.
  if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > kMaxWindowCells) return false;
  wx_ = x0;
  wy_ = y0;
  ww_ = x1 - x0;
  wh_ = y1 - y0;
  if (!loadWindow(inside)) return false;
  double remaining = 0;
  for (const double weight : weight_) remaining += weight;
  const auto before = static_cast<std::int32_t>(inside.size());
  // When the counting bound already reaches the present number of bricks, no search can save one.
  if (RoundUp(remaining) >= before) return false;

  // A state holds only a position and covered bits, which mean something else in another window.
  known_.clear();
  nodes_ = 0;
  nodeCap_ = nodeCap;
  const std::int32_t after = solve(0, before, remaining);
  nodesSpent_ += std::min(nodes_, nodeCap_);
  if (nodes_ > nodeCap_ || after >= before) return false;

  // Follow the known choices from the first state to the last.
  std::vector<Placement> laid;
  const std::int32_t n = ww_ * wh_;
  for (std::int32_t pos = 0;; ++pos) {
    while (pos < n && !open(pos)) ++pos;
    if (pos == n) break;
    // The entry exists: each state along the winning path was stored as exact when solve returned
    // a value under its limit.
    const Known& known = known_.at(stateAt(pos));
    const std::int32_t colour = colour_[static_cast<std::size_t>(pos)];
    if (known.choice < 0) {
      usable_[static_cast<std::size_t>(pos)] = 0;
      continue;
    }
    const Shape& s =
        shapes_[static_cast<std::size_t>(colour)][static_cast<std::size_t>(known.choice)];
    cover(pos, s, true);
    laid.push_back({wx_ + pos % ww_, wy_ + pos / ww_, s.ex, s.ey, s.type, colour, s.orientation});
  }
  // All old bricks go before any new one is added, because remove clears the owner of its cells
  // and would wipe out new bricks laid there.
  for (const std::int32_t id : inside) remove(id);
  for (const Placement& p : laid) add(p);
  return true;
}

}  // namespace tilemond
