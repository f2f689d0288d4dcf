#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/tiling/fewest_cover.h"
#include "core/tiling/grid.h"

namespace tilemond {

// The fewest-bricks layout as a pure problem on a grid of palette indices: no pictures, no
// workspace. The catalogue enters only as each type's two dimensions and the allowed matrix, so
// any number of colours and types works.

// One brick as laid: origin cell, extents along x and y, type index, palette index and the
// orientation of the greedy pass that lays this shape (1: Columns along x, 2: turned).
struct Placement {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t ex = 0;
  std::int32_t ey = 0;
  std::int32_t type = 0;
  std::int32_t colour = 0;
  std::int32_t orientation = 1;
  friend bool operator==(const Placement&, const Placement&) = default;
};

struct TilingProblem {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Palette index of cell (x, y) at y * width + x; -1 for a cell no brick may cover.
  std::vector<std::int32_t> cells;
  // rows[t] and columns[t]: the dimensions of type t.
  std::vector<std::int32_t> rows;
  std::vector<std::int32_t> columns;
  // allowed[c * types + t] != 0 where type t may be laid in colour c.
  std::vector<std::uint8_t> allowed;
  std::int32_t colourCount = 0;

  std::int32_t typeCount() const { return static_cast<std::int32_t>(rows.size()); }
  std::int32_t colourAt(std::int32_t x, std::int32_t y) const {
    return cells[static_cast<std::size_t>(y) * width + x];
  }
  bool isAllowed(std::int32_t colour, std::int32_t type) const {
    return allowed[static_cast<std::size_t>(colour) * rows.size() + type] != 0;
  }
};

// The classic greedy rule (greedy_rule.h) on the problem. Returns the bricks in the order laid.
std::vector<Placement> GreedyPlacements(const TilingProblem& problem);

// The same rule on a grid of `width` x `height` cells given column by column, as the passes scan
// it: the palette index of cell (x, y) at x * height + y, -1 for a cell no brick may cover; the
// types and the allowed matrix are those of `types`. Nothing once `stop` (where given; asked
// before each column of each pass) says so.
std::optional<std::vector<Placement>> GreedyOnColumns(std::vector<std::int16_t> cells,
                                                      std::int32_t width, std::int32_t height,
                                                      const TilingProblem& types,
                                                      const std::function<bool()>& stop);

// Region number per cell (-1 for cells of no colour): cells of one colour joined side by side,
// numbered from 0 in the order of their first cell; `count` is set to the number of regions.
std::vector<std::int32_t> RegionsOf(const TilingProblem& problem, std::int32_t& count);

// Mosaics of at most this many cells end on their work limit alone: no clock is asked at all.
// Larger ones end on their work limit too, and have a clock beside it only as a safety net.
inline constexpr std::int64_t kUntimedCells = 128 * 128;
// Up to this many cells the exact solver's work grows in proportion to the cells; beyond, by an
// eighth of that (FewestExactWork).
inline constexpr std::int64_t kFullShareCells = 256 * 256;

// What a fewest-bricks run has done so far, as its watch hears it.
struct FewestProgress {
  // The share of the run's work budget spent, from 0 to 1; 1 once the run has ended.
  double done = 0;
  // The bricks of the best layout found so far (0 before the start is laid).
  std::int64_t bricks = 0;
};

// Who watches a fewest-bricks run. `report` hears what the run has done, at most once every
// `every` and once more at its end (done 1); it is called from whichever of the run's threads
// notices the time, never from two at once. Once `cancel` is set, the run ends as soon as it
// can with the best layout found so far, which keeps every rule of a finished one and has no
// more bricks than greedy. Neither changes the layout of a run that is not cancelled.
struct FewestWatch {
  std::function<void(const FewestProgress&)> report;
  std::chrono::milliseconds every{250};
  const std::atomic<bool>* cancel = nullptr;
};

struct FewestLimits {
  // Search effort per cell of the picture, counted in steps of the exact solvers (transitions of
  // the strip programme, nodes of the window search); half of it beyond kFullShareCells cells
  // (FewestSearchWork).
  std::int64_t workPerCell = 3000;
  // The safety net of mosaics of more than kUntimedCells cells, up to kFullShareCells: the
  // wall-clock time after which the best layout found so far is returned even though the work
  // budget is not spent. It is far above the time the work takes on two cores at rest, so it acts
  // only on a machine several times slower or busier than that; then the layout depends on the
  // machine.
  std::chrono::milliseconds budget{20000};
  // Effort of the exact solver for a run of up to kUntimedCells cells, counted as the entries
  // times the rows of the models handed to it (about what a simplex method's time grows with; a
  // model answered before is answered from memory and counts nothing). It is shared by the two
  // threads the windows use. Larger mosaics get more (FewestExactWork).
  std::int64_t exactWork = 450'000'000;
  // The safety net of `budget` for mosaics of more than kFullShareCells cells.
  std::chrono::milliseconds largeBudget{55000};
  // Progress and cancel; nothing watches by default.
  FewestWatch watch{};
};

// The exact solver's work for a mosaic of `cells` cells: `work` (FewestLimits::exactWork) up to
// kUntimedCells cells, in proportion to the cells up to kFullShareCells, and an eighth of that
// proportion for each cell beyond, so that a mosaic of 999 x 999 studs ends well inside a minute
// on two cores.
std::int64_t FewestExactWork(std::int64_t cells, std::int64_t work);

// The strips' work for a mosaic of `cells` cells: `perCell` (FewestLimits::workPerCell) for each
// cell up to kFullShareCells and half of it for each cell beyond, at least 100000.
std::int64_t FewestSearchWork(std::int64_t cells, std::int64_t perCell);

// A layout with as few bricks as the search finds: starts from the best greedy layout of each
// region among eight views of the picture, or the contact rule's where it lays far fewer
// (StartPlacements), and re-solves strips of the picture
// exactly, then (given `exact`) with that solver whole regions too wide for the windows (solved
// beside the strips) and square windows, keeping every change that saves bricks (or, at the same
// count, merges them into larger ones). Covers every cell the greedy
// layout covers (and possibly more where the allowed matrix leaves greedy holes), never with more
// bricks. Deterministic unless the safety net of FewestLimits::budget acts or the watch cancels.
// Returns the bricks in no particular order.
std::vector<Placement> FewestPlacements(const TilingProblem& problem,
                                        const FewestLimits& limits = {},
                                        const CoverSolver& exact = {});

// A lower bound on the bricks of any layout that covers every cell of `mustCover` (cells listed
// as y * width + x): each such cell weighs 1 / the largest placement that could cover it, and
// a brick's cells weigh at most 1 together. Rounded up.
std::int64_t CountingLowerBound(const TilingProblem& problem,
                                const std::vector<std::int32_t>& mustCover);

}  // namespace tilemond
