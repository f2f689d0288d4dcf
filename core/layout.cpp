#include "layout.h"

#include <string>

#include "error.h"
#include "fewest_layout.h"
#include "fitting.h"
#include "ldraw.h"

namespace tilemond {

namespace {

void CheckLayoutInputs(const Picture& reduced, std::int32_t studSize) {
  // The colour grid holds kGridSide cells per side; loading admits 999 pixels.
  if (reduced.width() > kGridSide || reduced.height() > kGridSide) {
    throw Error("The picture of " + std::to_string(reduced.width()) + " x " +
                std::to_string(reduced.height()) + " pixels is too large to lay: at most " +
                std::to_string(kGridSide) + " pixels per side fit.");
  }
  if (studSize < 1) throw Error("The brick size must be at least 1 pixel per stud.");
}

}  // namespace

void FillAllowedMatrix(Workspace& ws, const MatrixTicks& ticks) {
  for (std::int32_t c = 0; c < ws.ColourCount; ++c) {
    for (std::int32_t t = 0; t < ws.BrickTypeCount; ++t) {
      ws.AllowedMatrix[c][t] = ticks.cell[c][t] && ticks.row[t] ? 1 : 0;
      ws.BrickCounts[t][c] = 0;
    }
  }
}

void StartLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
                 ResultDrawing& drawing) {
  CheckLayoutInputs(reduced, studSize);
  StartModel(ws.LDrawLines);
  ws.WorkPicture = reduced;
  ws.PictureHeight = ws.WorkPicture.height();
  ws.PictureWidth = ws.WorkPicture.width();
  ws.StudSize = studSize;
  drawing.reset(studSize, ws.PictureWidth, ws.PictureHeight);

  for (std::int32_t x = 0; x < ws.PictureWidth; ++x) {
    for (std::int32_t y = 0; y < ws.PictureHeight; ++y) {
      const Colour pixel = ws.WorkPicture.pixel(x, y);
      for (std::int32_t k = 0; k < ws.ColourCount; ++k) {
        if (ws.Palette[k].Value == pixel) {
          ws.ColourGrid(x, y) = k;
          break;
        }
      }
    }
  }
  for (std::int32_t t = 0; t < ws.BrickTypeCount; ++t) {
    for (std::int32_t c = 0; c < ws.ColourCount; ++c) ws.BrickCounts[t][c] = 0;
  }
}

void LayBricks(Workspace& ws, const Picture& reduced, std::int32_t studSize, ResultDrawing& drawing,
               const TypeLaidCallback& afterType) {
  StartLayout(ws, reduced, studSize, drawing);
  for (std::int32_t t = ws.BrickTypeCount - 1; t >= 0; --t) {
    PlaceBricksOfType(ws, drawing, t);
    if (afterType) afterType(t);
  }
}

void RunLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
               const MatrixTicks& ticks, ResultDrawing& drawing,
               const TypeLaidCallback& afterType, LayoutStrategy strategy) {
  CheckLayoutInputs(reduced, studSize);
  FillAllowedMatrix(ws, ticks);
  if (strategy == LayoutStrategy::kFewest) {
    LayFewestBricks(ws, reduced, studSize, drawing, afterType);
  } else {
    LayBricks(ws, reduced, studSize, drawing, afterType);
  }
}

}  // namespace tilemond
