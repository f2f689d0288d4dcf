#pragma once

#include <cstdint>
#include <functional>

#include "drawing.h"
#include "fewest_cover.h"
#include "picture.h"
#include "tables.h"
#include "workspace.h"

namespace tilemond {

// Tick states the layout run reads from the selection matrix: cell[c][t] for the cell box of
// colour c and type t, row[t] for the row box of type t. Every box not set is ticked, for a
// catalogue of any size.
struct MatrixTicks {
  IndexTable<bool> cell{true};
  IndexLine<bool> row{true};
};

// AllowedMatrix[c][t] := cell box and row box both ticked; BrickCounts[t][c] := 0.
void FillAllowedMatrix(Workspace& ws, const MatrixTicks& ticks);

// Called after each brick type is laid, with the type index; the windows repaint there.
using TypeLaidCallback = std::function<void(std::int32_t type)>;

// The part of every layout run before the first brick: starts the model, takes the size of
// `reduced` and the stud size, resets `drawing`, fills ColourGrid, uncovers every cell, sets the
// fitting's bit tables and zeroes the counts. Throws Error, changing nothing, for a picture wider
// or higher than kGridSide or a stud size below 1.
void StartLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
                 ResultDrawing& drawing);

// How the bricks are chosen: greedy, largest type first in scan order (the classic layout), or
// as few bricks as the search finds (LayFewestBricks).
enum class LayoutStrategy { kGreedy, kFewest };

// The classic layout run after the allowed matrix is filled: StartLayout, then the types from
// the largest index to the smallest, calling `afterType` after each. The grid of `drawing` is
// left as it is; the caller sets it.
void LayBricks(Workspace& ws, const Picture& reduced, std::int32_t studSize, ResultDrawing& drawing,
               const TypeLaidCallback& afterType = {});

// FillAllowedMatrix, then LayBricks (or LayFewestBricks, given `exact` as its window solver):
// the whole run as the batch tool and the tests use it.
void RunLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
               const MatrixTicks& ticks, ResultDrawing& drawing,
               const TypeLaidCallback& afterType = {},
               LayoutStrategy strategy = LayoutStrategy::kGreedy, const CoverSolver& exact = {});

}  // namespace tilemond
