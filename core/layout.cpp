#include "layout.h"

#include <algorithm>
#include <string>
#include <vector>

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
// cell and sets the bit tables: every cell of a palette colour free, and which neighbours share
// a colour.
void StartCells(Workspace& ws, const Picture& reduced) {
  ws.MakeCellTables();
  const std::int32_t width = reduced.width();
  const std::int32_t height = reduced.height();
  // The run writes every cell of the picture's columns.
  const std::size_t used = static_cast<std::size_t>(width) * kGridSide;
  ws.ColourGridCells.prepare(used);
  ws.CoveredCells.prepare(used);
  if (width <= 0 || height <= 0) return;
  // The picture is row by row and the tables column by column: 64 rows (a word of each column's
  // bits) are matched together, with the row below them, then written column by column.
  constexpr std::uint8_t kNoSlot = 0xFF;
  static_assert(kMaxColours <= kNoSlot, "a palette index never reads as no slot");
  constexpr std::int32_t kBand = 64;
  const auto stride = static_cast<std::size_t>(width) + 1;  // a slot of none at the right end
  std::vector<std::uint8_t> slots((kBand + 1) * stride);
  std::vector<std::uint64_t> free(static_cast<std::size_t>(width));
  std::vector<std::uint64_t> right(static_cast<std::size_t>(width));
  std::vector<std::uint64_t> below(static_cast<std::size_t>(width));
  const auto slotRow = [&](std::int32_t r) {
    return slots.data() + static_cast<std::size_t>(r) * stride;
  };
  const auto matchRow = [&](std::int32_t y, std::uint8_t* out) {
    out[width] = kNoSlot;
    if (y >= height) {
      std::fill_n(out, width, kNoSlot);
      return;
    }
    // Neighbouring pixels mostly repeat, so the last match is tried first.
    const Colour* pixels = reduced.row(y);
    Colour lastPixel = kOutsideColour;
    std::uint8_t lastSlot = kNoSlot;
    for (std::int32_t x = 0; x < width; ++x) {
      if (pixels[x] != lastPixel) {
        lastPixel = pixels[x];
        const std::int32_t slot = MatchingSlot(ws, lastPixel);
        lastSlot = slot < 0 ? kNoSlot : static_cast<std::uint8_t>(slot);
      }
      out[x] = lastSlot;
    }
  };
  matchRow(0, slotRow(0));
  for (std::int32_t top = 0; top < height; top += kBand) {
    const std::int32_t rows = std::min(kBand, height - top);
    for (std::int32_t r = 1; r <= rows; ++r) matchRow(top + r, slotRow(r));
    std::fill(free.begin(), free.end(), 0);
    std::fill(right.begin(), right.end(), 0);
    std::fill(below.begin(), below.end(), 0);
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::uint8_t* cells = slotRow(r);
      const std::uint8_t* next = slotRow(r + 1);
      const std::uint64_t bit = std::uint64_t{1} << r;
      for (std::int32_t x = 0; x < width; ++x) {
        const bool slot = cells[x] != kNoSlot;
        free[x] |= slot ? bit : 0;
        right[x] |= slot && cells[x] == cells[x + 1] ? bit : 0;
        below[x] |= slot && cells[x] == next[x] ? bit : 0;
      }
    }
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t word = Workspace::ColumnBitsAt(x) + static_cast<std::size_t>(top / kBand);
      ws.FreeBits[word] = free[x];
      ws.SameRightBits[word] = right[x];
      ws.SameBelowBits[word] = below[x];
      const std::size_t column = static_cast<std::size_t>(x) * kGridSide + top;
      std::uint8_t* grid = ws.ColourGridCells.data() + column;
      for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t slot = slotRow(r)[x];
        if (slot != kNoSlot) grid[r] = slot;
      }
      std::fill_n(ws.CoveredCells.data() + column, rows, std::uint8_t{0});
    }
    std::copy_n(slotRow(rows), stride, slotRow(0));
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
