#include "core/layout/fitting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "core/export/ldraw.h"
#include "core/tiling/greedy_rule.h"
#include "core/tiling/grid.h"

namespace tilemond {

namespace {

constexpr int kWords = Workspace::kColumnWords;

// Bits over the rows of one column, a word for 64 rows (as in the workspace's bit tables).
using ColumnBits = std::array<std::uint64_t, kWords>;

// The words of the picture's columns that hold rows.
int WordsOf(const Workspace& ws) { return (ws.PictureHeight + 63) / 64; }

// into[y] &= from[y + s] for every row y, rows past the last word reading as 0; returns whether
// any bit of `into` is left. Ascending words read only words at or after the one they write, so
// `from` may be `into` itself and its old bits are read in place.
std::uint64_t AndShiftedDown(std::uint64_t* into, const std::uint64_t* from, int words, int s) {
  const int q = s / 64;
  const int r = s % 64;
  std::uint64_t any = 0;
  for (int k = 0; k < words; ++k) {
    const std::uint64_t low = k + q < words ? from[k + q] : 0;
    const std::uint64_t high = k + q + 1 < words ? from[k + q + 1] : 0;
    any |= into[k] &= r == 0 ? low : (low >> r) | (high << (64 - r));
  }
  return any;
}

// bits[y] := 1 iff rows y .. y + m - 1 all have their bit, for m >= 1: the runs known to hold
// `have` bits double until they hold m.
void KeepRunStarts(std::uint64_t* bits, int words, int m) {
  for (int have = 1; have < m;) {
    const int step = std::min(have, m - have);
    AndShiftedDown(bits, bits, words, step);
    have += step;
  }
}

// The first row from `from` on whose bit is `value`, or words * 64 when there is none.
template <bool value>
int NextRow(const std::uint64_t* bits, int words, int from) {
  int k = from / 64;
  if (k >= words) return words * 64;
  std::uint64_t word = (value ? bits[k] : ~bits[k]) & (~std::uint64_t{0} << (from % 64));
  while (word == 0) {
    if (++k == words) return words * 64;
    word = value ? bits[k] : ~bits[k];
  }
  return k * 64 + std::countr_zero(word);
}

// Clears `count` bits from row y on.
void ClearRows(std::uint64_t* bits, int y, int count) {
  while (count > 0) {
    const int shift = y % 64;
    const int n = std::min(count, 64 - shift);
    const std::uint64_t ones = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    bits[y / 64] &= ~(ones << shift);
    y += n;
    count -= n;
  }
}

// The origins y of column x where an ex x ey placement fits: rows y .. y + ey - 1 each have ex
// free cells of one colour from x on, and that colour is the same down the rows. Returns false,
// leaving `fits` undefined, when there is none.
bool FittingOrigins(const Workspace& ws, std::int32_t x, std::int32_t ex, std::int32_t ey,
                    int words, ColumnBits& fits) {
  ColumnBits rows;
  const std::uint64_t* free = ws.FreeBits.data() + Workspace::ColumnBitsAt(x);
  std::uint64_t any = 0;
  for (int k = 0; k < words; ++k) any |= rows[k] = free[k];
  for (std::int32_t i = 1; i < ex && any != 0; ++i) {
    const std::uint64_t* next = ws.FreeBits.data() + Workspace::ColumnBitsAt(x + i);
    const std::uint64_t* same = ws.SameRightBits.data() + Workspace::ColumnBitsAt(x + i - 1);
    any = 0;
    for (int k = 0; k < words; ++k) any |= rows[k] &= next[k] & same[k];
  }
  if (any == 0) return false;
  if (ey == 1) {
    fits = rows;
    return true;
  }
  // The first ey - 1 rows each have the colour of the row below; the last row fits too.
  const std::uint64_t* below = ws.SameBelowBits.data() + Workspace::ColumnBitsAt(x);
  for (int k = 0; k < words; ++k) fits[k] = rows[k] & below[k];
  KeepRunStarts(fits.data(), words, ey - 1);
  return AndShiftedDown(fits.data(), rows.data(), words, ey - 1) != 0;
}

// Lays a placement that fits: covers it, draws it and writes its model line with `lines`, those
// of its type and orientation.
void Lay(Workspace& ws, ResultDrawing& drawing, std::int32_t x0, std::int32_t y0, std::int32_t ex,
         std::int32_t ey, std::int32_t colour, const LDrawBrickLines& lines) {
  for (std::int32_t i = 0; i < ex; ++i) {
    ClearRows(ws.FreeBits.data() + Workspace::ColumnBitsAt(x0 + i), y0, ey);
    std::fill_n(ws.CoveredCells.data() + static_cast<std::size_t>(x0 + i) * kGridSide + y0, ey,
                std::uint8_t{1});
  }
  const PaletteColour& paletteColour = ws.Palette[colour];
  drawing.addBrick(LaidBrick{x0, y0, ex, ey, paletteColour.Value});
  lines.add(ws.LDrawLines, paletteColour.LDrawCode, x0, y0, ex, ey);
}

bool IsFree(const Workspace& ws, std::int32_t x, std::int32_t y) {
  return (ws.FreeBits[Workspace::ColumnBitsAt(x) + static_cast<std::size_t>(y / 64)] >> (y % 64) &
          1) != 0;
}

}  // namespace

bool TryPlaceBrick(Workspace& ws, ResultDrawing& drawing, std::int32_t x0, std::int32_t y0,
                   std::int32_t ex, std::int32_t ey, std::int32_t type, std::int32_t colour,
                   std::int32_t orientation) {
  if (ex < 1 || ey < 1) return false;
  if (!RectangleFits(x0, y0, ex, ey, ws.PictureWidth, ws.PictureHeight,
                     [&](std::int32_t x, std::int32_t y) {
                       return IsFree(ws, x, y) && ws.ColourGrid(x, y) == colour;
                     })) {
    return false;
  }
  const LDrawBrickLines lines(orientation, ws.BrickTypes[type].PartNumber);
  Lay(ws, drawing, x0, y0, ex, ey, colour, lines);
  return true;
}

void PlaceBricksOfType(Workspace& ws, ResultDrawing& drawing, std::int32_t type) {
  // The type's column of the allowed matrix, read once per candidate.
  const auto colours = static_cast<std::size_t>(std::max(ws.ColourCount, 0));
  std::vector<std::uint8_t> allowed(colours);
  bool anyAllowed = false;
  for (std::size_t c = 0; c < colours; ++c) {
    allowed[c] = ws.AllowedMatrix[c][type] != 0 ? 1 : 0;
    anyAllowed |= allowed[c] != 0;
  }
  if (!anyAllowed) return;
  std::vector<std::int32_t> counts(colours, 0);

  const BrickType& brick = ws.BrickTypes[type];
  const int words = WordsOf(ws);
  ColumnBits fits;
  for (const GreedyPass& pass : GreedyPassesOf(brick.Rows, brick.Columns)) {
    const std::int32_t ex = pass.ex;
    const std::int32_t ey = pass.ey;
    if (ey > ws.PictureHeight) continue;
    const LDrawBrickLines lines(pass.orientation, brick.PartNumber);
    // Within a column the placements are independent but for their own rows: a brick laid at y
    // covers rows y .. y + ey - 1 of the columns from x on, which later origins of the column
    // never read. So the column's fitting origins are found once and taken from the top down.
    for (std::int32_t x = 0; x + ex <= ws.PictureWidth; ++x) {
      if (!FittingOrigins(ws, x, ex, ey, words, fits)) continue;
      const std::uint8_t* grid =
          ws.ColourGridCells.data() + static_cast<std::size_t>(x) * kGridSide;
      const std::uint64_t* below = ws.SameBelowBits.data() + Workspace::ColumnBitsAt(x);
      for (int y = NextRow<true>(fits.data(), words, 0); y < words * 64;) {
        const std::int32_t colour = grid[y];
        if (allowed[static_cast<std::size_t>(colour)] != 0) {
          Lay(ws, drawing, x, y, ex, ey, colour, lines);
          ++counts[static_cast<std::size_t>(colour)];
          y = NextRow<true>(fits.data(), words, y + ey);
        } else {
          // The origins down to the end of this colour in the column have it too.
          y = NextRow<true>(fits.data(), words, NextRow<false>(below, words, y) + 1);
        }
      }
    }
  }
  for (std::size_t c = 0; c < colours; ++c) {
    if (counts[c] != 0) ws.BrickCounts[type][c] += counts[c];
  }
}

}  // namespace tilemond
