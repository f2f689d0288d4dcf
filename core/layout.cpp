#include "layout.h"

#include <algorithm>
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

// Palette index of `pixel`: the first slot whose Value equals it, or -1 for none.
std::int32_t MatchingSlot(const Catalogue& catalogue, Colour pixel) {
  for (std::int32_t k = 0; k < catalogue.ColourCount; ++k) {
    if (catalogue.Palette[k].Value == pixel) return k;
  }
  return -1;
}

// Fills ColourGrid from `reduced` (a cell matching no slot keeps its old index), uncovers every
// cell and counts the free runs, row by row from the right.
void StartCells(Workspace& ws, const Picture& reduced) {
  ws.MakeCellTables();
  const std::int32_t width = reduced.width();
  const std::int32_t height = reduced.height();
  // The run writes every cell of the picture's columns.
  const std::size_t used = static_cast<std::size_t>(width) * kGridSide;
  ws.ColourGridCells.prepare(used);
  ws.CoveredCells.prepare(used);
  ws.FreeRunCells.prepare(used);
  // The tables are column by column and the picture row by row: a band of rows is walked
  // together, so that each column gets a run of cells at a time instead of one.
  constexpr std::int32_t kBand = 16;
  struct RowState {
    const Colour* pixels = nullptr;
    // Neighbouring pixels mostly repeat, so the last match is tried first.
    Colour lastPixel = kOutsideColour;
    std::int32_t lastSlot = -1;
    std::int32_t rightSlot = -1;
    std::uint16_t run = 0;
  };
  for (std::int32_t top = 0; top < height; top += kBand) {
    const std::int32_t rows = std::min(kBand, height - top);
    RowState band[kBand];
    for (std::int32_t r = 0; r < rows; ++r) band[r].pixels = reduced.row(top + r);
    for (std::int32_t x = width - 1; x >= 0; --x) {
      const std::size_t column = static_cast<std::size_t>(x) * kGridSide + top;
      for (std::int32_t r = 0; r < rows; ++r) {
        RowState& row = band[r];
        const Colour pixel = row.pixels[x];
        if (pixel != row.lastPixel) {
          row.lastPixel = pixel;
          row.lastSlot = MatchingSlot(ws, pixel);
        }
        const std::size_t cell = column + static_cast<std::size_t>(r);
        ws.CoveredCells[cell] = 0;
        if (row.lastSlot < 0) {
          row.run = 0;
        } else {
          ws.ColourGridCells[cell] = static_cast<std::uint8_t>(row.lastSlot);
          row.run = row.lastSlot == row.rightSlot ? static_cast<std::uint16_t>(row.run + 1)
                                                  : std::uint16_t{1};
        }
        ws.FreeRunCells[cell] = row.run;
        row.rightSlot = row.lastSlot;
      }
    }
  }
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
  // Room for a line of a brick on every cell, the most there can be, so the model does not
  // move while the run fills it; its memory is touched only as far as it is filled.
  const std::size_t cells =
      static_cast<std::size_t>(reduced.width()) * static_cast<std::size_t>(reduced.height());
  ws.LDrawLines.reserve(1 + cells, LDrawHeader().size() + 2 + cells * kLDrawLineRoom);
  ws.PictureHeight = reduced.height();
  ws.PictureWidth = reduced.width();
  ws.StudSize = studSize;
  drawing.reset(studSize, ws.PictureWidth, ws.PictureHeight);
  StartCells(ws, reduced);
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
               const MatrixTicks& ticks, ResultDrawing& drawing, const TypeLaidCallback& afterType,
               LayoutStrategy strategy, const CoverSolver& exact) {
  CheckLayoutInputs(reduced, studSize);
  FillAllowedMatrix(ws, ticks);
  if (strategy == LayoutStrategy::kFewest) {
    LayFewestBricks(ws, reduced, studSize, drawing, afterType, {}, exact);
  } else {
    LayBricks(ws, reduced, studSize, drawing, afterType);
  }
}

}  // namespace tilemond
