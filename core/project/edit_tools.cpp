#include "core/project/edit_tools.h"

#include <algorithm>
#include <cstdlib>

namespace tilemond {

namespace {

bool Inside(const Mosaic& mosaic, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < mosaic.width && y < mosaic.height;
}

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
  std::vector<StudEdit> pending = {{x, y, colour}};
  seen[Cell(mosaic, x, y)] = true;
  while (!pending.empty()) {
    const StudEdit at = pending.back();
    pending.pop_back();
    stroke.push_back(at);
    const StudEdit neighbours[] = {{at.x - 1, at.y, colour},
                                   {at.x + 1, at.y, colour},
                                   {at.x, at.y - 1, colour},
                                   {at.x, at.y + 1, colour}};
    for (const StudEdit& n : neighbours) {
      if (ColourAt(mosaic, n.x, n.y) != area || seen[Cell(mosaic, n.x, n.y)]) continue;
      seen[Cell(mosaic, n.x, n.y)] = true;
      pending.push_back(n);
    }
  }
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
