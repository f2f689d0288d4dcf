// Compares the two layouts with the exact optimum on real pictures, for the README's table.
// For each PICTURE (BMP or JPEG): reduces it to all colours as the batch tool does, allows every
// type in every colour, then prints one table row: the picture's size in studs, the bricks of
// the greedy layout, of the fewest-bricks layout and its time, and the least number of bricks
// COIN-OR CBC proves (the optimum of the set-partitioning model: one 0/1 variable per possible
// placement, each cell covered exactly once), or its proven lower bound when the time limit
// stops it first.
// Run: build/bench/fewest_compare [--seconds N] PICTURE...   (scripts/fewest-table)
#include <coin/Cbc_C_Interface.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fewest.h"
#include "core/fewest_layout.h"
#include "core/fewest_shapes.h"
#include "core/layout.h"
#include "core/reduction.h"
#include "imaging/picture_files.h"

namespace tilemond {
namespace {

struct Exact {
  double best = 0;   // the best layout CBC found
  double bound = 0;  // what it proved: no layout has fewer bricks
  bool optimal = false;
  double seconds = 0;
};

Exact SolveExactly(const TilingProblem& problem, double seconds) {
  const auto shapes = ShapesOf(problem);
  const std::int32_t w = problem.width;
  std::vector<int> start{0};
  std::vector<int> index;
  for (std::int32_t y0 = 0; y0 < problem.height; ++y0) {
    for (std::int32_t x0 = 0; x0 < w; ++x0) {
      const std::int32_t colour = problem.colourAt(x0, y0);
      if (colour < 0) continue;
      for (const Shape& s : shapes[static_cast<std::size_t>(colour)]) {
        if (x0 + s.ex > w || y0 + s.ey > problem.height) continue;
        bool same = true;
        for (std::int32_t y = y0; y < y0 + s.ey && same; ++y) {
          for (std::int32_t x = x0; x < x0 + s.ex && same; ++x) {
            same = problem.colourAt(x, y) == colour;
          }
        }
        if (!same) continue;
        for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
          for (std::int32_t x = x0; x < x0 + s.ex; ++x) index.push_back(y * w + x);
        }
        start.push_back(static_cast<int>(index.size()));
      }
    }
  }
  const int columns = static_cast<int>(start.size()) - 1;
  const int rows = static_cast<int>(problem.cells.size());
  const std::vector<double> value(index.size(), 1.0);
  const std::vector<double> lower(static_cast<std::size_t>(columns), 0.0);
  const std::vector<double> upper(static_cast<std::size_t>(columns), 1.0);
  const std::vector<double> cost(static_cast<std::size_t>(columns), 1.0);
  // Cells of no colour get an empty row with bounds 0..0.
  std::vector<double> rowLower(static_cast<std::size_t>(rows), 1.0);
  for (std::size_t i = 0; i < problem.cells.size(); ++i) {
    if (problem.cells[i] < 0) rowLower[i] = 0.0;
  }
  const std::vector<double> rowUpper = rowLower;

  const auto begin = std::chrono::steady_clock::now();
  Cbc_Model* model = Cbc_newModel();
  Cbc_loadProblem(model, columns, rows, start.data(), index.data(), value.data(), lower.data(),
                  upper.data(), cost.data(), rowLower.data(), rowUpper.data());
  for (int c = 0; c < columns; ++c) Cbc_setInteger(model, c);
  Cbc_setLogLevel(model, 0);
  Cbc_setMaximumSeconds(model, seconds);
  Cbc_solve(model);
  Exact exact;
  exact.best = Cbc_getObjValue(model);
  exact.bound = std::ceil(Cbc_getBestPossibleObjValue(model) - 1e-6);
  exact.optimal = Cbc_isProvenOptimal(model) != 0;
  if (exact.optimal) exact.bound = exact.best;
  Cbc_deleteModel(model);
  exact.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return exact;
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
  const auto fewest = FewestPlacements(problem);
  const double fewestMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  const Exact exact = SolveExactly(problem, seconds);
  const double g = static_cast<double>(greedy.size());
  const double f = static_cast<double>(fewest.size());
  std::printf("| %s | %d x %d | %zu | %zu (%.1f %%, %.0f ms) | %.0f%s (%.1f %%) | %.1f %% | %.1f s |\n",
              std::filesystem::path(path).stem().c_str(), problem.width, problem.height,
              greedy.size(), fewest.size(), 100.0 * (g - f) / g, fewestMs, exact.bound,
              exact.optimal ? "" : " bound", 100.0 * (g - exact.bound) / g,
              100.0 * (f - exact.bound) / exact.bound, exact.seconds);
  std::fflush(stdout);
}

}  // namespace
}  // namespace tilemond

int main(int argc, char** argv) {
  double seconds = 120;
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
      "| picture | studs | greedy | fewest (saved, time) | optimum (saved) | fewest above "
      "optimum | CBC time |\n|---|---|---|---|---|---|---|\n");
  try {
    for (const std::string& path : pictures) tilemond::CompareOne(path, seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
