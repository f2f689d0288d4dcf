/*
 * Turns editor gestures into lists of stud edits; the mosaic is only read, and applying the stroke
 * is left to the caller. Cells are stored row by row, and ColourAt guards the coordinates that
 * come from outside. Its -1 doubles as the outside test for the line and the fill.
 */
#include "core/project/edit_tools.h"

#include <algorithm>
#include <cstdlib>

#include "core/tiling/grid.h"

namespace tilemond {

namespace {

bool Inside(const Mosaic& mosaic, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < mosaic.width && y < mosaic.height;
}

// Checks nothing, so (x, y) must be inside: with width 10, stud (3, 2) is cell 23.
std::size_t Cell(const Mosaic& mosaic, std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(y) * mosaic.width + x;
}

}  // namespace

std::int32_t ColourAt(const Mosaic& mosaic, std::int32_t x, std::int32_t y) {
  return Inside(mosaic, x, y) ? mosaic.cells[Cell(mosaic, x, y)] : -1;
}

std::vector<StudEdit> LineEdits(const Mosaic& mosaic, std::int32_t x0, std::int32_t y0,
                                std::int32_t x1, std::int32_t y1, std::int32_t colour) {
  // Bresenham's line, in whole studs; a stud comes once even where the line crosses it twice.
  std::vector<StudEdit> stroke;
  // Widened before subtracting, so coordinates far apart cannot overflow 32 bits.
  const std::int64_t dx = std::abs(std::int64_t(x1) - x0);
  const std::int64_t dy = -std::abs(std::int64_t(y1) - y0);
  const std::int32_t sx = x0 < x1 ? 1 : -1;
  const std::int32_t sy = y0 < y1 ? 1 : -1;
  std::int64_t error = dx + dy;
  std::int32_t x = x0;
  std::int32_t y = y0;
  for (;;) {
    if (ColourAt(mosaic, x, y) >= 0 && ColourAt(mosaic, x, y) != colour) {
      stroke.push_back({x, y, colour});
    }
    if (x == x1 && y == y1) return stroke;
    // Both tests use this one value, so a pass may step in x, in y or diagonally. From (0, 0) to
    // (3, 1) the error starts at 2 and the studs are (0, 0), (1, 0), (2, 1), (3, 1).
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

std::vector<StudEdit> FillEdits(const Mosaic& mosaic, std::int32_t x, std::int32_t y,
                                std::int32_t colour) {
  const std::int32_t area = ColourAt(mosaic, x, y);
  if (area < 0 || area == colour) return {};
  std::vector<bool> seen(mosaic.cells.size(), false);
  std::vector<StudEdit> stroke;
  std::vector<std::int32_t> stack;
  const auto first = static_cast<std::int32_t>(Cell(mosaic, x, y));
  // Marked by hand, so that `claim` refuses the start when a neighbour leads back to it.
  seen[static_cast<std::size_t>(first)] = true;
  auto claim = [&](std::int32_t n) {
    const auto cell = static_cast<std::size_t>(n);
    if (seen[cell] || mosaic.cells[cell] != area) return false;
    seen[cell] = true;
    return true;
  };
  FloodFill(first, mosaic.width, mosaic.height, stack, claim, [&](std::int32_t c) {
    stroke.push_back({c % mosaic.width, c / mosaic.width, colour});
  });
  // The flood's visiting order depends on the shape of the area; sorting gives the promised row
  // order.
  std::sort(stroke.begin(), stroke.end(), [](const StudEdit& a, const StudEdit& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return stroke;
}

std::vector<StudEdit> ReplaceEdits(const Mosaic& mosaic, std::int32_t from, std::int32_t to) {
  std::vector<StudEdit> stroke;
  if (from == to) return stroke;
  for (std::int32_t y = 0; y < mosaic.height; ++y) {
    for (std::int32_t x = 0; x < mosaic.width; ++x) {
      if (mosaic.cells[Cell(mosaic, x, y)] == from) stroke.push_back({x, y, to});
    }
  }
  return stroke;
}

}  // namespace tilemond
