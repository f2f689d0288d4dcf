#include "fitting.h"

#include "ldraw.h"

namespace tilemond {

bool TryPlaceBrick(Workspace& ws, ResultDrawing& drawing, std::int32_t x0, std::int32_t y0,
                   std::int32_t ex, std::int32_t ey, std::int32_t type, std::int32_t colour,
                   std::int32_t orientation) {
  Picture& work = ws.WorkPicture;
  const Colour value = ws.Palette[colour].Value;
  // Reads outside the picture never match; checking the extent first gives the same answer.
  if (x0 + ex > work.width() || y0 + ey > work.height()) return false;
  if (x0 < 0 || y0 < 0) return false;
  for (std::int32_t i = 0; i < ex; ++i) {
    for (std::int32_t j = 0; j < ey; ++j) {
      if (work.row(y0 + j)[x0 + i] != value) return false;
    }
  }
  for (std::int32_t i = 0; i < ex; ++i) {
    for (std::int32_t j = 0; j < ey; ++j) work.row(y0 + j)[x0 + i] = kUsedMarker;
  }
  drawing.addBrick(LaidBrick{x0, y0, ex, ey, value});
  ws.LDrawLines.push_back(LDrawBrickLine(ws.Palette[colour].LDrawCode, x0, y0, ex, ey, orientation,
                                         ws.BrickTypes[type].PartNumber));
  return true;
}

void PlaceBricksOfType(Workspace& ws, ResultDrawing& drawing, std::int32_t type) {
  const BrickType& brick = ws.BrickTypes[type];
  const std::int32_t passes[2][3] = {{brick.Columns, brick.Rows, 1},
                                     {brick.Rows, brick.Columns, 2}};
  for (const auto& pass : passes) {
    for (std::int32_t x = 0; x < ws.PictureWidth; ++x) {
      for (std::int32_t y = 0; y < ws.PictureHeight; ++y) {
        const std::int32_t colour = ws.ColourGrid(x, y);
        if (ws.AllowedMatrix[colour][type] == 0) continue;
        // The first pixel the fit test reads; most cells are covered already and stop here.
        if (ws.WorkPicture.pixel(x, y) != ws.Palette[colour].Value) continue;
        if (TryPlaceBrick(ws, drawing, x, y, pass[0], pass[1], type, colour, pass[2])) {
          ++ws.BrickCounts[type][colour];
        }
      }
    }
  }
}

}  // namespace tilemond
