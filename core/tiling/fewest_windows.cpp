// The window moves of LocalSearch: a rectangle's pieces handed to an exact set-partitioning
// solver and the answer taken back.
#include <algorithm>
#include <cstddef>
#include <functional>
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
// The same for a piece of bricks taken up (takenUpPieces): only the shape of one cell is kept
// to its edge, so that the LP of a piece of a few hundred cells is integral most often.
constexpr std::int32_t kTakenUpInteriorArea = 2;

// A rectangle of the picture as the window moves see it: each cell blocked, free (no brick lies
// there and its colour has shapes: it may be covered) or held by a brick wholly inside the
// rectangle (it must be covered). Cell c of the rectangle lies at (x0 + c % w, y0 + c / w).
struct WindowCells {
  enum Kind : std::uint8_t { kBlocked = 0, kFree = 1, kHeld = 2 };

  const TilingProblem& problem;
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::vector<std::uint8_t> kind;

  std::size_t local(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * w + x;
  }
  std::int32_t colourAt(std::int32_t c) const { return problem.colourAt(x0 + c % w, y0 + c / w); }
  // The cell's place in the picture (y * width + x).
  std::size_t picture(std::int32_t c) const {
    return static_cast<std::size_t>(y0 + c / w) * problem.width + x0 + c % w;
  }
};

WindowCells CellsOf(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
                    const std::vector<std::int32_t>& owner, const std::vector<Placement>& bricks,
                    const LocalSearch::Rect& r, const std::vector<std::int32_t>& inside) {
  WindowCells cells{problem, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, {}};
  cells.kind.assign(static_cast<std::size_t>(cells.w) * cells.h, WindowCells::kBlocked);
  for (const std::int32_t id : inside) {
    const Placement& p = bricks[static_cast<std::size_t>(id)];
    for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
      for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
        cells.kind[cells.local(x - r.x0, y - r.y0)] = WindowCells::kHeld;
      }
    }
  }
  for (std::int32_t y = r.y0; y < r.y1; ++y) {
    for (std::int32_t x = r.x0; x < r.x1; ++x) {
      const std::int32_t colour = problem.colourAt(x, y);
      if (owner[static_cast<std::size_t>(y) * problem.width + x] < 0 && colour >= 0 &&
          !shapes[static_cast<std::size_t>(colour)].empty()) {
        cells.kind[cells.local(x - r.x0, y - r.y0)] = WindowCells::kFree;
      }
    }
  }
  return cells;
}

