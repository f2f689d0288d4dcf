#include "fitting.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ldraw.h"

namespace tilemond {

namespace {

// The first row j (from `from` on) of the ex x ey placement at (x0, y0) that does not start a
// free run of at least ex cells of `colour`, or ey when none: the placement fits exactly when
// every cell it would cover is free and of that colour.
std::int32_t FirstMisfit(const Workspace& ws, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                         std::int32_t ey, std::int32_t colour, std::int32_t from) {
  const std::size_t column = static_cast<std::size_t>(x0) * kGridSide + y0;
  const std::uint16_t* runs = ws.FreeRunCells.data() + column;
  const std::uint8_t* colours = ws.ColourGridCells.data() + column;
  std::int32_t j = from;
  while (j < ey && runs[j] >= ex && colours[j] == colour) ++j;
  return j;
}

// Covers the placement: its cells get no run, and the runs that reached into it from the left
// now end at x0. Those runs stop at the first cell whose run does not reach x0, so within one
// pass a row is walked at most once in all.
void Cover(Workspace& ws, std::int32_t x0, std::int32_t y0, std::int32_t ex, std::int32_t ey) {
  for (std::int32_t i = 0; i < ex; ++i) {
    const std::size_t column = static_cast<std::size_t>(x0 + i) * kGridSide + y0;
    std::fill_n(ws.CoveredCells.begin() + static_cast<std::ptrdiff_t>(column), ey, 1);
    std::fill_n(ws.FreeRunCells.begin() + static_cast<std::ptrdiff_t>(column), ey, 0);
  }
  for (std::int32_t j = 0; j < ey; ++j) {
    for (std::int32_t x = x0 - 1; x >= 0; --x) {
      std::uint16_t& run = ws.FreeRun(x, y0 + j);
      if (run <= x0 - x) break;
      run = static_cast<std::uint16_t>(x0 - x);
    }
  }
}

// The first y from `y` below `end` whose run is at least `ex`, or `end`. Most cells are covered
// or end their run too soon; they are passed over four at a time: adding 0x8000 - ex to a 16-bit
// run (at most kGridSide) sets its top bit exactly when the run is at least ex.
std::int32_t NextCandidate(const std::uint16_t* runs, std::int32_t y, std::int32_t end,
                           std::int32_t ex) {
  constexpr std::uint64_t kLanes = 0x0001000100010001;
  constexpr std::uint64_t kTopBits = 0x8000800080008000;
  const std::uint64_t add = kLanes * static_cast<std::uint64_t>(0x8000 - ex);
  for (; y + 8 <= end; y += 8) {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, runs + y, sizeof first);
    std::memcpy(&second, runs + y + 4, sizeof second);
    if (((first + add) | (second + add)) & kTopBits) break;
  }
  for (; y < end; ++y) {
    if (runs[y] >= ex) return y;
  }
  return end;
}

// Lays a placement that fits: covers it, draws it and writes its model line.
void Lay(Workspace& ws, ResultDrawing& drawing, std::int32_t x0, std::int32_t y0, std::int32_t ex,
         std::int32_t ey, std::int32_t type, std::int32_t colour, std::int32_t orientation) {
  Cover(ws, x0, y0, ex, ey);
  const PaletteColour& paletteColour = ws.Palette[colour];
  drawing.addBrick(LaidBrick{x0, y0, ex, ey, paletteColour.Value});
  AddLDrawBrickLine(ws.LDrawLines, paletteColour.LDrawCode, x0, y0, ex, ey, orientation,
                    ws.BrickTypes[type].PartNumber);
}

}  // namespace

bool TryPlaceBrick(Workspace& ws, ResultDrawing& drawing, std::int32_t x0, std::int32_t y0,
                   std::int32_t ex, std::int32_t ey, std::int32_t type, std::int32_t colour,
                   std::int32_t orientation) {
  if (x0 < 0 || y0 < 0 || ex < 1 || ey < 1) return false;
  if (x0 + ex > ws.PictureWidth || y0 + ey > ws.PictureHeight) return false;
  if (FirstMisfit(ws, x0, y0, ex, ey, colour, 0) < ey) return false;
  Lay(ws, drawing, x0, y0, ex, ey, type, colour, orientation);
  return true;
}

void PlaceBricksOfType(Workspace& ws, ResultDrawing& drawing, std::int32_t type) {
  // The type's column of the allowed matrix, read once per candidate.
  std::vector<std::uint8_t> allowed(static_cast<std::size_t>(std::max(ws.ColourCount, 0)));
  bool anyAllowed = false;
  for (std::int32_t c = 0; c < ws.ColourCount; ++c) {
    allowed[static_cast<std::size_t>(c)] = ws.AllowedMatrix[c][type] != 0 ? 1 : 0;
    anyAllowed |= allowed[static_cast<std::size_t>(c)] != 0;
  }
  if (!anyAllowed) return;

  const BrickType& brick = ws.BrickTypes[type];
  const std::int32_t passes[2][3] = {{brick.Columns, brick.Rows, 1},
                                     {brick.Rows, brick.Columns, 2}};
  // A square type's second pass retries the placements of its first: each laid one has its
  // origin covered, each failed one still fails. It would lay nothing.
  const int passCount = brick.Rows == brick.Columns ? 1 : 2;
  for (int p = 0; p < passCount; ++p) {
    const std::int32_t ex = passes[p][0];
    const std::int32_t ey = passes[p][1];
    for (std::int32_t x = 0; x + ex <= ws.PictureWidth; ++x) {
      const std::size_t column = static_cast<std::size_t>(x) * kGridSide;
      const std::uint16_t* runs = ws.FreeRunCells.data() + column;
      const std::uint8_t* colours = ws.ColourGridCells.data() + column;
      const std::int32_t end = ws.PictureHeight - ey + 1;
      std::int32_t y = NextCandidate(runs, 0, end, ex);
      while (y < end) {
        const std::int32_t colour = colours[y];
        std::int32_t next = y + 1;
        // A cell with a run holds a colour of this run's catalogue.
        if (allowed[static_cast<std::size_t>(colour)] != 0) {
          // The origin row fits by its run; a failed placement tells which later origins fail
          // too. A row whose run is too short fails every origin above it within ey rows; a row
          // of another colour fails those above it, whose colour is `colour`, but may start one.
          const std::int32_t misfit = FirstMisfit(ws, x, y, ex, ey, colour, 1);
          if (misfit == ey) {
            Lay(ws, drawing, x, y, ex, ey, type, colour, passes[p][2]);
            ++ws.BrickCounts[type][colour];
            next = y + ey;
          } else {
            next = runs[y + misfit] < ex ? y + misfit + 1 : y + misfit;
          }
        }
        y = NextCandidate(runs, next, end, ex);
      }
    }
  }
}

}  // namespace tilemond
