#include "core/tiling/fewest_search.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "core/base/alongside.h"

namespace tilemond {

LocalSearch::LocalSearch(const TilingProblem& problem,
                         const std::vector<std::vector<Shape>>& shapes,
                         const std::vector<Placement>& start)
    : problem_(problem),
      shapes_(shapes),
      owner_(problem.cells.size(), -1),
      changedAt_(problem.cells.size(), 0),
      least_(problem.cells.size(), 0) {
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

std::int64_t LocalSearch::brickCount() const {
  return std::count_if(alive_.begin(), alive_.end(), [](std::uint8_t a) { return a != 0; });
}

void RunSideBySide(std::size_t count, const std::function<void(std::size_t, int)>& job) {
  std::atomic<std::size_t> next{0};
  auto work = [&](int worker) {
    try {
      for (std::size_t i = next++; i < count; i = next++) job(i, worker);
    } catch (...) {
      next = count;  // the other worker takes no further job
      throw;
    }
  };
  if (count > 1) {
    RunAlongside([&] { work(0); }, [&] { work(1); });
  } else {
    work(0);
  }
}

bool LocalSearch::changedSince(const Key& key, const std::map<Key, std::int64_t>& settled) const {
  const auto [x0, y0, x1, y1] = key;
  std::int64_t lastChange = 0;
  for (std::int32_t j = y0; j < y1; ++j) {
    for (std::int32_t i = x0; i < x1; ++i) {
      lastChange =
          std::max(lastChange, changedAt_[static_cast<std::size_t>(j) * problem_.width + i]);
    }
  }
  const auto known = settled.find(key);
  return known == settled.end() || known->second < lastChange;
}

bool LocalSearch::unsettled(const Key& key, std::map<Key, std::int64_t>& settled) {
  // A rectangle is solved again only when a cell in it has changed since it was last solved.
  if (!changedSince(key, settled)) return false;
  ++changes_;
  settled[key] = changes_;
  return true;
}

std::vector<std::int32_t> LocalSearch::bricksInside(std::int32_t x0, std::int32_t y0,
                                                    std::int32_t x1, std::int32_t y1) const {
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

std::optional<LocalSearch::Rect> LocalSearch::stripRect(const Rect& r) const {
  const Rect c{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, problem_.width),
               std::min(r.y1, problem_.height)};
  if (c.x1 <= c.x0 || c.y1 <= c.y0) return std::nullopt;
  if (std::min(c.x1 - c.x0, c.y1 - c.y0) > kMaxStripAcross) return std::nullopt;
  return c;
}

std::optional<LocalSearch::StripJob> LocalSearch::prepareStrip(const Rect& r) const {
  if (!changedSince(std::make_tuple(r.x0, r.y0, r.x1, r.y1), settled_)) return std::nullopt;
  StripJob job;
  job.clipped = r;
  job.inside = bricksInside(r.x0, r.y0, r.x1, r.y1);
  if (job.inside.size() <= 1) return std::nullopt;
  // Looked up for every cell of the strip: sorted, so a long strip is not quadratic in its bricks.
  std::vector<std::int32_t> ours = job.inside;
  std::sort(ours.begin(), ours.end());
  // The strip runs along its longer side.
  job.alongX = r.x1 - r.x0 >= r.y1 - r.y0;
  StripProblem& strip = job.strip;
  strip.length = job.alongX ? r.x1 - r.x0 : r.y1 - r.y0;
  strip.across = job.alongX ? r.y1 - r.y0 : r.x1 - r.x0;
  strip.cells.resize(static_cast<std::size_t>(strip.length) * strip.across);
  for (std::int32_t u = 0; u < strip.length; ++u) {
    for (std::int32_t v = 0; v < strip.across; ++v) {
      const std::int32_t x = job.alongX ? r.x0 + u : r.x0 + v;
      const std::int32_t y = job.alongX ? r.y0 + v : r.y0 + u;
      const std::int32_t colour = problem_.colourAt(x, y);
      const std::int32_t id = owner_[static_cast<std::size_t>(y) * problem_.width + x];
      StripCell& cell = strip.cells[static_cast<std::size_t>(u) * strip.across + v];
      cell.colour = colour;
      if (id >= 0) {
        const bool inside = std::binary_search(ours.begin(), ours.end(), id);
        cell.kind = inside ? StripCell::kMust : StripCell::kBlocked;
        const Placement& p = bricks_[static_cast<std::size_t>(id)];
        cell.origin = inside && p.x0 == x && p.y0 == y;
      } else if (colour >= 0 && !shapes_[static_cast<std::size_t>(colour)].empty()) {
        cell.kind = StripCell::kOptional;
      }
    }
  }
  for (const auto& list : shapes_) {
    auto& turned = strip.shapes.emplace_back();
    for (const Shape& s : list) {
      turned.push_back(job.alongX ? StripShape{s.ex, s.ey} : StripShape{s.ey, s.ex});
    }
  }
  return job;
}

bool LocalSearch::commitStrip(const StripJob& job,
                              const std::unordered_map<std::string, LaidPiece>& pieces) {
  std::int64_t work = 0;
  const auto laid = CollectStrip(job.pieces, pieces, memo_, work);
  workSpent_ += work;
  if (!laid) return false;
  std::int64_t squares = 0;
  for (const std::int32_t id : job.inside) {
    const Placement& p = bricks_[static_cast<std::size_t>(id)];
    squares += std::int64_t{p.ex} * p.ey * p.ex * p.ey;
  }
  std::int64_t newSquares = 0;
  std::vector<Placement> replacement;
  for (const StripBrick& b : *laid) {
    const Shape& s = shapes_[static_cast<std::size_t>(b.colour)][static_cast<std::size_t>(b.shape)];
    const std::int32_t x = job.alongX ? job.clipped.x0 + b.u : job.clipped.x0 + b.v;
    const std::int32_t y = job.alongX ? job.clipped.y0 + b.v : job.clipped.y0 + b.u;
    replacement.push_back({x, y, s.ex, s.ey, s.type, b.colour, s.orientation});
    newSquares += std::int64_t{s.area()} * s.area();
  }
  const auto before = static_cast<std::int64_t>(job.inside.size());
  const auto after = static_cast<std::int64_t>(replacement.size());
  if (StripCost(after, newSquares) >= StripCost(before, squares)) return false;
  for (const std::int32_t id : job.inside) remove(id);
  for (const Placement& p : replacement) add(p);
  return true;
}

bool LocalSearch::improveStrips(const std::vector<Rect>& rects, std::size_t maxEntries,
                                const std::function<bool()>& stop,
                                const std::function<bool()>& late) {
  // Made ready and cut into pieces on two threads (reading the layout only), the pieces not yet
  // in the memo solved on two threads, each once, the largest first, then taken back in order
  // on this thread. The rectangles do not overlap, so taking one back changes nothing another's
  // job was made from, and the memo and the work come out as one rectangle after the other
  // (CollectStrip).
  std::vector<std::optional<Rect>> clipped;
  clipped.reserve(rects.size());
  for (const Rect& r : rects) clipped.push_back(stripRect(r));
  std::vector<std::optional<StripJob>> jobs(rects.size());
  RunSideBySide(rects.size(), [&](std::size_t i, int) {
    if (!clipped[i] || late()) return;
    jobs[i] = prepareStrip(*clipped[i]);
    if (jobs[i]) jobs[i]->pieces = PiecesOf(jobs[i]->strip);
  });
  // The pieces in four groups of rectangles, in their order, each group's largest first: the
  // threads end together, and when the clock ends the solving, the rectangles of the groups
  // solved by then are whole and are taken back.
  constexpr std::size_t kGroups = 4;
  std::unordered_map<std::string, LaidPiece> laid;
  std::vector<std::pair<std::size_t, const StripPiece*>> todo;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!jobs[i]) continue;
    for (const StripPiece& piece : jobs[i]->pieces) {
      if (memo_.contains(piece.key) || !laid.emplace(piece.key, LaidPiece{}).second) continue;
      todo.emplace_back(i * kGroups / jobs.size(), &piece);
    }
  }
  std::stable_sort(todo.begin(), todo.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first
                              : a.second->cells.cells.size() > b.second->cells.cells.size();
  });
  std::vector<LaidPiece> answers(todo.size());
  std::vector<std::uint8_t> done(todo.size(), 0);
  RunSideBySide(todo.size(), [&](std::size_t k, int worker) {
    if (stop() || late()) return;
    answers[k] =
        LayPiece(*todo[k].second, maxEntries, late, &scratch_[static_cast<std::size_t>(worker)]);
    done[k] = 1;
  });
  for (std::size_t k = 0; k < todo.size(); ++k) {
    // A piece left unsolved when the clock ran out fails, and so does its strip.
    laid[todo[k].second->key] = done[k] != 0 ? std::move(answers[k]) : LaidPiece{};
  }

  bool improved = false;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (stop()) break;
    if (!clipped[i]) continue;
    const Rect& c = *clipped[i];
    if (!unsettled(std::make_tuple(c.x0, c.y0, c.x1, c.y1), settled_) || !jobs[i]) continue;
    if (commitStrip(*jobs[i], laid)) improved = true;
  }
  return improved;
}

}  // namespace tilemond
