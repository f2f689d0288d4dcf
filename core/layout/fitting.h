#pragma once

#include <cstdint>

#include "core/layout/drawing.h"
#include "core/layout/workspace.h"

namespace tilemond {

// Lays every brick of `type` that still fits by the classic greedy rule (greedy_rule.h): the
// whole first pass (Columns along x, orientation 1), then the whole second pass (turned, 2),
// each in scan order (x outer, y inner).
// Each laid brick is marked in ws.CoveredCells (and its free bits), drawn into `drawing`,
// counted in ws.BrickCounts and written to ws.LDrawLines. Takes time in proportion to the cells
// of the picture, whatever the size of the brick.
void PlaceBricksOfType(Workspace& ws, ResultDrawing& drawing, std::int32_t type);

// Lays the brick with origin (x0, y0) and extents ex, ey if every cell it covers is free and
// holds `colour` in this run (a placement reaching outside the picture never fits).
// Returns true iff laid. Does not count the brick; PlaceBricksOfType does.
bool TryPlaceBrick(Workspace& ws, ResultDrawing& drawing, std::int32_t x0, std::int32_t y0,
                   std::int32_t ex, std::int32_t ey, std::int32_t type, std::int32_t colour,
                   std::int32_t orientation);

}  // namespace tilemond
