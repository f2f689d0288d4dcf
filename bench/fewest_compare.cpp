// Compares the two layouts with what can be proved about the least number of bricks, for the
// README's table. For each PICTURE (BMP or JPEG): reduces it to all colours as the batch tool
// does, allows every type in every colour, then prints one table row: the picture's size in
// studs, the bricks of the greedy layout, of the fewest-bricks layout (with its window solver)
// and its wall-clock and CPU time (both threads), and a lower
// bound on every layout. A brick lies in one region (cells of one colour joined side by side),
// so the bound is a sum over regions of what COIN-OR CBC proves about each one's
// set-partitioning model (one 0/1 variable per possible placement, each cell covered exactly
// once): its LP relaxation rounded up, or with --seconds N > 0 the integer optimum where CBC
// finds it within N seconds per region; --seconds -1 skips the bound (it takes minutes at 128
// studs).
// Run: build/bench/fewest_compare [--seconds N] PICTURE...   (scripts/fewest-table)
#include <coin/Cbc_C_Interface.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fewest.h"
#include "core/fewest_layout.h"
#include "core/fewest_shapes.h"
#include "core/layout.h"
#include "core/reduction.h"
#include "exact/cover_lp.h"
#include "imaging/picture_files.h"

namespace tilemond {
namespace {

struct Bound {
  double value = 0;    // no layout has fewer bricks
  bool exact = true;   // every region solved to its integer optimum
  double seconds = 0;
};

// The regions of the problem: cells of one colour joined side by side, each listed in scan order.
std::vector<std::vector<std::int32_t>> Regions(const TilingProblem& problem) {
  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  std::vector<std::int32_t> label(problem.cells.size(), -1);
  std::vector<std::vector<std::int32_t>> regions;
  for (std::int32_t first = 0; first < w * h; ++first) {
    if (label[static_cast<std::size_t>(first)] >= 0 || problem.cells[static_cast<std::size_t>(first)] < 0) continue;
    const auto id = static_cast<std::int32_t>(regions.size());
    auto& region = regions.emplace_back();
    std::vector<std::int32_t> stack{first};
    label[static_cast<std::size_t>(first)] = id;
    while (!stack.empty()) {
      const std::int32_t c = stack.back();
      stack.pop_back();
      region.push_back(c);
      const std::int32_t x = c % w;
      const std::int32_t y = c / w;
      const std::pair<std::int32_t, std::int32_t> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& [nx, ny] : next) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const std::int32_t n = ny * w + nx;
        if (label[static_cast<std::size_t>(n)] < 0 && problem.cells[static_cast<std::size_t>(n)] == problem.cells[static_cast<std::size_t>(c)]) {
          label[static_cast<std::size_t>(n)] = id;
          stack.push_back(n);
        }
      }
    }
    std::sort(region.begin(), region.end());
  }
  return regions;
}

// What CBC proves about one region: the LP relaxation's value, or with `seconds` > 0 the integer
// optimum (or the bound it has proved when time runs out).
double RegionBound(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
                   const std::vector<std::int32_t>& region, double seconds, bool& exact) {
  const std::int32_t w = problem.width;
  std::vector<int> row(problem.cells.size(), -1);
  for (std::size_t i = 0; i < region.size(); ++i) row[static_cast<std::size_t>(region[i])] = static_cast<int>(i);
  std::vector<int> start{0};
  std::vector<int> index;
  for (const std::int32_t c : region) {
    const std::int32_t x0 = c % w;
    const std::int32_t y0 = c / w;
    for (const Shape& s : shapes[static_cast<std::size_t>(problem.cells[static_cast<std::size_t>(c)])]) {
      if (x0 + s.ex > w || y0 + s.ey > problem.height) continue;
      bool inside = true;
      for (std::int32_t y = y0; y < y0 + s.ey && inside; ++y) {
        for (std::int32_t x = x0; x < x0 + s.ex && inside; ++x) inside = row[static_cast<std::size_t>(y * w + x)] >= 0;
      }
      if (!inside) continue;
      for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
        for (std::int32_t x = x0; x < x0 + s.ex; ++x) index.push_back(row[static_cast<std::size_t>(y * w + x)]);
      }
      start.push_back(static_cast<int>(index.size()));
    }
  }
  const int columns = static_cast<int>(start.size()) - 1;
  const int rows = static_cast<int>(region.size());
  const std::vector<double> value(index.size(), 1.0);
  const std::vector<double> lower(static_cast<std::size_t>(columns), 0.0);
  const std::vector<double> upper(static_cast<std::size_t>(columns), 1.0);
  const std::vector<double> cost(static_cast<std::size_t>(columns), 1.0);
  const std::vector<double> once(static_cast<std::size_t>(rows), 1.0);
  Cbc_Model* model = Cbc_newModel();
  Cbc_loadProblem(model, columns, rows, start.data(), index.data(), value.data(), lower.data(),
                  upper.data(), cost.data(), once.data(), once.data());
  Cbc_setLogLevel(model, 0);
  if (seconds > 0) {
    for (int c = 0; c < columns; ++c) Cbc_setInteger(model, c);
    Cbc_setMaximumSeconds(model, seconds);
  }
  Cbc_solve(model);
  double bound = Cbc_getObjValue(model);
  if (seconds > 0 && Cbc_isProvenOptimal(model) == 0) {
    bound = Cbc_getBestPossibleObjValue(model);
    exact = false;
  } else if (seconds <= 0) {
    exact = false;
  }
  Cbc_deleteModel(model);
  return std::ceil(bound - 1e-6);
}

