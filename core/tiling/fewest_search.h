#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/tiling/fewest.h"
#include "core/tiling/fewest_cover.h"
#include "core/tiling/fewest_shapes.h"
#include "core/tiling/fewest_strip.h"

namespace tilemond {

// Calls job(i, worker) once for every i below `count`, on the caller's thread (worker 0) and one
// more (worker 1). For the result not to depend on the threads, what a job leaves behind must
// depend on its index alone. A job that throws ends the handing out of jobs; the failure is thrown
// again here once both workers have stopped.
void RunSideBySide(std::size_t count, const std::function<void(std::size_t, int)>& job);

// A layout that improves itself strip by strip. A strip's bricks that lie wholly inside it are
// taken up and their cells laid anew, together with the free cells of the strip that a brick of
// their colour could cover, by an exact solver; the new bricks replace the old ones only when
// they rank better (fewer, or as many and larger). So the layout never gains a brick, and every
// cell covered stays covered.
class LocalSearch {
 public:
  LocalSearch(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
              const std::vector<Placement>& start);

  // A rectangle [x0, x1) x [y0, y1) of the picture.
  struct Rect {
    std::int32_t x0, y0, x1, y1;
  };

  // Re-solves each rectangle (clipped to the picture; its shorter side at most kMaxStripAcross)
  // with SolveStrip and keeps the new bricks when their StripCost is lower, one rectangle after
  // the other, before each asking `stop` whether to end. A rectangle in which nothing changed
  // since it was last solved is not solved again. The rectangles must not overlap: their pieces
  // are solved side by side on two threads and taken back in the rectangles' order, with the
  // layout and the work of solving them one after the other. `late` (a clock) ends the making
  // ready and the solving wherever it is: a rectangle with a piece left unsolved keeps its
  // bricks, the others are still taken back. Returns true iff it changed the layout.
  bool improveStrips(
      const std::vector<Rect>& rects, std::size_t maxEntries, const std::function<bool()>& stop,
      const std::function<bool()>& late = [] { return false; });

  // The placement a model's column stands for: the shape `shape` of the piece's colour with its
  // first cell at picture cell `origin` (y * width + x). A quarter of a Placement's bytes: a
  // batch of windows holds millions of them at 999 x 999 cells.
  struct PieceColumn {
    std::int32_t origin = 0;
    std::int32_t shape = 0;
  };

  // A piece of a window made ready for an exact solver: the bricks it would replace, its colour,
  // the placements its model's columns stand for (placementOf), and how many bricks more than
  // its counting bound it holds.
  struct WindowPiece {
    std::vector<std::int32_t> old;
    std::int32_t colour = 0;
    std::vector<PieceColumn> columns;
    CoverProblem model;
    std::int64_t gap = 0;
  };

  // The pieces of the rectangle [x0, x1) x [y0, y1) (clipped to the picture) worth an exact
  // solver: cells of one colour joined side by side, each holding the cells of two or more
  // bricks wholly inside the rectangle (rows that must be covered) and the free cells of its
  // colour (rows that may be). Small shapes are offered only near the piece's edge. A piece whose
  // bricks already meet its counting bound is left out, and so is a piece of a region laid at its
  // least (markLeast) and a rectangle in which nothing changed since it was last asked for.
  std::vector<WindowPiece> windowPieces(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                        std::int32_t y1);

  // The whole region (cells of one colour joined side by side) of picture cell `cell` (y * width
  // + x) as one piece, `box` holding the region: its cells held and free, every shape of its
  // colour offered, the smallest (one or two cells) only near the region's edge; so the model
  // depends on the cells covered alone, and its optimum is the least layout of the region (with
  // those shapes) that covers every cell now covered. Nothing when the region holds fewer than
  // two bricks, or its bricks meet its counting bound, or it is laid at its least (markLeast).
  std::optional<WindowPiece> regionPiece(const Rect& box, std::int32_t cell);

  // Which small shapes a piece offers inside it: as a window's (windowPieces), a whole region's
  // (regionPiece) or taken-up bricks' (takenUpPieces).
  enum class PieceShapes : std::uint8_t { kWindow, kWholeRegion, kTakenUp };

