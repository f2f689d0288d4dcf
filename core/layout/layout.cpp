#include "core/layout/layout.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/catalogue/palette_index.h"
#include "core/export/ldraw.h"
#include "core/layout/fewest_layout.h"
#include "core/layout/fitting.h"

namespace tilemond {

namespace {

void CheckLayoutSize(std::int32_t width, std::int32_t height) {
  // The colour grid holds kGridSide cells per side; loading admits 999 pixels.
  if (width > kGridSide || height > kGridSide) {
    throw Error("The picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is too large to lay: at most " + std::to_string(kGridSide) +
                " pixels per side fit.");
  }
}

void CheckLayoutInputs(const Picture& reduced, std::int32_t studSize) {
  CheckLayoutSize(reduced.width(), reduced.height());
  if (studSize < 1) throw Error("The brick size must be at least 1 pixel per stud.");
}

// A palette slot in a byte; kNoSlot for a pixel of no palette colour.
constexpr std::uint8_t kNoSlot = PaletteIndex::kNoSlot;

}  // namespace

// The cells from the rows of the reduced picture: ColourGrid (a cell matching no slot keeps its
// old index), every cell uncovered, and the bit tables: every cell of a palette colour free, and
// which neighbours share a colour. The picture is row by row and the tables column by column:
// 64 rows (a word of each column's bits) are matched together, with the row below them, then
// written column by column.
struct CellStart::Bands {
  static constexpr std::int32_t kBand = 64;

  Bands(Workspace& workspace, std::int32_t w, std::int32_t h)
      : ws(workspace),
        width(w),
        height(h),
        stride(static_cast<std::size_t>(w) + 1),
        columns(static_cast<std::size_t>(w)),
        slots((kBand + 1) * stride),
        table(workspace),
        freeRows(columns),
        rightRows(columns),
        belowRows(columns),
        free(columns),
        right(columns),
        below(columns) {}

  std::uint8_t* slotRow(std::int32_t r) {
    return slots.data() + static_cast<std::size_t>(r) * stride;
  }

  // The members are read into locals first: a store through a byte pointer may alias any of
  // them, so the compiler would read them again at every store.
  void matchRow(const Colour* pixels, std::int32_t y, std::int32_t r) {
    std::uint8_t* out = slotRow(r);
    const std::int32_t w = width;
    const PaletteIndex& slots = table;
    out[w] = kNoSlot;
    noneInRow[r] = true;
    if (y >= height) {
      std::fill_n(out, w, kNoSlot);
      return;
    }
    // Neighbouring pixels mostly repeat, so the last match is tried first.
    pixels += static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    Colour lastPixel = pixels[0];
    std::uint8_t lastSlot = slots.slot(lastPixel);
    std::uint8_t none = lastSlot == kNoSlot;
    for (std::int32_t x = 0; x < w; ++x) {
      if (pixels[x] != lastPixel) {
        lastPixel = pixels[x];
        lastSlot = slots.slot(lastPixel);
        none |= lastSlot == kNoSlot;
      }
      out[x] = lastSlot;
    }
    noneInRow[r] = none != 0;
  }

  // The band of rows from `top`, whose rows and the one below it are in `pixels`.
  void band(const Colour* pixels) {
    if (top == 0) matchRow(pixels, 0, 0);
    const std::int32_t rows = std::min(kBand, height - top);
    for (std::int32_t r = 1; r <= rows; ++r) matchRow(pixels, top + r, r);
    gatherBits(rows);
    storeBits();
    writeGrid(rows);
    std::copy_n(slotRow(rows), stride, slotRow(0));
    noneInRow[0] = noneInRow[rows];
    top += rows;
  }