// The piece of cell `first` (usable cells of its colour joined side by side) into `members`, in
// the order of the fill; row[cell] numbers each cell in its piece, the model's rows.
void FillPiece(const WindowCells& cells, std::int32_t first, std::vector<std::int32_t>& row,
               std::vector<std::int32_t>& stack, std::vector<std::int32_t>& members) {
  const std::int32_t colour = cells.colourAt(first);
  members.clear();
  row[static_cast<std::size_t>(first)] = 0;
  auto claim = [&](std::int32_t n) {
    const auto cell = static_cast<std::size_t>(n);
    if (cells.kind[cell] == WindowCells::kBlocked || row[cell] >= 0 ||
        cells.colourAt(n) != colour) {
      return false;
    }
    row[cell] = 0;
    return true;
  };
  FloodFill(first, cells.w, cells.h, stack, claim, [&](std::int32_t c) {
    row[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(members.size());
    members.push_back(c);
  });
}

// The model's rows of the piece (which must be covered) and the bricks it would replace, each
// once, in the order their cells are met.
void HeldRows(const WindowCells& cells, const std::vector<std::int32_t>& owner,
              const std::vector<std::int32_t>& members, LocalSearch::WindowPiece& piece) {
  CoverProblem& model = piece.model;
  model.rows = static_cast<std::int32_t>(members.size());
  model.must.reserve(members.size());
  for (const std::int32_t c : members) {
    const bool held = cells.kind[static_cast<std::size_t>(c)] == WindowCells::kHeld;
    model.must.push_back(held ? 1 : 0);
    const std::int32_t id = owner[cells.picture(c)];
    if (id >= 0 && held && std::find(piece.old.begin(), piece.old.end(), id) == piece.old.end()) {
      piece.old.push_back(id);
    }
  }
}

// nearEdge[cell]: 1 where a neighbour of the piece's cell, diagonals too, lies outside the piece.
std::vector<std::uint8_t> NearEdge(const WindowCells& cells,
                                   const std::vector<std::int32_t>& members, std::int32_t colour) {
  std::vector<std::uint8_t> nearEdge(cells.kind.size(), 0);
  for (const std::int32_t c : members) {
    const std::int32_t cx = c % cells.w;
    const std::int32_t cy = c / cells.w;
    bool edge = false;
    for (std::int32_t ny = cy - 1; ny <= cy + 1 && !edge; ++ny) {
      for (std::int32_t nx = cx - 1; nx <= cx + 1 && !edge; ++nx) {
        edge = nx < 0 || ny < 0 || nx >= cells.w || ny >= cells.h ||
               cells.kind[cells.local(nx, ny)] == WindowCells::kBlocked ||
               cells.problem.colourAt(cells.x0 + nx, cells.y0 + ny) != colour;
      }
    }
    nearEdge[static_cast<std::size_t>(c)] = edge ? 1 : 0;
  }
  return nearEdge;
}

// The arrays of a model's columns as they grow, kept from one piece to the next: each piece
// takes copies of their exact size, so that a batch of thousands of pieces holds no room to grow.
struct ColumnArrays {
  std::vector<std::int32_t> start;
  std::vector<std::int32_t> index;
  std::vector<double> cost;
  std::vector<LocalSearch::PieceColumn> columns;
};

// The model's columns: every shape of the piece's colour on cells of the piece, the small ones
// only where they touch its edge or are a brick of the layout as it lies (a whole region: only
// those of fewer than kRegionInteriorArea cells, near its edge). Inside a piece the least
// layouts use large bricks, and the model shrinks to a third. Returns the largest column
// covering each row.
class PieceColumns {
 public:
  PieceColumns(const WindowCells& cells, const std::vector<std::int32_t>& row,
               const std::vector<Shape>& shapes, LocalSearch::PieceShapes offer)
      : cells_(cells), row_(row), shapes_(shapes), offer_(offer) {}

  std::vector<std::int32_t> add(const std::vector<std::int32_t>& members,
                                const std::vector<Placement>& bricks, std::int32_t colour,
                                LocalSearch::WindowPiece& piece, ColumnArrays& arrays) const {
    arrays.start.clear();
    arrays.index.clear();
    arrays.cost.clear();
    arrays.columns.clear();
    std::int32_t largestArea = 0;
    for (const Shape& s : shapes_) largestArea = std::max(largestArea, s.area());
    std::vector<std::int32_t> largest(members.size(), 0);
    // Fewer bricks first; among as many, the larger sum of squared areas (StripCost's order):
    // the squares of a whole solution stay below 1 / delta.
    const double delta = 1.0 / (1.0 + static_cast<double>(members.size()) * largestArea);
    arrays.start.push_back(0);
    const std::vector<std::uint8_t> nearEdge = NearEdge(cells_, members, colour);
    std::vector<const Placement*> oldAt(cells_.kind.size(), nullptr);
    for (const std::int32_t id : piece.old) {
      const Placement& b = bricks[static_cast<std::size_t>(id)];
      oldAt[cells_.local(b.x0 - cells_.x0, b.y0 - cells_.y0)] = &b;
    }
    for (const std::int32_t c : members) {
      const std::int32_t cx = c % cells_.w;
      const std::int32_t cy = c / cells_.w;
      const std::int32_t origin = (cells_.y0 + cy) * cells_.problem.width + cells_.x0 + cx;
      for (std::size_t k = 0; k < shapes_.size(); ++k) {
        const Shape& s = shapes_[k];
        if (!fits(cx, cy, s, colour)) continue;
        if (small(s, oldAt[cells_.local(cx, cy)]) && !touches(cx, cy, s, nearEdge)) continue;
        for (std::int32_t y = cy; y < cy + s.ey; ++y) {
          for (std::int32_t x = cx; x < cx + s.ex; ++x) {
            const std::int32_t r = row_[cells_.local(x, y)];
            arrays.index.push_back(r);
            largest[static_cast<std::size_t>(r)] =
                std::max(largest[static_cast<std::size_t>(r)], s.area());
          }
        }
        arrays.start.push_back(static_cast<std::int32_t>(arrays.index.size()));
        arrays.cost.push_back(1.0 - delta * s.area() * s.area());
        arrays.columns.push_back({origin, static_cast<std::int32_t>(k)});
      }
    }
    piece.colour = colour;
    piece.model.start.assign(arrays.start.begin(), arrays.start.end());
    piece.model.index.assign(arrays.index.begin(), arrays.index.end());
    piece.model.cost.assign(arrays.cost.begin(), arrays.cost.end());
    piece.columns.assign(arrays.columns.begin(), arrays.columns.end());
    return largest;
  }

 private:
  bool fits(std::int32_t cx, std::int32_t cy, const Shape& s, std::int32_t colour) const {
    return RectangleFits(cx, cy, s.ex, s.ey, cells_.w, cells_.h,
                         [&](std::int32_t x, std::int32_t y) {
                           const std::size_t n = cells_.local(x, y);
                           return cells_.kind[n] != WindowCells::kBlocked && row_[n] >= 0 &&
                                  cells_.problem.colourAt(cells_.x0 + x, cells_.y0 + y) == colour;
                         });
  }
  // A shape offered only near the piece's edge: `old` is the brick of the layout with its
  // origin at the shape's, where there is one.
  bool small(const Shape& s, const Placement* old) const {
    if (offer_ == LocalSearch::PieceShapes::kWholeRegion) return s.area() < kRegionInteriorArea;
    const std::int32_t interior =
        offer_ == LocalSearch::PieceShapes::kTakenUp ? kTakenUpInteriorArea : kInteriorArea;
    return s.area() < interior && (old == nullptr || old->ex != s.ex || old->ey != s.ey);
  }
  // Whether the shape with its first cell at (cx, cy) holds a cell near the piece's edge.
  bool touches(std::int32_t cx, std::int32_t cy, const Shape& s,
               const std::vector<std::uint8_t>& nearEdge) const {
    for (std::int32_t y = cy; y < cy + s.ey; ++y) {
      for (std::int32_t x = cx; x < cx + s.ex; ++x) {
        if (nearEdge[cells_.local(x, y)] != 0) return true;
      }
    }
    return false;
  }

  const WindowCells& cells_;
  const std::vector<std::int32_t>& row_;
  const std::vector<Shape>& shapes_;
  const LocalSearch::PieceShapes offer_;
};

// The piece's bricks above its counting bound: the largest column covering each row that must
// be covered gives the bound.
std::int64_t GapOf(const LocalSearch::WindowPiece& piece,
                   const std::vector<std::int32_t>& largest) {
  CountingBound bound;
  for (std::size_t r = 0; r < largest.size(); ++r) {
    if (piece.model.must[r] != 0) bound.add(largest[r]);
  }
  return static_cast<std::int64_t>(piece.old.size()) - bound.bricks();
}

}  // namespace

