#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/base/picture.h"
#include "core/base/tables.h"
#include "core/export/exports.h"
#include "core/layout/drawing.h"
#include "core/layout/workspace.h"
#include "core/tiling/fewest.h"
#include "core/tiling/fewest_cover.h"

namespace tilemond {

// Tick states the layout run reads from the selection matrix: cell[c][t] for the cell box of
// colour c and type t, row[t] for the row box of type t. Every box not set is ticked, for a
// catalogue of any size.
struct MatrixTicks {
  IndexTable<bool> cell{true};
  IndexLine<bool> row{true};
  friend bool operator==(const MatrixTicks&, const MatrixTicks&) = default;
};

// AllowedMatrix[c][t] := cell box and row box both ticked and the catalogue denies no such pair;
// BrickCounts[t][c] := 0.
void FillAllowedMatrix(Workspace& ws, const MatrixTicks& ticks);

// Called after each brick type is laid, with the type index; the windows repaint there.
using TypeLaidCallback = std::function<void(std::int32_t type)>;

// The cells of a layout run (ColourGrid, every cell uncovered, the fitting's bit tables) made
// from the rows of the reduced picture as they come, a band at a time, so that they can be made
// while the picture is still being decoded and reduced. Once every row has come, the cells are
// what StartLayout makes of the whole picture, which then leaves them as they are.
class CellStart {
 public:
  // For a reduced picture of `width` x `height` pixels in `ws`. Throws Error, changing nothing,
  // for a picture wider or higher than kGridSide.
  CellStart(Workspace& ws, std::int32_t width, std::int32_t height);
  ~CellStart();
  CellStart(const CellStart&) = delete;
  CellStart& operator=(const CellStart&) = delete;

  // Takes the rows of the picture from the top down to `ready`, which never shrinks from one
  // call to the next: `pixels` holds them one after the other, `width` each, as Picture does.
  // The palette must be the one of construction.
  void addRows(const Colour* pixels, std::int32_t ready);
  // Whether every row has come, for `ws` and a picture of the size of `reduced`.
  bool doneFor(const Workspace& ws, const Picture& reduced) const;

 private:
  struct Bands;
  const Workspace* ws_;
  std::int32_t width_;
  std::int32_t height_;
  std::unique_ptr<Bands> bands_;
};

// The part of every layout run before the first brick: starts the model, takes the size of
// `reduced` and the stud size, resets `drawing`, fills ColourGrid, uncovers every cell, sets the
// fitting's bit tables and zeroes the counts; the cells are left as they are when `cells` made
// them for this picture. Throws Error, changing nothing, for a picture wider or higher than
// kGridSide or a stud size below 1.
void StartLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
                 ResultDrawing& drawing, const CellStart* cells = nullptr);

// How the bricks are chosen: greedy, largest type first in scan order (the classic layout), or
// as few bricks as the search finds (LayFewestBricks).
enum class LayoutStrategy { kGreedy, kFewest };

// The classic layout run after the allowed matrix is filled: StartLayout, then the types from
// the largest index to the smallest, calling `afterType` after each. The grid of `drawing` is
// left as it is; the caller sets it.
void LayBricks(Workspace& ws, const Picture& reduced, std::int32_t studSize, ResultDrawing& drawing,
               const TypeLaidCallback& afterType = {}, const CellStart* cells = nullptr);

// FillAllowedMatrix, then LayBricks (or LayFewestBricks, given `exact` as its window solver and
// `limits` as its budget and watch): the whole run as the batch tool and the tests use it. The
// greedy layout takes the cells that `cells` made (see StartLayout).
void RunLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
               const MatrixTicks& ticks, ResultDrawing& drawing,
               const TypeLaidCallback& afterType = {},
               LayoutStrategy strategy = LayoutStrategy::kGreedy, const CoverSolver& exact = {},
               const CellStart* cells = nullptr, const FewestLimits& limits = {});

// The texts a layout run writes into the count labels: BrickCounts[t][c] in decimal, "" for 0.
CountTexts CountTextsFromBrickCounts(const Workspace& ws);

}  // namespace tilemond
