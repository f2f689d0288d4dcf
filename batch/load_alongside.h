#pragma once

#include <memory>

#include "batch/options.h"
#include "core/base/picture.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"

namespace tilemond {

// Whether LoadReducedAlongside serves a run of `options` with the colours enabled in `ws`: the
// picture as it is (no stud width), the plain reduction (which goes row by row), no source
// picture kept aside, and a colour to reduce to (without one the reduction fails, and only after
// the load, whose own failure comes first).
bool LoadsAlongside(const BatchOptions& options, const Catalogue& ws);

// Loads options.picture, presses its brightness steps and reduces it to the colours enabled in
// `ws`, as the steps one after the other do, and makes the layout's cells of the greedy layout,
// all while the picture is decoded: a second thread takes its rows a band at a time as the
// decoder finishes them, while they are still in the cache, so that the layout can start as soon
// as the last row is decoded. Returns the reduced picture; `cells` gets its cells when the run
// lays greedily and the picture fits the layout. Throws what the load would. Only for a run that
// LoadsAlongside serves.
Picture LoadReducedAlongside(Workspace& ws, const BatchOptions& options,
                             std::unique_ptr<CellStart>& cells);

}  // namespace tilemond