  // The pieces of the bricks whose first cells lie in `firstCells` and for which `takeUp` holds,
  // taken up together: cells of one colour joined side by side, each holding the cells of two or
  // more such bricks (rows that must be covered) and the free cells of its colour beside them
  // (rows that may be), every shape offered on them but the shape of one cell, which is offered
  // near the piece's edge and where a brick of the layout lies. A piece whose bricks meet its
  // counting bound is left out, and so is a piece of a region laid at its least (markLeast).
  std::vector<WindowPiece> takenUpPieces(const Rect& firstCells,
                                         const std::function<bool(const Placement&)>& takeUp) const;

  // Marks the cells of the piece's `chosen` columns as laid at their least, which the caller
  // knows (a least solution of the whole region's model): window pieces that hold one of them
  // are no longer offered. Only where `chosen` is a valid solution of the model with no more
  // bricks than the piece holds; returns true iff it marked.
  bool markLeast(const WindowPiece& piece, const std::vector<std::int32_t>& chosen);

  // Replaces the piece's bricks by the solver's `chosen` columns when they rank better
  // (StripCost) and are a valid solution of its model. Returns true iff it changed the layout.
  bool replace(const WindowPiece& piece, const std::vector<std::int32_t>& chosen);

  // Gives back the strip programme's tables of both workers (StripScratch: up to 32 MB each,
  // grown by the largest piece solved); the strips grow them again when they next run. Changes
  // no layout and no work.
  void releaseStripScratch() { scratch_ = {}; }

  // The work spent by the solvers so far (SolveStrip's `work`).
  std::int64_t workSpent() const { return workSpent_; }
  std::vector<Placement> placements() const;
  // The number of bricks laid now.
  std::int64_t brickCount() const;

 private:
  using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

  // A rectangle made ready for SolveStrip, and its pieces once laid.
  struct StripJob {
    Rect clipped;
    bool alongX = true;
    StripProblem strip;
    std::vector<std::int32_t> inside;
    std::vector<StripPiece> pieces;
  };
  // The rectangle clipped to the picture, or nothing when it is empty or too wide for a strip.
  std::optional<Rect> stripRect(const Rect& r) const;
  // The job for a clipped rectangle, or nothing when it has nothing to solve now.
  std::optional<StripJob> prepareStrip(const Rect& r) const;
  // Takes a laid job back: keeps its bricks when they rank better. True iff it changed the layout.
  bool commitStrip(const StripJob& job, const std::unordered_map<std::string, LaidPiece>& pieces);

  void add(const Placement& p);
  void remove(std::int32_t id);
  // Marks the rectangle as solved; false when nothing in it has changed since it was last.
  bool unsettled(const Key& key, std::map<Key, std::int64_t>& settled);
  // unsettled without marking.
  bool changedSince(const Key& key, const std::map<Key, std::int64_t>& settled) const;
  // The pieces of the clipped rectangle `r` whose bricks `inside` (each once, wholly inside it,
  // in the order of their first cells) are taken up, or with `seed` >= 0 only the piece of that
  // picture cell; `offer` says which small shapes they offer inside.
  std::vector<WindowPiece> piecesIn(const Rect& r, const std::vector<std::int32_t>& inside,
                                    std::int32_t seed, PieceShapes offer) const;
  // The sum of squared areas of the piece's `chosen` columns, or nothing when they are not a
  // solution of its model (a column it lacks, two on one cell, a must cell left open).
  std::optional<std::int64_t> squaresOf(const WindowPiece& piece,
                                        const std::vector<std::int32_t>& chosen) const;
  // The placement that column k of the piece's model stands for.
  Placement placementOf(const WindowPiece& piece, std::int32_t k) const;
  // The ids of the bricks wholly inside the rectangle, each once.
  std::vector<std::int32_t> bricksInside(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                         std::int32_t y1) const;

  const TilingProblem& problem_;
  const std::vector<std::vector<Shape>>& shapes_;
  std::vector<std::int32_t> owner_;      // brick id per cell, -1 where none
  std::vector<std::int64_t> changedAt_;  // the change counter when the cell's owner last changed
  std::vector<std::uint8_t> least_;      // 1 where the cell's region is laid at its least
  std::vector<Placement> bricks_;
  std::vector<std::uint8_t> alive_;
  std::vector<std::int32_t> freeIds_;
  std::int64_t changes_ = 0;
  std::int64_t workSpent_ = 0;
  StripMemo memo_;
  // The strip programme's memory for each of RunSideBySide's two workers.
  std::array<StripScratch, 2> scratch_;
  // Rectangles solved, with the change counter at that time: strips and windows apart.
  std::map<Key, std::int64_t> settled_;
  std::map<Key, std::int64_t> windowsSettled_;
};

}  // namespace tilemond
