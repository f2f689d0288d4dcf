#include "fewest.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "fewest_search.h"
#include "fewest_shapes.h"
#include "fewest_start.h"

namespace tilemond {

std::optional<std::vector<Placement>> GreedyOnColumns(std::vector<std::int16_t> cells,
                                                      std::int32_t width, std::int32_t height,
                                                      const TilingProblem& types,
                                                      const std::function<bool()>& stop) {
  const std::int32_t h = height;
  auto at = [h](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x) * h + y; };
  // A covered cell is marked as no colour, which no brick matches.
  auto fits = [&](std::int32_t x0, std::int32_t y0, std::int32_t ex, std::int32_t ey,
                  std::int32_t colour) {
    if (x0 + ex > width || y0 + ey > height) return false;
    for (std::int32_t x = x0; x < x0 + ex; ++x) {
      const auto first = cells.begin() + static_cast<std::ptrdiff_t>(at(x, y0));
      if (std::any_of(first, first + ey, [colour](std::int16_t c) { return c != colour; })) {
        return false;
      }
    }
    return true;
  };
  std::vector<Placement> laid;
  std::vector<std::uint8_t> allowed(static_cast<std::size_t>(types.colourCount), 0);
  for (std::int32_t t = types.typeCount() - 1; t >= 0; --t) {
    for (std::int32_t c = 0; c < types.colourCount; ++c) {
      allowed[static_cast<std::size_t>(c)] = types.isAllowed(c, t) ? 1 : 0;
    }
    const std::int32_t passes[2][3] = {{types.columns[t], types.rows[t], 1},
                                       {types.rows[t], types.columns[t], 2}};
    for (const auto& pass : passes) {
      for (std::int32_t x = 0; x < width; ++x) {
        if (stop && stop()) return std::nullopt;
        for (std::int32_t y = 0; y < height; ++y) {
          const std::int32_t colour = cells[at(x, y)];
          if (colour < 0 || allowed[static_cast<std::size_t>(colour)] == 0) continue;
          if (!fits(x, y, pass[0], pass[1], colour)) continue;
          for (std::int32_t i = x; i < x + pass[0]; ++i) {
            std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(at(i, y)), pass[1],
                        std::int16_t{-1});
          }
          laid.push_back({x, y, pass[0], pass[1], t, colour, pass[2]});
        }
      }
    }
  }
  return laid;
}

std::vector<Placement> GreedyPlacements(const TilingProblem& problem) {
  const std::int32_t h = problem.height;
  std::vector<std::int16_t> cells(problem.cells.size());
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < problem.width; ++x) {
      cells[static_cast<std::size_t>(x) * h + y] =
          static_cast<std::int16_t>(problem.colourAt(x, y));
    }
  }
  return *GreedyOnColumns(std::move(cells), problem.width, h, problem, {});
}

namespace {

// Strips as wide as the longest classic brick, at every offset: each brick position lies wholly
// inside some strip of either direction. Wider strips find more but cost many times the work.
constexpr std::int32_t kStripSide = 6;
// Entries one piece of a strip may hold (about 32 bytes each); a piece beyond it keeps its bricks.
constexpr std::size_t kStripEntries = 1 << 20;
// The sides of the square windows handed to the exact solver, one round after the other: the
// first wide enough to turn plates across several strips while its models solve in
// milliseconds, the second for what still needs a wider view.
constexpr std::int32_t kWindowSides[] = {20, 32};

// Solves every piece of `batch` with `exact` on two threads; answers by index, so the order in
// which the threads finish changes nothing. Stops taking pieces once `stop` says so.
template <typename Stop>
std::vector<std::optional<std::vector<std::int32_t>>> SolveAll(
    const std::vector<LocalSearch::WindowPiece>& batch, const CoverSolver& exact,
    const Stop& stop) {
  std::vector<std::optional<std::vector<std::int32_t>>> answers(batch.size());
  RunSideBySide(batch.size(), [&](std::size_t i, int) {
    if (!stop()) answers[i] = exact(batch[i].model);
  });
  return answers;
}

}  // namespace