  // The band's bits per column into free, right and below. Eight rows of bits at a time are
  // gathered in bytes, whose lanes the compiler can fill in parallel, then put in place in the
  // words.
  void gatherBits(std::int32_t rows) {
    const std::size_t n = columns;
    std::uint8_t* const freeByte = freeRows.data();
    std::uint8_t* const rightByte = rightRows.data();
    std::uint8_t* const belowByte = belowRows.data();
    std::uint64_t* const freeWord = free.data();
    std::uint64_t* const rightWord = right.data();
    std::uint64_t* const belowWord = below.data();
    for (std::int32_t group = 0; group * 8 < rows; ++group) {
      std::fill_n(freeByte, n, 0);
      std::fill_n(rightByte, n, 0);
      std::fill_n(belowByte, n, 0);
      for (std::int32_t r = group * 8; r < std::min(rows, group * 8 + 8); ++r) {
        const std::uint8_t* cells = slotRow(r);
        const std::uint8_t* next = slotRow(r + 1);
        const auto bit = static_cast<std::uint8_t>(1u << (r % 8));
        for (std::size_t x = 0; x < n; ++x) {
          const std::uint8_t slot = cells[x] != kNoSlot ? bit : 0;
          freeByte[x] |= slot;
          rightByte[x] |= cells[x] == cells[x + 1] ? slot : 0;
          belowByte[x] |= cells[x] == next[x] ? slot : 0;
        }
      }
      const int shift = group * 8;
      for (std::size_t x = 0; x < n; ++x) {
        const auto keep = group == 0 ? std::uint64_t{0} : ~std::uint64_t{0};
        freeWord[x] = (freeWord[x] & keep) | std::uint64_t{freeByte[x]} << shift;
        rightWord[x] = (rightWord[x] & keep) | std::uint64_t{rightByte[x]} << shift;
        belowWord[x] = (belowWord[x] & keep) | std::uint64_t{belowByte[x]} << shift;
      }
    }
  }

  // The band's words into the workspace's bit tables: one word of each column.
  void storeBits() {
    const auto word = static_cast<std::size_t>(top / kBand);
    const std::int32_t w = width;
    const std::uint64_t* const freeWord = free.data();
    const std::uint64_t* const rightWord = right.data();
    const std::uint64_t* const belowWord = below.data();
    for (std::int32_t x = 0; x < w; ++x) {
      const std::size_t at = Workspace::ColumnBitsAt(x) + word;
      ws.FreeBits[at] = freeWord[static_cast<std::size_t>(x)];
      ws.SameRightBits[at] = rightWord[static_cast<std::size_t>(x)];
      ws.SameBelowBits[at] = belowWord[static_cast<std::size_t>(x)];
    }
  }

