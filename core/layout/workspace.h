#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/picture.h"
#include "core/base/tables.h"
#include "core/base/text_lines.h"
#include "core/catalogue/catalogue.h"

namespace tilemond {

// Pictures of up to this many pixels per side fit the colour grid; loading admits 999.
inline constexpr int kGridSide = 1000;

// The state of the one mosaic the program works on. Made once with the main window (or a batch
// run). The cell tables are made by the first layout run (ColourGrid reads 0 until then) and
// reused by every later one, so a workspace that never lays bricks costs no memory for them.
struct Workspace : Catalogue {
  // ColourGrid[x][y]: palette index of cell (x, y), x first. Cells are never cleared. A
  // catalogue holds at most kMaxColours colours, so each cell is a byte: the fit test reads
  // one of these per candidate brick, and four times as many fit a cache line as ints would.
  std::int32_t ColourGrid(int x, int y) const {
    if (ColourGridCells.empty()) return 0;
    return ColourGridCells[static_cast<std::size_t>(x) * kGridSide + y];
  }

  // Covered(x, y): a brick of the last layout run lies on cell (x, y). Fitting keeps what is
  // covered here, apart from the colours, so that every palette colour is laid alike.
  bool Covered(int x, int y) const {
    if (CoveredCells.empty()) return false;
    return CoveredCells[static_cast<std::size_t>(x) * kGridSide + y] != 0;
  }

  // The words of column x in the bit tables below: bit y % 64 of word y / 64 is row y.
  static constexpr int kColumnWords = (kGridSide + 63) / 64;
  static std::size_t ColumnBitsAt(int x) { return static_cast<std::size_t>(x) * kColumnWords; }

  void MakeCellTables() {
    if (!ColourGridCells.empty()) return;
    ColourGridCells.make(kGridCells);
    CoveredCells.make(kGridCells);
    const std::size_t bitWords = static_cast<std::size_t>(kGridSide) * kColumnWords;
    FreeBits.make(bitWords);
    SameRightBits.make(bitWords);
    SameBelowBits.make(bitWords);
  }

  static constexpr std::size_t kGridCells = static_cast<std::size_t>(kGridSide) * kGridSide;
  static_assert(kMaxColours <= 256, "a colour grid cell holds a palette index in a byte");
  ZeroedCells<std::uint8_t> ColourGridCells;
  // Sized by use, so they serve a catalogue of any size; once a run has written them, the next
  // run of the same catalogue writes them without allocating.
  IndexTable<std::int32_t> AllowedMatrix;  // [colour][type]
  IndexTable<std::int32_t> BrickCounts;    // [type][colour]
  std::int32_t StudSize = 0;
  std::int32_t PictureHeight = 0;
  std::int32_t PictureWidth = 0;
  TextLines LDrawLines;                    // the LDraw model, one item per line
  ZeroedCells<std::uint8_t> CoveredCells;  // x first, like ColourGrid
  // The layout run's cells as bits, a column at a time (ColumnBitsAt), so that the fit test of
  // a brick reads a word for 64 origins. FreeBits: the cell is not covered and holds a palette
  // colour. SameRightBits, SameBelowBits: the cell and its neighbour at x + 1, or at y + 1, hold
  // one palette colour. Rows below the picture have no bits.
  ZeroedCells<std::uint64_t> FreeBits;
  ZeroedCells<std::uint64_t> SameRightBits;
  ZeroedCells<std::uint64_t> SameBelowBits;
};

}  // namespace tilemond
