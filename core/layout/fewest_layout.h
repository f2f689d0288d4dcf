#pragma once

#include <cstdint>
#include <vector>

#include "core/base/picture.h"
#include "core/layout/drawing.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "core/tiling/fewest.h"

namespace tilemond {

// The problem the fewest-bricks layout solves for a started run on `reduced`: each cell's
// palette index (the first colour whose Value equals the pixel, -1 where none does), the
// catalogue's type dimensions and the allowed matrix.
TilingProblem TilingProblemOf(const Workspace& ws, const Picture& reduced);

// Writes `bricks` into the run as greedy fitting writes its own: marks their cells covered, draws
// each brick, counts it and appends its LDraw line. The bricks go by type from the largest index
// down, within a type orientation 1 before 2, within those in scan order (x outer, y inner), so
// the model is grouped by type as the classic one is; `afterType` is called after each type.
void WritePlacements(Workspace& ws, ResultDrawing& drawing, std::vector<Placement> bricks,
                     const TypeLaidCallback& afterType = {});

// The layout run of the fewest-bricks layout after the allowed matrix is filled: StartLayout,
// FewestPlacements (with `exact` as its window solver, where given), WritePlacements. Same
// errors as LayBricks.
void LayFewestBricks(Workspace& ws, const Picture& reduced, std::int32_t studSize,
                     ResultDrawing& drawing, const TypeLaidCallback& afterType = {},
                     const FewestLimits& limits = {}, const CoverSolver& exact = {});

}  // namespace tilemond