std::vector<Placement> FewestPlacements(const TilingProblem& problem, const FewestLimits& limits,
                                        const CoverSolver& exact) {
  const auto start = std::chrono::steady_clock::now();
  const auto shapes = ShapesOf(problem);
  const std::int64_t cells = static_cast<std::int64_t>(problem.cells.size());
  const std::int64_t effort = std::max<std::int64_t>(cells * limits.workPerCell, 100000);
  const bool timed = cells > kUntimedCells;
  auto outOfTime = [&] {
    return timed && std::chrono::steady_clock::now() - start >= limits.budget;
  };
  LocalSearch search(problem, shapes, StartPlacements(problem, shapes, outOfTime));
  auto workDone = [&] { return search.workSpent() >= effort; };
  auto spent = [&] { return workDone() || outOfTime(); };

  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  // The strips of one offset and direction lie apart from each other: one batch. The clock ends
  // a batch wherever it is, and the strips solved by then are still taken back.
  auto stripPass = [&] {
    bool improved = false;
    std::vector<LocalSearch::Rect> batch;
    for (std::int32_t o = 0; o < kStripSide; ++o) {
      for (const bool alongX : {true, false}) {
        if (spent()) return improved;
        batch.clear();
        const std::int32_t across = alongX ? h : w;
        for (std::int32_t a = o - kStripSide; a < across; a += kStripSide) {
          batch.push_back(alongX ? LocalSearch::Rect{0, a, w, a + kStripSide}
                                 : LocalSearch::Rect{a, 0, a + kStripSide, h});
        }
        if (search.improveStrips(batch, kStripEntries, workDone, outOfTime)) improved = true;
      }
    }
    return improved;
  };
  while (!spent() && stripPass()) {
  }
  if (!exact) return search.placements();

  // Windows: squares of the picture at four offsets, the pieces of each offset's windows apart
  // from each other, so one offset's pieces are solved side by side. The work is counted in the
  // models' sizes, which the input alone decides.
  std::int64_t exactSpent = 0;
  auto exactDone = [&] { return exactSpent >= limits.exactWork || outOfTime(); };
  auto windowPass = [&](std::int32_t side) {
    bool improved = false;
    const std::int32_t half = side / 2;
    const std::pair<std::int32_t, std::int32_t> offsets[] = {
        {0, 0}, {half, half}, {half, 0}, {0, half}};
    for (const auto& [ox, oy] : offsets) {
      if (exactDone()) break;
      std::vector<LocalSearch::WindowPiece> batch;
      for (std::int32_t y = oy - side; y < h; y += side) {
        for (std::int32_t x = ox - side; x < w; x += side) {
          for (auto& piece : search.windowPieces(x, y, x + side, y + side)) {
            batch.push_back(std::move(piece));
          }
        }
      }
      // The pieces furthest above their bound first, while the work lasts.
      std::stable_sort(batch.begin(), batch.end(),
                       [](const auto& a, const auto& b) { return a.gap > b.gap; });
      std::size_t taken = 0;
      while (taken < batch.size() && exactSpent < limits.exactWork) {
        const CoverProblem& m = batch[taken++].model;
        exactSpent += static_cast<std::int64_t>(m.index.size()) * m.rows;
      }
      batch.resize(taken);
      const auto answers = SolveAll(batch, exact, outOfTime);
      for (std::size_t i = 0; i < batch.size(); ++i) {
        if (answers[i] && search.replace(batch[i], *answers[i])) improved = true;
      }
    }
    return improved;
  };
  for (const std::int32_t side : kWindowSides) {
    while (!exactDone() && windowPass(side)) {
      if (!spent()) stripPass();
    }
  }
  return search.placements();
}

}  // namespace tilemond