Bound ProveBound(const TilingProblem& problem, double seconds) {
  const auto begin = std::chrono::steady_clock::now();
  const auto shapes = ShapesOf(problem);
  Bound bound;
  for (const auto& region : Regions(problem)) {
    bound.value += region.size() == 1 ? 1.0 : RegionBound(problem, shapes, region, seconds, bound.exact);
  }
  bound.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return bound;
}

void CompareOne(const std::string& path, double seconds) {
  auto ws = std::make_unique<Workspace>();
  FillCatalogue(*ws);
  for (int c = 0; c < ws->ColourCount; ++c) ws->Palette[c].Enabled = 1;
  const Picture reduced = ReducePicture(*ws, LoadPicture(path));
  FillAllowedMatrix(*ws, MatrixTicks());
  ResultDrawing drawing;
  StartLayout(*ws, reduced, 1, drawing);
  const TilingProblem problem = TilingProblemOf(*ws, reduced);

  const auto greedy = GreedyPlacements(problem);
  const auto begin = std::chrono::steady_clock::now();
  FewestLimits limits;
  if (const char* work = std::getenv("FEWEST_WORK")) limits.workPerCell = std::atoll(work);
  if (const char* ms = std::getenv("FEWEST_MS")) limits.budget = std::chrono::milliseconds(std::atoll(ms));
  if (const char* work = std::getenv("FEWEST_EXACT")) limits.exactWork = std::atoll(work);
  const std::clock_t cpuBegin = std::clock();
  const auto fewest = FewestPlacements(problem, limits, SolveCoverByLp);
  const double fewestCpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
  const double fewestMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  const Bound bound = seconds < 0 ? Bound{0, false, 0} : ProveBound(problem, seconds);
  const double g = static_cast<double>(greedy.size());
  const double f = static_cast<double>(fewest.size());
  std::printf("| %s | %d x %d | %zu | %zu (%.1f %%) | %.0f ms (%.0f ms CPU) | %.0f%s (%.1f %%) | %.1f %% | %.1f s |\n",
              std::filesystem::path(path).stem().c_str(), problem.width, problem.height,
              greedy.size(), fewest.size(), 100.0 * (g - f) / g, fewestMs, fewestCpuMs, bound.value,
              bound.exact ? " optimum" : "", 100.0 * (g - bound.value) / g,
              100.0 * (f - bound.value) / bound.value, bound.seconds);
  std::fflush(stdout);
}

}  // namespace
}  // namespace tilemond

int main(int argc, char** argv) {
  double seconds = 0;
  std::vector<std::string> pictures;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::stod(argv[++i]);
    } else {
      pictures.push_back(arg);
    }
  }
  if (pictures.empty()) {
    std::fprintf(stderr, "Usage: fewest_compare [--seconds N] PICTURE...\n");
    return 2;
  }
  std::printf(
      "| picture | studs | greedy | fewest (saved) | fewest time | lower bound (saved) | fewest "
      "above bound | CBC time |\n|---|---|---|---|---|---|---|---|\n");
  try {
    for (const std::string& path : pictures) tilemond::CompareOne(path, seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
