/*
 * Builds tiling problems and judges layouts independently of the solvers under test. ClassicTypes
 * gives the plain problem, which the ragged and random builders then alter cell by cell. Cells are
 * stored row by row, a colour index each, with -1 for a cell that no brick may cover. The
 * brute-force count and the rule check read the same problem, one to give the least brick count,
 * the other to test a finished layout.
 */
#include "fewest_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace tilemond {

TilingProblem ClassicTypes(std::int32_t width, std::int32_t height, std::int32_t colours) {
  TilingProblem p;
  p.width = width;
  p.height = height;
  p.colourCount = colours;
  // Rows and columns are paired by index: type 0 is 1x1 and type 7 is 4x6.
  p.rows = {1, 1, 1, 2, 1, 2, 2, 4};
  p.columns = {1, 2, 3, 2, 4, 3, 4, 6};
  p.cells.assign(static_cast<std::size_t>(width) * height, 0);
  p.allowed.assign(static_cast<std::size_t>(colours) * p.rows.size(), 1);
  return p;
}

TilingProblem RaggedRegion() {
  // clang-format off
  const char* rows[] = {
      "###########..",
      "..###########",
      "#############",
      "#############",
      "###########..",
      "..##########.",
      "#############",
      "..###########",
  };
  // clang-format on
  TilingProblem p = ClassicTypes(13, 8, 1);
  for (std::int32_t y = 0; y < p.height; ++y) {
    for (std::int32_t x = 0; x < p.width; ++x) {
      if (rows[y][x] == '.') p.cells[static_cast<std::size_t>(y) * p.width + x] = -1;
    }
  }
  return p;
}

TilingProblem RandomProblem(std::mt19937& random, std::int32_t width, std::int32_t height,
                            std::int32_t colours, bool singlesEverywhere) {
  TilingProblem p = ClassicTypes(width, height, colours);
  // Patches rather than noise, so that large bricks fit now and then.
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      // Four draws in ten copy the left cell and four the cell above; the rest pick afresh. In the
      // first column a draw below 4 falls through to the cell above, and the very first cell is
      // always fresh. The number and order of draws fix the picture for a seed, so changing them
      // changes every later problem too.
      const int pick = static_cast<int>(random() % 10);
      if (pick < 4 && x > 0) {
        p.cells[i] = p.cells[i - 1];
      } else if (pick < 8 && y > 0) {
        p.cells[i] = p.cells[i - static_cast<std::size_t>(width)];
      } else {
        p.cells[i] = static_cast<std::int32_t>(random() % (colours + 1)) - 1;  // -1: no colour
      }
    }
  }
  for (auto& allowed : p.allowed) allowed = random() % 3 != 0 ? 1 : 0;
  if (singlesEverywhere) {
    // The allowed matrix holds eight entries per colour, so c * 8 is the 1x1 of colour c.
    for (std::int32_t c = 0; c < colours; ++c) p.allowed[static_cast<std::size_t>(c) * 8] = 1;
  }
  return p;
}

// The first open cell in scan order must be the top left corner of its brick, since all cells
// before it are settled; trying only bricks that start there misses no layout. `used` needs one
// entry per cell and comes back as it was. The time grows steeply with the area, so this suits
// small pictures only.
int BruteForceOptimum(const TilingProblem& p, std::vector<std::uint8_t>& used, std::size_t pos) {
  while (pos < used.size() && (used[pos] != 0 || p.cells[pos] < 0)) ++pos;
  if (pos == used.size()) return 0;
  const std::int32_t x0 = static_cast<std::int32_t>(pos) % p.width;
  const std::int32_t y0 = static_cast<std::int32_t>(pos) / p.width;
  const std::int32_t colour = p.cells[pos];
  // Stays this large if no brick fits, so a dead end loses to any real layout, and adding a brick
  // per level cannot overflow.
  int best = 1 << 20;
  for (std::int32_t t = 0; t < p.typeCount(); ++t) {
    if (!p.isAllowed(colour, t)) continue;
    for (const auto& [ex, ey] : {std::pair{p.columns[t], p.rows[t]}, {p.rows[t], p.columns[t]}}) {
      if (x0 + ex > p.width || y0 + ey > p.height) continue;
      std::vector<std::size_t> cells;
      for (std::int32_t y = y0; y < y0 + ey; ++y) {
        for (std::int32_t x = x0; x < x0 + ex; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
          if (used[i] == 0 && p.cells[i] == colour) cells.push_back(i);
        }
      }
      // Fewer cells than the brick's area means that it would overlap another brick or touch a
      // different colour.
      if (cells.size() != static_cast<std::size_t>(ex * ey)) continue;
      for (const std::size_t i : cells) used[i] = 1;
      best = std::min(best, 1 + BruteForceOptimum(p, used, pos + 1));
      for (const std::size_t i : cells) used[i] = 0;
    }
  }
  return best;
}

std::set<std::int32_t> CheckRules(const TilingProblem& p, const std::vector<Placement>& bricks) {
  std::set<std::int32_t> covered;
  for (const Placement& b : bricks) {
    EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x0 + b.ex <= p.width && b.y0 + b.ey <= p.height);
    EXPECT_TRUE(b.type >= 0 && b.type < p.typeCount());
    EXPECT_TRUE(p.isAllowed(b.colour, b.type)) << "colour " << b.colour << " type " << b.type;
    const bool unturned = b.ex == p.columns[b.type] && b.ey == p.rows[b.type];
    const bool turned = b.ex == p.rows[b.type] && b.ey == p.columns[b.type];
    // A square brick looks the same both ways and must carry orientation 1; orientation 2 is
    // accepted only where turning changes the extents.
    EXPECT_TRUE(b.orientation == 1 ? unturned : (turned && b.orientation == 2 && !unturned));
    for (std::int32_t y = b.y0; y < b.y0 + b.ey; ++y) {
      for (std::int32_t x = b.x0; x < b.x0 + b.ex; ++x) {
        EXPECT_EQ(p.colourAt(x, y), b.colour) << "cell " << x << "," << y;
        // Inserting a cell that is already in the set reports false, which reveals the overlap.
        EXPECT_TRUE(covered.insert(y * p.width + x).second) << "overlap at " << x << "," << y;
      }
    }
  }
  return covered;
}

}  // namespace tilemond