std::vector<LocalSearch::WindowPiece> LocalSearch::windowPieces(std::int32_t x0, std::int32_t y0,
                                                                std::int32_t x1, std::int32_t y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, problem_.width);
  y1 = std::min(y1, problem_.height);
  if (x1 <= x0 || y1 <= y0) return {};
  if (!unsettled(std::make_tuple(x0, y0, x1, y1), windowsSettled_)) return {};
  return piecesIn({x0, y0, x1, y1}, bricksInside(x0, y0, x1, y1), -1, PieceShapes::kWindow);
}

std::optional<LocalSearch::WindowPiece> LocalSearch::regionPiece(const Rect& box,
                                                                 std::int32_t cell) {
  auto pieces =
      piecesIn(box, bricksInside(box.x0, box.y0, box.x1, box.y1), cell, PieceShapes::kWholeRegion);
  if (pieces.empty()) return std::nullopt;
  return std::move(pieces.front());
}

std::vector<LocalSearch::WindowPiece> LocalSearch::takenUpPieces(
    const Rect& firstCells, const std::function<bool(const Placement&)>& takeUp) const {
  // Each brick once, met at its first cell: in the order of its first cell, as bricksInside
  // gives them.
  std::vector<std::int32_t> inside;
  Rect box{problem_.width, problem_.height, 0, 0};
  for (std::int32_t y = std::max(firstCells.y0, 0); y < std::min(firstCells.y1, problem_.height);
       ++y) {
    for (std::int32_t x = std::max(firstCells.x0, 0); x < std::min(firstCells.x1, problem_.width);
         ++x) {
      const std::int32_t id = owner_[static_cast<std::size_t>(y) * problem_.width + x];
      if (id < 0) continue;
      const Placement& p = bricks_[static_cast<std::size_t>(id)];
      if (p.x0 != x || p.y0 != y || !takeUp(p)) continue;
      inside.push_back(id);
      box = {std::min(box.x0, p.x0), std::min(box.y0, p.y0), std::max(box.x1, p.x0 + p.ex),
             std::max(box.y1, p.y0 + p.ey)};
    }
  }
  if (inside.empty()) return {};
  // The free cells beside the bricks too.
  box = {std::max(box.x0 - 1, 0), std::max(box.y0 - 1, 0), std::min(box.x1 + 1, problem_.width),
         std::min(box.y1 + 1, problem_.height)};
  return piecesIn(box, inside, -1, PieceShapes::kTakenUp);
}

