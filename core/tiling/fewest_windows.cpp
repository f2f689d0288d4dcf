// The window moves of LocalSearch: a rectangle's pieces handed to an exact set-partitioning
// solver and the answer taken back.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/tiling/counting_bound.h"
#include "core/tiling/fewest_search.h"
#include "core/tiling/fewest_strip.h"
#include "core/tiling/grid.h"

namespace tilemond {

namespace {

// Shapes of this area or more are offered everywhere in a piece, smaller ones near its edge.
constexpr std::int32_t kInteriorArea = 6;
// The same for a whole region: its least layouts need shapes of three cells inside too. Its
// model depends on the cells the layout covers alone, not on the bricks laid there.
constexpr std::int32_t kRegionInteriorArea = 3;

}  // namespace

std::vector<LocalSearch::WindowPiece> LocalSearch::windowPieces(std::int32_t x0, std::int32_t y0,
                                                                std::int32_t x1, std::int32_t y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, problem_.width);
  y1 = std::min(y1, problem_.height);
  if (x1 <= x0 || y1 <= y0) return {};
  if (!unsettled(std::make_tuple(x0, y0, x1, y1), windowsSettled_)) return {};
  return piecesIn({x0, y0, x1, y1}, -1, false);
}

std::optional<LocalSearch::WindowPiece> LocalSearch::regionPiece(const Rect& box,
                                                                 std::int32_t cell) {
  auto pieces = piecesIn(box, cell, true);
  if (pieces.empty()) return std::nullopt;
  return std::move(pieces.front());
}

