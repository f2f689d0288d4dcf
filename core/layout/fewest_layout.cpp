/*
 * Lays a picture by turning the started run into a separate tiling problem, having it solved, and
 * writing the placements back as covered cells, drawn bricks, model lines and counts. The allowed
 * matrix must be filled beforehand, and StartLayout must run before the other steps: the problem
 * takes its size from the workspace, and the writing adds to lists and counts that have to start
 * empty.
 */
#include "core/layout/fewest_layout.h"

#include <algorithm>
#include <tuple>

#include "core/catalogue/palette_index.h"
#include "core/export/ldraw.h"

namespace tilemond {

TilingProblem TilingProblemOf(const Workspace& ws, const Picture& reduced) {
  TilingProblem problem;
  problem.width = ws.PictureWidth;
  problem.height = ws.PictureHeight;
  problem.colourCount = ws.ColourCount;
  problem.cells.assign(static_cast<std::size_t>(problem.width) * problem.height, -1);
  const PaletteIndex palette(ws);
  for (std::int32_t y = 0; y < problem.height; ++y) {
    for (std::int32_t x = 0; x < problem.width; ++x) {
      // Cells go row by row here, unlike the workspace's columns: at width 4, cell (1, 2) is entry
      // 9.
      problem.cells[static_cast<std::size_t>(y) * problem.width + x] =
          palette.index(reduced.pixel(x, y));
    }
  }
  for (std::int32_t t = 0; t < ws.BrickTypeCount; ++t) {
    problem.rows.push_back(ws.BrickTypes[t].Rows);
    problem.columns.push_back(ws.BrickTypes[t].Columns);
  }
  for (std::int32_t c = 0; c < ws.ColourCount; ++c) {
    for (std::int32_t t = 0; t < ws.BrickTypeCount; ++t) {
      // Entry c * BrickTypeCount + t: with 3 types, colour 2 and type 1 land at 7.
      problem.allowed.push_back(ws.AllowedMatrix[c][t] != 0 ? 1 : 0);
    }
  }
  return problem;
}

void WritePlacements(Workspace& ws, ResultDrawing& drawing, std::vector<Placement> bricks,
                     const TypeLaidCallback& afterType) {
  std::sort(bricks.begin(), bricks.end(), [](const Placement& a, const Placement& b) {
    // Negating the type puts the largest first, matching the loop below. Its single cursor relies
    // on this: a brick out of order would stop it, and the bricks after it would not be written.
    return std::make_tuple(-a.type, a.orientation, a.x0, a.y0) <
           std::make_tuple(-b.type, b.orientation, b.x0, b.y0);
  });
  auto next = bricks.begin();
  for (std::int32_t t = ws.BrickTypeCount - 1; t >= 0; --t) {
    for (; next != bricks.end() && next->type == t; ++next) {
      const Placement& p = *next;
      const PaletteColour& colour = ws.Palette[p.colour];
      for (std::int32_t y = p.y0; y < p.y0 + p.ey; ++y) {
        for (std::int32_t x = p.x0; x < p.x0 + p.ex; ++x) {
          ws.CoveredCells[static_cast<std::size_t>(x) * kGridSide + y] = 1;
        }
      }
      drawing.addBrick(LaidBrick{p.x0, p.y0, p.ex, p.ey, colour.Value});
      AddLDrawBrickLine(ws.LDrawLines, colour.LDrawCode, p.x0, p.y0, p.ex, p.ey, p.orientation,
                        ws.BrickTypes[t].PartNumber);
      ++ws.BrickCounts[t][p.colour];
    }
    // Runs for types without bricks too, so the caller hears of each type once.
    if (afterType) afterType(t);
  }
}

void LayFewestBricks(Workspace& ws, const Picture& reduced, std::int32_t studSize,
                     ResultDrawing& drawing, const TypeLaidCallback& afterType,
                     const FewestLimits& limits, const CoverSolver& exact) {
  StartLayout(ws, reduced, studSize, drawing);
  WritePlacements(ws, drawing, FewestPlacements(TilingProblemOf(ws, reduced), limits, exact),
                  afterType);
}

}  // namespace tilemond
