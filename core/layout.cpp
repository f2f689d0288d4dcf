#include "layout.h"

#include <algorithm>
#include <array>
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

// A palette slot in a byte; kNoSlot for a pixel of no palette colour.
constexpr std::uint8_t kNoSlot = 0xFF;
static_assert(kMaxColours <= kNoSlot, "a palette index never reads as no slot");

// The palette index of a pixel: the first slot whose Value equals it. The values are kept in a
// table open by their hash, so a pixel is found in a probe or two, however long the palette.
class SlotTable {
 public:
  explicit SlotTable(const Catalogue& catalogue) {
    for (std::int32_t k = 0; k < catalogue.ColourCount; ++k) {
      const Colour value = catalogue.Palette[k].Value;
      std::size_t i = Hash(value);
      while (entries_[i].slot != kNoSlot && entries_[i].value != value) i = (i + 1) % kSize;
      if (entries_[i].slot == kNoSlot) entries_[i] = {value, static_cast<std::uint8_t>(k)};
    }
  }

  std::uint8_t slot(Colour pixel) const {
    for (std::size_t i = Hash(pixel);; i = (i + 1) % kSize) {
      if (entries_[i].slot == kNoSlot || entries_[i].value == pixel) return entries_[i].slot;
    }
  }

 private:
  static constexpr int kBits = 9;
  static constexpr std::size_t kSize = std::size_t{1} << kBits;  // at least twice kMaxColours
  static std::size_t Hash(Colour value) {
    return (static_cast<std::uint32_t>(value) * 0x9E3779B1u) >> (32 - kBits);
  }
  struct Entry {
    Colour value = 0;
    std::uint8_t slot = kNoSlot;
  };
  std::array<Entry, kSize> entries_{};
};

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
  for (std::int32_t x = 0; x < width; ++x) {
    std::fill_n(ws.CoveredCells.data() + static_cast<std::size_t>(x) * kGridSide, height,
                std::uint8_t{0});
  }
  // The picture is row by row and the tables column by column: 64 rows (a word of each column's
  // bits) are matched together, with the row below them, then written column by column.
  constexpr std::int32_t kBand = 64;
  const auto stride = static_cast<std::size_t>(width) + 1;  // a slot of none at the right end
  const auto columns = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> slots((kBand + 1) * stride);
  const auto slotRow = [&](std::int32_t r) {
    return slots.data() + static_cast<std::size_t>(r) * stride;
  };
  const SlotTable table(ws);
  // Whether a row matched has a pixel of no palette colour.
  bool noneInRow[kBand + 1] = {};
  const auto matchRow = [&](std::int32_t y, std::int32_t r) {
    std::uint8_t* out = slotRow(r);
    out[width] = kNoSlot;
    noneInRow[r] = true;
    if (y >= height) {
      std::fill_n(out, width, kNoSlot);
      return;
    }
    // Neighbouring pixels mostly repeat, so the last match is tried first.
    const Colour* pixels = reduced.row(y);
    Colour lastPixel = pixels[0];
    std::uint8_t lastSlot = table.slot(lastPixel);
    std::uint8_t none = lastSlot == kNoSlot;
    for (std::int32_t x = 0; x < width; ++x) {
      if (pixels[x] != lastPixel) {
        lastPixel = pixels[x];
        lastSlot = table.slot(lastPixel);
        none |= lastSlot == kNoSlot;
      }
      out[x] = lastSlot;
    }
    noneInRow[r] = none != 0;
  };
  // Eight rows of bits at a time are gathered in bytes, whose lanes the compiler can fill in
  // parallel, then put in place in the words.
  std::vector<std::uint8_t> freeRows(columns);
  std::vector<std::uint8_t> rightRows(columns);
  std::vector<std::uint8_t> belowRows(columns);
  std::vector<std::uint64_t> free(columns);
  std::vector<std::uint64_t> right(columns);
  std::vector<std::uint64_t> below(columns);
  matchRow(0, 0);
  for (std::int32_t top = 0; top < height; top += kBand) {
    const std::int32_t rows = std::min(kBand, height - top);
    for (std::int32_t r = 1; r <= rows; ++r) matchRow(top + r, r);
    for (std::int32_t group = 0; group * 8 < rows; ++group) {
      std::fill(freeRows.begin(), freeRows.end(), 0);
      std::fill(rightRows.begin(), rightRows.end(), 0);
      std::fill(belowRows.begin(), belowRows.end(), 0);
      for (std::int32_t r = group * 8; r < std::min(rows, group * 8 + 8); ++r) {
        const std::uint8_t* cells = slotRow(r);
        const std::uint8_t* next = slotRow(r + 1);
        const auto bit = static_cast<std::uint8_t>(1u << (r % 8));
        for (std::size_t x = 0; x < columns; ++x) {
          const std::uint8_t slot = cells[x] != kNoSlot ? bit : 0;
          freeRows[x] |= slot;
          rightRows[x] |= cells[x] == cells[x + 1] ? slot : 0;
          belowRows[x] |= cells[x] == next[x] ? slot : 0;
        }
      }
      const int shift = group * 8;
      for (std::size_t x = 0; x < columns; ++x) {
        const auto keep = group == 0 ? std::uint64_t{0} : ~std::uint64_t{0};
        free[x] = (free[x] & keep) | std::uint64_t{freeRows[x]} << shift;
        right[x] = (right[x] & keep) | std::uint64_t{rightRows[x]} << shift;
        below[x] = (below[x] & keep) | std::uint64_t{belowRows[x]} << shift;
      }
    }
    const auto band = static_cast<std::size_t>(top / kBand);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t word = Workspace::ColumnBitsAt(x) + band;
      ws.FreeBits[word] = free[static_cast<std::size_t>(x)];
      ws.SameRightBits[word] = right[static_cast<std::size_t>(x)];
      ws.SameBelowBits[word] = below[static_cast<std::size_t>(x)];
    }
    // The colours go into the grid 64 columns at a time, so that the rows read and the columns
    // written stay in the nearest cache.
    for (std::int32_t left = 0; left < width; left += kBand) {
      const std::int32_t count = std::min(kBand, width - left);
      std::uint8_t* grid =
          ws.ColourGridCells.data() + static_cast<std::size_t>(left) * kGridSide + top;
      for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t* cells = slotRow(r) + left;
        if (noneInRow[r]) {
          for (std::int32_t i = 0; i < count; ++i) {
            if (cells[i] != kNoSlot) grid[static_cast<std::size_t>(i) * kGridSide + r] = cells[i];
          }
        } else {
          for (std::int32_t i = 0; i < count; ++i) {
            grid[static_cast<std::size_t>(i) * kGridSide + r] = cells[i];
          }
        }
      }
    }
    std::copy_n(slotRow(rows), stride, slotRow(0));
    noneInRow[0] = noneInRow[rows];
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
