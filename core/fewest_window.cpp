#include "fewest_window.h"

#include <algorithm>
#include <cmath>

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

bool LocalSearch::fits(std::int32_t lx, std::int32_t ly, const Shape& s,
                       std::int32_t colour) const {
  if (lx + s.ex > ww_ || ly + s.ey > wh_) return false;
  for (std::int32_t y = ly; y < ly + s.ey; ++y) {
    const Local* row = &local_[static_cast<std::size_t>(y) * ww_];
    for (std::int32_t x = lx; x < lx + s.ex; ++x) {
      if (row[x].state == 0 || row[x].covered != 0 || row[x].colour != colour) return false;
    }
  }
  return true;
}

void LocalSearch::setCovered(std::int32_t lx, std::int32_t ly, const Shape& s,
                             std::uint8_t value) {
  for (std::int32_t y = ly; y < ly + s.ey; ++y) {
    for (std::int32_t x = lx; x < lx + s.ex; ++x) {
      local_[static_cast<std::size_t>(y) * ww_ + x].covered = value;
    }
  }
}

// Depth first over the window's cells in row order: the first open cell is the top left cell
// of whatever brick covers it, so each layout is met once. `remaining` is the weight of the
// open cells that must be covered, a lower bound on the bricks still needed.
void LocalSearch::search(std::int32_t pos, std::int32_t count, double remaining) {
  if (++nodes_ > kNodesPerWindow) return;
  const std::int32_t n = ww_ * wh_;
  while (pos < n && (local_[static_cast<std::size_t>(pos)].state == 0 ||
                     local_[static_cast<std::size_t>(pos)].covered != 0)) {
    ++pos;
  }
  if (pos == n) {
    if (count < bestCount_) {
      bestCount_ = count;
      best_ = stack_;
    }
    return;
  }
  if (count + static_cast<std::int32_t>(std::ceil(remaining - 1e-9)) >= bestCount_) return;
  Local& cell = local_[static_cast<std::size_t>(pos)];
  const std::int32_t lx = pos % ww_;
  const std::int32_t ly = pos / ww_;
  for (const Shape& s : shapes_[static_cast<std::size_t>(cell.colour)]) {
    if (!fits(lx, ly, s, cell.colour)) continue;
    double weight = 0;
    for (std::int32_t y = ly; y < ly + s.ey; ++y) {
      for (std::int32_t x = lx; x < lx + s.ex; ++x) {
        weight += local_[static_cast<std::size_t>(y) * ww_ + x].weight;
      }
    }
    setCovered(lx, ly, s, 1);
    stack_.emplace_back(pos, &s);
    search(pos + 1, count + 1, remaining - weight);
    stack_.pop_back();
    setCovered(lx, ly, s, 0);
    if (nodes_ > kNodesPerWindow) return;
  }
  if (cell.state == 2) {  // a cell that may stay open
    cell.covered = 2;
    search(pos + 1, count, remaining);
    cell.covered = 0;
  }
}

bool LocalSearch::improveWindow(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const std::int32_t x1 = std::min(x + w, problem_.width);
  const std::int32_t y1 = std::min(y + h, problem_.height);
  wx_ = std::max(x, 0);
  wy_ = std::max(y, 0);
  ww_ = x1 - wx_;
  wh_ = y1 - wy_;
  if (ww_ <= 0 || wh_ <= 0) return false;

  const auto key = std::make_tuple(wx_, wy_, ww_, wh_);
  std::int64_t lastChange = 0;
  for (std::int32_t j = wy_; j < y1; ++j) {
    for (std::int32_t i = wx_; i < x1; ++i) {
      lastChange =
          std::max(lastChange, changedAt_[static_cast<std::size_t>(j) * problem_.width + i]);
    }
  }
  const auto settled = settled_.find(key);
  if (settled != settled_.end() && settled->second >= lastChange) return false;
  ++changes_;
  settled_[key] = changes_;

  // The bricks wholly inside the window.
  std::vector<std::int32_t> inside;
  for (std::int32_t j = wy_; j < y1; ++j) {
    for (std::int32_t i = wx_; i < x1; ++i) {
      const std::int32_t id = owner_[static_cast<std::size_t>(j) * problem_.width + i];
      if (id < 0) continue;
      const Placement& p = bricks_[static_cast<std::size_t>(id)];
      // Counted once, at its origin.
      if (p.x0 != i || p.y0 != j) continue;
      if (p.x0 + p.ex <= x1 && p.y0 + p.ey <= y1) inside.push_back(id);
    }
  }
  if (inside.size() <= 1) return false;

  local_.assign(static_cast<std::size_t>(ww_) * wh_, Local{});
  for (const std::int32_t id : inside) {
    const Placement& p = bricks_[static_cast<std::size_t>(id)];
    for (std::int32_t j = p.y0; j < p.y0 + p.ey; ++j) {
      for (std::int32_t i = p.x0; i < p.x0 + p.ex; ++i) {
        local_[static_cast<std::size_t>(j - wy_) * ww_ + (i - wx_)].state = 1;
      }
    }
  }
  for (std::int32_t j = wy_; j < y1; ++j) {
    for (std::int32_t i = wx_; i < x1; ++i) {
      Local& cell = local_[static_cast<std::size_t>(j - wy_) * ww_ + (i - wx_)];
      cell.colour = problem_.colourAt(i, j);
      if (cell.state == 0 && cell.colour >= 0 &&
          owner_[static_cast<std::size_t>(j) * problem_.width + i] < 0 &&
          !shapes_[static_cast<std::size_t>(cell.colour)].empty()) {
        cell.state = 2;
      }
    }
  }

  // Weights: 1 / the largest shape that fits on the window's open cells and covers the cell.
  std::vector<std::int32_t> largest(local_.size(), 0);
  for (std::int32_t ly = 0; ly < wh_; ++ly) {
    for (std::int32_t lx = 0; lx < ww_; ++lx) {
      const Local& cell = local_[static_cast<std::size_t>(ly) * ww_ + lx];
      if (cell.state == 0) continue;
      for (const Shape& s : shapes_[static_cast<std::size_t>(cell.colour)]) {
        if (!fits(lx, ly, s, cell.colour)) continue;
        for (std::int32_t j = ly; j < ly + s.ey; ++j) {
          for (std::int32_t i = lx; i < lx + s.ex; ++i) {
            auto& a = largest[static_cast<std::size_t>(j) * ww_ + i];
            a = std::max(a, s.area());
          }
        }
      }
    }
  }
  double remaining = 0;
  for (std::size_t i = 0; i < local_.size(); ++i) {
    if (local_[i].state == 1) {
      local_[i].weight = 1.0 / largest[i];
      remaining += local_[i].weight;
    }
  }
  const auto before = static_cast<std::int32_t>(inside.size());
  if (static_cast<std::int32_t>(std::ceil(remaining - 1e-9)) >= before) return false;

  bestCount_ = before;
  best_.clear();
  stack_.clear();
  nodes_ = 0;
  search(0, 0, remaining);
  nodesSpent_ += std::min(nodes_, kNodesPerWindow);
  if (bestCount_ >= before) return false;

  for (const std::int32_t id : inside) remove(id);
  for (const auto& [pos, shape] : best_) {
    const std::int32_t lx = pos % ww_;
    const std::int32_t ly = pos / ww_;
    add({wx_ + lx, wy_ + ly, shape->ex, shape->ey, shape->type,
         local_[static_cast<std::size_t>(pos)].colour, shape->orientation});
  }
  return true;
}

}  // namespace tilemond
