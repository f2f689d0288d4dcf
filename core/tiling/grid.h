#pragma once

#include <cstdint>
#include <vector>

namespace tilemond {

// The grid walks every layout shares: a cell's neighbours, whether a rectangle may be laid, and
// the cells joined side by side. Cells are (x, y) with 0 <= x < width and 0 <= y < height;
// FloodFill numbers them y * width + x. Each grid keeps its own cells: the caller says what a
// cell admits, so the same walk serves a picture, a strip, a window and the workspace.

// Calls visit(nx, ny) for each of the four neighbours of cell (x, y) that lie inside a grid of
// `width` x `height` cells, in the order left, right, up, down.
template <typename Visit>
void ForEachNeighbour(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      Visit&& visit) {
  if (x > 0) visit(x - 1, y);
  if (x + 1 < width) visit(x + 1, y);
  if (y > 0) visit(x, y - 1);
  if (y + 1 < height) visit(x, y + 1);
}

// True iff the `ex` x `ey` rectangle with its first cell at (x0, y0) lies inside a grid of
// `width` x `height` cells and takes(x, y) holds for each of its cells; they are asked column by
// column (x outer, y inner), and none after the first that fails.
template <typename Takes>
bool RectangleFits(std::int32_t x0, std::int32_t y0, std::int32_t ex, std::int32_t ey,
                   std::int32_t width, std::int32_t height, Takes&& takes) {
  if (x0 < 0 || y0 < 0 || x0 + ex > width || y0 + ey > height) return false;
  for (std::int32_t x = x0; x < x0 + ex; ++x) {
    for (std::int32_t y = y0; y < y0 + ey; ++y) {
      if (!takes(x, y)) return false;
    }
  }
  return true;
}

// Visits, depth first from cell `first`, every cell joined to it side by side, each once and
// `first` first. The caller has claimed `first`; claim(n) says whether neighbour n (y * width +
// x) belongs to the same set and is not yet claimed, and claims it when it does. Neighbours are
// claimed in ForEachNeighbour's order, so the order of the visits depends on the grid alone.
// `stack` is scratch, kept by the caller so that many fills allocate once.
template <typename Claim, typename Visit>
void FloodFill(std::int32_t first, std::int32_t width, std::int32_t height,
               std::vector<std::int32_t>& stack, Claim&& claim, Visit&& visit) {
  stack.assign(1, first);
  while (!stack.empty()) {
    const std::int32_t c = stack.back();
    stack.pop_back();
    visit(c);
    ForEachNeighbour(c % width, c / width, width, height, [&](std::int32_t nx, std::int32_t ny) {
      const std::int32_t n = ny * width + nx;
      if (claim(n)) stack.push_back(n);
    });
  }
}

}  // namespace tilemond
