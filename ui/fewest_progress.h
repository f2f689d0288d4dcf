#pragma once

#include <cstdint>

#include "core/base/picture.h"
#include "core/layout/drawing.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "core/tiling/fewest_cover.h"

class QWidget;

namespace tilemond {

// LayFewestBricks with the search on a second thread while the windows show its progress
// (Dialogs().showProgress: after half a second a dialog of the share of its budget done, with
// Cancel). Cancel ends the search with the best layout found so far, which keeps every rule and
// has no more bricks than greedy; that layout is written as a finished one would be. Returns true
// iff the search was cancelled. Same errors as LayFewestBricks.
bool LayFewestWithProgress(QWidget* parent, Workspace& ws, const Picture& reduced,
                           std::int32_t studSize, ResultDrawing& drawing,
                           const TypeLaidCallback& afterType, const CoverSolver& exact);

}  // namespace tilemond