std::vector<LocalSearch::WindowPiece> LocalSearch::piecesIn(const Rect& r, std::int32_t seed,
                                                            bool wholeRegion) const {
  const std::int32_t x0 = r.x0;
  const std::int32_t y0 = r.y0;
  const std::int32_t x1 = r.x1;
  const std::int32_t y1 = r.y1;
  std::vector<WindowPiece> pieces;
  const std::vector<std::int32_t> inside = bricksInside(x0, y0, x1, y1);
  if (inside.size() <= 1) return pieces;

  const std::int32_t w = x1 - x0;
  const std::int32_t h = y1 - y0;
  auto local = [w](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(y) * w + x; };
  // kind per cell of the window: 0 blocked, 1 free (may be covered), 2 held by a brick inside.
  std::vector<std::uint8_t> kind(static_cast<std::size_t>(w) * h, 0);
  for (const std::int32_t id : inside) {
    const Placement& p = bricks_[static_cast<std::size_t>(id)];
    for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
      for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) kind[local(x - x0, y - y0)] = 2;
    }
  }
  for (std::int32_t y = y0; y < y1; ++y) {
    for (std::int32_t x = x0; x < x1; ++x) {
      const std::int32_t colour = problem_.colourAt(x, y);
      if (owner_[static_cast<std::size_t>(y) * problem_.width + x] < 0 && colour >= 0 &&
          !shapes_[static_cast<std::size_t>(colour)].empty()) {
        kind[local(x - x0, y - y0)] = 1;
      }
    }
  }

  // Pieces: usable cells of one colour joined side by side; row[cell] numbers a cell in its
  // piece.
  std::vector<std::int32_t> row(kind.size(), -1);
  std::vector<std::int32_t> members;
  std::vector<std::int32_t> stack;
  for (std::size_t first = 0; first < kind.size(); ++first) {
    if (kind[first] == 0 || row[first] >= 0) continue;
    if (seed >= 0 && first != local(seed % problem_.width - x0, seed / problem_.width - y0)) {
      continue;
    }
    const std::int32_t colour = problem_.colourAt(x0 + static_cast<std::int32_t>(first) % w,
                                                  y0 + static_cast<std::int32_t>(first) / w);
    members.clear();
    row[first] = 0;
    auto claim = [&](std::int32_t n) {
      const auto cell = static_cast<std::size_t>(n);
      if (kind[cell] == 0 || row[cell] >= 0 ||
          problem_.colourAt(x0 + n % w, y0 + n / w) != colour) {
        return false;
      }
      row[cell] = 0;
      return true;
    };
    FloodFill(static_cast<std::int32_t>(first), w, h, stack, claim, [&](std::int32_t c) {
      row[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(members.size());
      members.push_back(c);
    });

    WindowPiece piece;
    CoverProblem& model = piece.model;
    model.rows = static_cast<std::int32_t>(members.size());
    for (const std::int32_t c : members) {
      model.must.push_back(kind[static_cast<std::size_t>(c)] == 2 ? 1 : 0);
      const std::int32_t id =
          owner_[static_cast<std::size_t>(y0 + c / w) * problem_.width + x0 + c % w];
      if (id >= 0 && kind[static_cast<std::size_t>(c)] == 2 &&
          std::find(piece.old.begin(), piece.old.end(), id) == piece.old.end()) {
        piece.old.push_back(id);
      }
    }
    if (piece.old.size() <= 1) continue;
    // A piece of a region laid at its least has nothing to gain.
    if (std::any_of(members.begin(), members.end(), [&](std::int32_t c) {
          return least_[static_cast<std::size_t>(y0 + c / w) * problem_.width + x0 + c % w] != 0;
        })) {
      continue;
    }

    // Columns: every shape of the colour on cells of this piece. The largest column covering a
    // must cell gives the piece its counting bound.
    const auto& shapes = shapes_[static_cast<std::size_t>(colour)];
    std::int32_t largestArea = 0;
    for (const Shape& s : shapes) largestArea = std::max(largestArea, s.area());
    std::vector<std::int32_t> largest(members.size(), 0);
    // Fewer bricks first; among as many, the larger sum of squared areas (StripCost's order):
    // the squares of a whole solution stay below 1 / delta.
    const double delta = 1.0 / (1.0 + static_cast<double>(members.size()) * largestArea);
    model.start.push_back(0);
    // Small shapes are offered only where they touch the piece's edge (a cell with a neighbour,
    // diagonals too, outside the piece) and where a brick of the layout lies: inside a piece the
    // least layouts use large bricks, and the model shrinks to a third. A whole region is offered
    // shapes of kRegionInteriorArea cells and more everywhere, whatever bricks lie in it.
    std::vector<std::uint8_t> nearEdge(kind.size(), 0);
    for (const std::int32_t c : members) {
      const std::int32_t cx = c % w;
      const std::int32_t cy = c / w;
      bool edge = false;
      for (std::int32_t ny = cy - 1; ny <= cy + 1 && !edge; ++ny) {
        for (std::int32_t nx = cx - 1; nx <= cx + 1 && !edge; ++nx) {
          edge = nx < 0 || ny < 0 || nx >= w || ny >= h || kind[local(nx, ny)] == 0 ||
                 problem_.colourAt(x0 + nx, y0 + ny) != colour;
        }
      }
      nearEdge[static_cast<std::size_t>(c)] = edge ? 1 : 0;
    }
    std::vector<const Placement*> oldAt(kind.size(), nullptr);
    for (const std::int32_t id : piece.old) {
      const Placement& b = bricks_[static_cast<std::size_t>(id)];
      oldAt[local(b.x0 - x0, b.y0 - y0)] = &b;
    }
    for (const std::int32_t c : members) {
      const std::int32_t cx = c % w;
      const std::int32_t cy = c / w;
      for (const Shape& s : shapes) {
        if (!RectangleFits(cx, cy, s.ex, s.ey, w, h, [&](std::int32_t x, std::int32_t y) {
              const std::size_t n = local(x, y);
              return kind[n] != 0 && row[n] >= 0 && problem_.colourAt(x0 + x, y0 + y) == colour;
            })) {
          continue;
        }
        const Placement* old = oldAt[local(cx, cy)];
        const bool small = wholeRegion ? s.area() < kRegionInteriorArea
                                       : s.area() < kInteriorArea &&
                                             (old == nullptr || old->ex != s.ex || old->ey != s.ey);
        if (small) {
          bool edge = false;
          for (std::int32_t y = cy; y < cy + s.ey && !edge; ++y) {
            for (std::int32_t x = cx; x < cx + s.ex && !edge; ++x)
              edge = nearEdge[local(x, y)] != 0;
          }
          if (!edge) continue;
        }
        for (std::int32_t y = cy; y < cy + s.ey; ++y) {
          for (std::int32_t x = cx; x < cx + s.ex; ++x) {
            const std::int32_t r = row[local(x, y)];
            model.index.push_back(r);
            largest[static_cast<std::size_t>(r)] =
                std::max(largest[static_cast<std::size_t>(r)], s.area());
          }
        }
        model.start.push_back(static_cast<std::int32_t>(model.index.size()));
        model.cost.push_back(1.0 - delta * s.area() * s.area());
        piece.columns.push_back({x0 + cx, y0 + cy, s.ex, s.ey, s.type, colour, s.orientation});
      }
    }
    CountingBound bound;
    for (std::size_t r = 0; r < members.size(); ++r) {
      if (model.must[r] != 0) bound.add(largest[r]);
    }
    piece.gap = static_cast<std::int64_t>(piece.old.size()) - bound.bricks();
    if (piece.gap <= 0) continue;
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::optional<std::int64_t> LocalSearch::squaresOf(const WindowPiece& piece,
                                                   const std::vector<std::int32_t>& chosen) const {
  const CoverProblem& model = piece.model;
  std::vector<std::uint8_t> covered(static_cast<std::size_t>(model.rows), 0);
  std::int64_t squares = 0;
  for (const std::int32_t k : chosen) {
    if (k < 0 || k >= model.columns()) return std::nullopt;
    for (std::int32_t e = model.start[static_cast<std::size_t>(k)];
         e < model.start[static_cast<std::size_t>(k) + 1]; ++e) {
      auto& cell = covered[static_cast<std::size_t>(model.index[static_cast<std::size_t>(e)])];
      if (cell != 0) return std::nullopt;
      cell = 1;
    }
    const Placement& p = piece.columns[static_cast<std::size_t>(k)];
    squares += std::int64_t{p.ex} * p.ey * p.ex * p.ey;
  }
  for (std::size_t r = 0; r < covered.size(); ++r) {
    if (model.must[r] != 0 && covered[r] == 0) return std::nullopt;
  }
  return squares;
}

bool LocalSearch::replace(const WindowPiece& piece, const std::vector<std::int32_t>& chosen) {
  const auto squares = squaresOf(piece, chosen);
  if (!squares) return false;
  std::int64_t oldSquares = 0;
  for (const std::int32_t id : piece.old) {
    const Placement& p = bricks_[static_cast<std::size_t>(id)];
    oldSquares += std::int64_t{p.ex} * p.ey * p.ex * p.ey;
  }
  if (StripCost(static_cast<std::int64_t>(chosen.size()), *squares) >=
      StripCost(static_cast<std::int64_t>(piece.old.size()), oldSquares)) {
    return false;
  }
  for (const std::int32_t id : piece.old) remove(id);
  for (const std::int32_t k : chosen) add(piece.columns[static_cast<std::size_t>(k)]);
  return true;
}

bool LocalSearch::markLeast(const WindowPiece& piece, const std::vector<std::int32_t>& chosen) {
  if (chosen.size() > piece.old.size() || !squaresOf(piece, chosen)) return false;
  for (const std::int32_t k : chosen) {
    const Placement& p = piece.columns[static_cast<std::size_t>(k)];
    for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
      std::fill_n(least_.begin() + static_cast<std::ptrdiff_t>(y) * problem_.width + p.x0, p.ex,
                  std::uint8_t{1});
    }
  }
  return true;
}

}  // namespace tilemond