  // The band's colours into the grid (a cell of no palette colour keeps its old index), 64
  // columns at a time, so that the rows read and the columns written stay in the nearest cache.
  void writeGrid(std::int32_t rows) {
    const std::int32_t w = width;
    std::uint8_t* const gridCells = ws.ColourGridCells.data();
    for (std::int32_t left = 0; left < w; left += kBand) {
      const std::int32_t count = std::min(kBand, w - left);
      std::uint8_t* grid = gridCells + static_cast<std::size_t>(left) * kGridSide + top;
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
  }

  Workspace& ws;
  const std::int32_t width;
  const std::int32_t height;
  const std::size_t stride;  // a slot of none at the right end
  const std::size_t columns;
  std::vector<std::uint8_t> slots;
  const PaletteIndex table;
  // Whether a row matched has a pixel of no palette colour.
  bool noneInRow[kBand + 1] = {};
  std::vector<std::uint8_t> freeRows;
  std::vector<std::uint8_t> rightRows;
  std::vector<std::uint8_t> belowRows;
  std::vector<std::uint64_t> free;
  std::vector<std::uint64_t> right;
  std::vector<std::uint64_t> below;
  std::int32_t top = 0;  // the first row of the next band
};

CellStart::CellStart(Workspace& ws, std::int32_t width, std::int32_t height)
    : ws_(&ws), width_(width), height_(height) {
  CheckLayoutSize(width, height);
  ws.MakeCellTables();
  // The run writes every cell of the picture's columns.
  const std::size_t used = static_cast<std::size_t>(width) * kGridSide;
  ws.ColourGridCells.prepare(used);
  ws.CoveredCells.prepare(used);
  if (width <= 0 || height <= 0) return;
  for (std::int32_t x = 0; x < width; ++x) {
    std::fill_n(ws.CoveredCells.data() + static_cast<std::size_t>(x) * kGridSide, height,
                std::uint8_t{0});
  }
  bands_ = std::make_unique<Bands>(ws, width, height);
}

CellStart::~CellStart() = default;

void CellStart::addRows(const Colour* pixels, std::int32_t ready) {
  if (!bands_) return;
  Bands& b = *bands_;
  while (b.top < b.height && ready >= std::min(b.top + Bands::kBand + 1, b.height)) b.band(pixels);
}

bool CellStart::doneFor(const Workspace& ws, const Picture& reduced) const {
  return &ws == ws_ && reduced.width() == width_ && reduced.height() == height_ &&
         (!bands_ || bands_->top == bands_->height);
}

namespace {

void StartCells(Workspace& ws, const Picture& reduced) {
  CellStart cells(ws, reduced.width(), reduced.height());
  if (!reduced.empty()) cells.addRows(reduced.row(0), reduced.height());
}

}  // namespace

void FillAllowedMatrix(Workspace& ws, const MatrixTicks& ticks) {
  for (std::int32_t c = 0; c < ws.ColourCount; ++c) {
    for (std::int32_t t = 0; t < ws.BrickTypeCount; ++t) {
      ws.AllowedMatrix[c][t] = ticks.cell[c][t] && ticks.row[t] && !IsDenied(ws, c, t) ? 1 : 0;
      ws.BrickCounts[t][c] = 0;
    }
  }
}

void StartLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
                 ResultDrawing& drawing, const CellStart* cells) {
  CheckLayoutInputs(reduced, studSize);
  StartModel(ws.LDrawLines);
  // Room for a line of a brick on every cell, the most there can be, so the model does not
  // move while the run fills it; its memory is touched only as far as it is filled.
  const std::size_t area =
      static_cast<std::size_t>(reduced.width()) * static_cast<std::size_t>(reduced.height());
  ws.LDrawLines.reserve(1 + area, LDrawHeader().size() + 2 + area * kLDrawLineRoom);
  ws.PictureHeight = reduced.height();
  ws.PictureWidth = reduced.width();
  ws.StudSize = studSize;
  drawing.reset(studSize, ws.PictureWidth, ws.PictureHeight);
  if (cells == nullptr || !cells->doneFor(ws, reduced)) StartCells(ws, reduced);
  for (std::int32_t t = 0; t < ws.BrickTypeCount; ++t) {
    for (std::int32_t c = 0; c < ws.ColourCount; ++c) ws.BrickCounts[t][c] = 0;
  }
}

void LayBricks(Workspace& ws, const Picture& reduced, std::int32_t studSize, ResultDrawing& drawing,
               const TypeLaidCallback& afterType, const CellStart* cells) {
  StartLayout(ws, reduced, studSize, drawing, cells);
  for (std::int32_t t = ws.BrickTypeCount - 1; t >= 0; --t) {
    PlaceBricksOfType(ws, drawing, t);
    if (afterType) afterType(t);
  }
}

void RunLayout(Workspace& ws, const Picture& reduced, std::int32_t studSize,
               const MatrixTicks& ticks, ResultDrawing& drawing, const TypeLaidCallback& afterType,
               LayoutStrategy strategy, const CoverSolver& exact, const CellStart* cells,
               const FewestLimits& limits) {
  CheckLayoutInputs(reduced, studSize);
  FillAllowedMatrix(ws, ticks);
  if (strategy == LayoutStrategy::kFewest) {
    LayFewestBricks(ws, reduced, studSize, drawing, afterType, limits, exact);
  } else {
    LayBricks(ws, reduced, studSize, drawing, afterType, cells);
  }
}

CountTexts CountTextsFromBrickCounts(const Workspace& ws) {
  CountTexts texts;
  for (int c = 0; c < ws.ColourCount; ++c) {
    for (int t = 0; t < ws.BrickTypeCount; ++t) {
      const std::int32_t n = ws.BrickCounts[t][c];
      texts[c][t] = n == 0 ? std::string() : std::to_string(n);
    }
  }
  return texts;
}

}  // namespace tilemond