std::vector<LocalSearch::WindowPiece> LocalSearch::piecesIn(const Rect& r,
                                                            const std::vector<std::int32_t>& inside,
                                                            std::int32_t seed,
                                                            PieceShapes offer) const {
  std::vector<WindowPiece> pieces;
  if (inside.size() <= 1) return pieces;
  const WindowCells cells = CellsOf(problem_, shapes_, owner_, bricks_, r, inside);
  std::vector<std::int32_t> row(cells.kind.size(), -1);
  std::vector<std::int32_t> members;
  std::vector<std::int32_t> stack;
  ColumnArrays arrays;
  for (std::size_t first = 0; first < cells.kind.size(); ++first) {
    if (cells.kind[first] == WindowCells::kBlocked || row[first] >= 0) continue;
    if (seed >= 0 &&
        first != cells.local(seed % problem_.width - r.x0, seed / problem_.width - r.y0)) {
      continue;
    }
    const auto cell = static_cast<std::int32_t>(first);
    const std::int32_t colour = cells.colourAt(cell);
    FillPiece(cells, cell, row, stack, members);
    WindowPiece piece;
    HeldRows(cells, owner_, members, piece);
    if (piece.old.size() <= 1) continue;
    // A piece of a region laid at its least has nothing to gain.
    if (std::any_of(members.begin(), members.end(),
                    [&](std::int32_t c) { return least_[cells.picture(c)] != 0; })) {
      continue;
    }
    const PieceColumns columns(cells, row, shapes_[static_cast<std::size_t>(colour)], offer);
    piece.gap = GapOf(piece, columns.add(members, bricks_, colour, piece, arrays));
    if (piece.gap <= 0) continue;
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

Placement LocalSearch::placementOf(const WindowPiece& piece, std::int32_t k) const {
  const PieceColumn& column = piece.columns[static_cast<std::size_t>(k)];
  const Shape& s =
      shapes_[static_cast<std::size_t>(piece.colour)][static_cast<std::size_t>(column.shape)];
  const std::int32_t w = problem_.width;
  return {column.origin % w, column.origin / w, s.ex, s.ey, s.type, piece.colour, s.orientation};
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
    const Placement p = placementOf(piece, k);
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
  // Each new brick lies on cells of the piece's bricks or on free cells: a free cell that a
  // piece beside it has covered meanwhile keeps that brick.
  for (const std::int32_t k : chosen) {
    const Placement p = placementOf(piece, k);
    for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
      for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
        const std::int32_t id = owner_[static_cast<std::size_t>(y) * problem_.width + x];
        if (id >= 0 && std::find(piece.old.begin(), piece.old.end(), id) == piece.old.end()) {
          return false;
        }
      }
    }
  }
  for (const std::int32_t id : piece.old) remove(id);
  for (const std::int32_t k : chosen) add(placementOf(piece, k));
  return true;
}

bool LocalSearch::markLeast(const WindowPiece& piece, const std::vector<std::int32_t>& chosen) {
  if (chosen.size() > piece.old.size() || !squaresOf(piece, chosen)) return false;
  for (const std::int32_t k : chosen) {
    const Placement p = placementOf(piece, k);
    for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
      std::fill_n(least_.begin() + static_cast<std::ptrdiff_t>(y) * problem_.width + p.x0, p.ex,
                  std::uint8_t{1});
    }
  }
  return true;
}

}  // namespace tilemond
