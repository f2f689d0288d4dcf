// Compares the two layouts with what can be proved about the least number of bricks, for the
// README's table. For each PICTURE (BMP or JPEG): reduces it to all colours as the batch tool
// does, allows every type in every colour, then prints one table row: the picture's size in
// studs, the bricks of the greedy layout, of the fewest-bricks layout (with its window solver)
// and its wall-clock and CPU time (both threads), and a lower
// bound on every layout. A brick lies in one region (cells of one colour joined side by side),
// so the bound is a sum over regions of what COIN-OR CBC proves about each one's
// set-partitioning model (one 0/1 variable per possible placement, each cell covered exactly
// once): its LP relaxation rounded up, or with --seconds N > 0 what CBC's branch and cut proves
// within N seconds per region (the integer optimum where it gets there, else its best open
// node's bound, never below the LP's); --above STUDS gives that time only to the regions of more
// studs, the others keep the LP bound; --regions reports each region given the time (LP bound,
// proven bound, the fewest layout's bricks there) on the error stream, and without --seconds each
// region whose layout lies above its LP bound. --seconds -1 skips the
// bound (it takes minutes at 128 studs). --barrier solves the LP of the regions of more than 1500
// studs with Clp's barrier (the same bound, minutes instead of hours at 192 and 256 studs).
// --dual N reports each region of more than STUDS studs (--above; 0 without it) laid from its
// Lagrangian dual in N steps (DualPlacements): the bricks of the search's start, of the dual's
// layout and of the fewest layout there, the dual's bound and its time.
// Run: build/bench/fewest_compare [--barrier] [--seconds N [--above STUDS] [--regions]]
//      [--dual N] PICTURE...
// (scripts/fewest-table)
#include <coin/Cbc_C_Interface.h>
#include <coin/Clp_C_Interface.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/colour/reduction.h"
#include "core/layout/fewest_layout.h"
#include "core/layout/layout.h"
#include "core/tiling/fewest.h"
#include "core/tiling/fewest_dual.h"
#include "core/tiling/fewest_shapes.h"
#include "core/tiling/fewest_start.h"
#include "exact/cover_lp.h"
#include "imaging/picture_files.h"

namespace tilemond {
namespace {

struct Bound {
  double value = 0;   // no layout has fewer bricks
  bool exact = true;  // every region solved to its integer optimum
  double seconds = 0;
};

// The regions of the problem: cells of one colour joined side by side, each listed in scan order.
std::vector<std::vector<std::int32_t>> Regions(const TilingProblem& problem) {
  std::int32_t count = 0;
  const std::vector<std::int32_t> label = RegionsOf(problem, count);
  std::vector<std::vector<std::int32_t>> regions(static_cast<std::size_t>(count));
  for (std::size_t c = 0; c < label.size(); ++c) {
    if (label[c] >= 0)
      regions[static_cast<std::size_t>(label[c])].push_back(static_cast<std::int32_t>(c));
  }
  return regions;
}

// The region number of every cell (-1 where none), from the regions' cell lists.
std::vector<std::int32_t> LabelsOf(const std::vector<std::vector<std::int32_t>>& regions,
                                   std::size_t cells) {
  std::vector<std::int32_t> label(cells, -1);
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const std::int32_t c : regions[r])
      label[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(r);
  }
  return label;
}

// One region's set-partitioning model: a 0/1 column per placement of an allowed shape inside it,
// a row per cell (equal to 1), every column costing one brick.
struct RegionModel {
  std::vector<int> start{0};
  std::vector<int> index;
  int columns() const { return static_cast<int>(start.size()) - 1; }
};

RegionModel ModelOf(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
                    const std::vector<std::int32_t>& region) {
  const std::int32_t w = problem.width;
  std::vector<int> row(problem.cells.size(), -1);
  for (std::size_t i = 0; i < region.size(); ++i)
    row[static_cast<std::size_t>(region[i])] = static_cast<int>(i);
  RegionModel m;
  for (const std::int32_t c : region) {
    const std::int32_t x0 = c % w;
    const std::int32_t y0 = c / w;
    for (const Shape& s :
         shapes[static_cast<std::size_t>(problem.cells[static_cast<std::size_t>(c)])]) {
      if (!RectangleFits(x0, y0, s.ex, s.ey, w, problem.height,
                         [&](std::int32_t x, std::int32_t y) {
                           return row[static_cast<std::size_t>(y * w + x)] >= 0;
                         })) {
        continue;
      }
      for (std::int32_t y = y0; y < y0 + s.ey; ++y) {
        for (std::int32_t x = x0; x < x0 + s.ex; ++x)
          m.index.push_back(row[static_cast<std::size_t>(y * w + x)]);
      }
      m.start.push_back(static_cast<int>(m.index.size()));
    }
  }
  return m;
}

// What CBC says about one region's model: the LP relaxation's value, or with `seconds` > 0 the
// result of its branch and cut, which ends at the integer optimum or when the time runs out.
struct CbcAnswer {
  double lp = 0;            // the LP relaxation's optimum
  double integerBound = 0;  // a proven lower bound on the integer optimum (rounded up)
  double incumbent = 0;     // the best layout CBC found (0: none)
  double reported = 0;      // CBC's best possible value as it reports it
  bool optimal = false;     // integerBound is the integer optimum
  double seconds = 0;
};

// The arrays the solvers load a region's model from: every entry 1, every column between 0 and 1
// at a cost of one brick, every row (a cell) covered exactly once.
struct ModelArrays {
  ModelArrays(const RegionModel& m, int rows)
      : value(m.index.size(), 1.0),
        lower(static_cast<std::size_t>(m.columns()), 0.0),
        upper(static_cast<std::size_t>(m.columns()), 1.0),
        cost(static_cast<std::size_t>(m.columns()), 1.0),
        once(static_cast<std::size_t>(rows), 1.0) {}
  std::vector<double> value, lower, upper, cost, once;
};

CbcAnswer SolveRegion(const RegionModel& m, int rows, bool integer, double seconds) {
  const int columns = m.columns();
  const ModelArrays a(m, rows);
  const auto begin = std::chrono::steady_clock::now();
  Cbc_Model* model = Cbc_newModel();
  Cbc_loadProblem(model, columns, rows, m.start.data(), m.index.data(), a.value.data(),
                  a.lower.data(), a.upper.data(), a.cost.data(), a.once.data(), a.once.data());
  Cbc_setLogLevel(model, 0);
  if (integer) {
    for (int c = 0; c < columns; ++c) Cbc_setInteger(model, c);
    Cbc_setMaximumSeconds(model, seconds);
  }
  Cbc_solve(model);
  CbcAnswer answer;
  if (!integer) {
    answer.lp = Cbc_getObjValue(model);
  } else {
    // Bricks are whole, so every bound rounds up. When the time runs out, the bound is what the
    // tree has proved (its best open node), never the best layout found: CBC reports the smaller
    // of the two, and before the tree has a bound of its own that is the layout (or a huge
    // number without one), so a value that is not below the layout found, or that exceeds the
    // cells (each cell alone is a layout), proves nothing and the caller keeps the LP bound.
    const bool found = Cbc_numberSavedSolutions(model) > 0 || Cbc_isProvenOptimal(model) != 0;
    answer.incumbent = found ? Cbc_getObjValue(model) : 0;
    if (Cbc_isProvenOptimal(model) != 0) {
      answer.optimal = true;
      answer.integerBound = std::ceil(answer.incumbent - 1e-6);
    } else {
      const double proved = Cbc_getBestPossibleObjValue(model);
      answer.reported = proved;
      const bool belowLayout = !found || proved < answer.incumbent - 1e-6;
      if (std::isfinite(proved) && proved <= rows && belowLayout)
        answer.integerBound = std::ceil(proved - 1e-6);
    }
  }
  Cbc_deleteModel(model);
  answer.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return answer;
}

// The LP relaxation of a region's model solved by Clp's barrier method (with its crossover to a
// basic optimum): the same optimum as CBC's, in seconds where CBC's dual simplex takes an hour on
// the regions of several thousand studs of photos at 192 and 256 studs.
double BarrierLp(const RegionModel& m, int rows) {
  const ModelArrays a(m, rows);
  Clp_Simplex* model = Clp_newModel();
  Clp_setLogLevel(model, 0);
  Clp_loadProblem(model, m.columns(), rows, m.start.data(), m.index.data(), a.value.data(),
                  a.lower.data(), a.upper.data(), a.cost.data(), a.once.data(), a.once.data());
  Clp_initialBarrierSolve(model);
  const bool optimal = Clp_isProvenOptimal(model) != 0;
  const double lp = Clp_getObjValue(model);
  Clp_deleteModel(model);
  if (!optimal) throw std::runtime_error("the barrier found no LP optimum of a region");
  return lp;
}

struct BoundOptions {
  double seconds = 0;      // > 0: CBC's branch and cut for that long on each chosen region
  std::size_t above = 0;   // only regions of more cells than this are given branch and cut
  bool regions = false;    // report every region given branch and cut
  bool barrier = false;    // the LP of regions of more than kBarrierStuds studs by BarrierLp
  int dualIterations = 0;  // report each region's dual layout after this many iterations
};

Bound ProveBound(const TilingProblem& problem, const BoundOptions& options,
                 const std::vector<Placement>& layout) {
  const auto begin = std::chrono::steady_clock::now();
  const auto shapes = ShapesOf(problem);
  const auto regions = Regions(problem);
  const std::vector<std::int32_t> label = LabelsOf(regions, problem.cells.size());
  std::vector<int> laid(regions.size(), 0);
  for (const Placement& p : layout)
    ++laid[static_cast<std::size_t>(label[static_cast<std::size_t>(p.y0 * problem.width + p.x0)])];
  Bound bound;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const auto& region = regions[r];
    if (region.size() == 1) {
      bound.value += 1.0;
      continue;
    }
    const RegionModel m = ModelOf(problem, shapes, region);
    const int rows = static_cast<int>(region.size());
    constexpr std::size_t kBarrierStuds = 1500;
    const CbcAnswer lp = options.barrier && region.size() > kBarrierStuds
                             ? CbcAnswer{BarrierLp(m, rows), 0, 0, 0, false, 0}
                             : SolveRegion(m, rows, false, 0);
    const double lpBound = std::ceil(lp.lp - 1e-6);
    if (options.seconds <= 0 || region.size() <= options.above) {
      bound.value += lpBound;
      bound.exact = false;
      if (options.regions && laid[r] > lpBound) {
        const std::int32_t first = region.front();
        std::fprintf(stderr, "  gap: region at (%d, %d) colour %d, %zu studs: LP %.2f, layout %d\n",
                     first % problem.width, first / problem.width,
                     problem.cells[static_cast<std::size_t>(first)], region.size(), lp.lp, laid[r]);
      }
      continue;
    }
    const CbcAnswer ip = SolveRegion(m, rows, true, options.seconds);
    bound.value += std::max(lpBound, ip.integerBound);
    bound.exact = bound.exact && ip.optimal;
    if (options.regions) {
      const std::int32_t first = region.front();
      std::fprintf(
          stderr,
          "  region at (%d, %d) colour %d, %zu studs: LP %.2f (bound %.0f), branch and cut "
          "%.0f%s (CBC's best possible %.2f, best found %.0f) in %.0f s, LP in %.0f s; layout %d\n",
          first % problem.width, first / problem.width,
          problem.cells[static_cast<std::size_t>(first)], region.size(), lp.lp, lpBound,
          std::max(lpBound, ip.integerBound), ip.optimal ? " optimum" : "", ip.reported,
          ip.incumbent, ip.seconds, lp.seconds, laid[r]);
      std::fflush(stderr);
    }
  }
  bound.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return bound;
}

// Each region of more than `above` studs: the bricks of the start, of the dual layout and of the
// fewest layout there, and the Lagrangian bound.
void DualReport(const TilingProblem& problem, const std::vector<Placement>& fewest,
                std::size_t above, std::int32_t iterations) {
  const auto shapes = ShapesOf(problem);
  const auto regions = Regions(problem);
  const std::vector<std::int32_t> label = LabelsOf(regions, problem.cells.size());
  auto count = [&](const std::vector<Placement>& bricks) {
    std::vector<int> n(regions.size(), 0);
    for (const Placement& p : bricks)
      ++n[static_cast<std::size_t>(label[static_cast<std::size_t>(p.y0 * problem.width + p.x0)])];
    return n;
  };
  const auto start = count(StartPlacements(problem, shapes));
  const auto final = count(fewest);
  for (std::size_t r = 0; r < regions.size(); ++r) {
    if (regions[r].size() <= above) continue;
    const std::int32_t colour = problem.cells[static_cast<std::size_t>(regions[r].front())];
    const auto begin = std::chrono::steady_clock::now();
    const DualLayout dual = *DualPlacements(problem, shapes[static_cast<std::size_t>(colour)],
                                            colour, regions[r], iterations);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::fprintf(
        stderr,
        "  region at (%d, %d), %zu studs: start %d, dual %zu (bound %.2f, %.0f ms), fewest %d\n",
        regions[r].front() % problem.width, regions[r].front() / problem.width, regions[r].size(),
        start[r], dual.bricks.size(), dual.bound, ms, final[r]);
  }
}

void CompareOne(const std::string& path, const BoundOptions& options) {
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
  if (const char* ms = std::getenv("FEWEST_MS"))
    limits.budget = std::chrono::milliseconds(std::atoll(ms));
  if (const char* work = std::getenv("FEWEST_EXACT")) limits.exactWork = std::atoll(work);
  const std::clock_t cpuBegin = std::clock();
  const auto fewest = FewestPlacements(problem, limits, SolveCoverDiving);
  const double fewestCpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
  const double fewestMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  if (options.dualIterations > 0)
    DualReport(problem, fewest, options.above, options.dualIterations);
  const Bound bound =
      options.seconds < 0 ? Bound{0, false, 0} : ProveBound(problem, options, fewest);
  const double g = static_cast<double>(greedy.size());
  const double f = static_cast<double>(fewest.size());
  std::printf(
      "| %s | %d x %d | %zu | %zu (%.1f %%) | %.0f ms (%.0f ms CPU) | %.0f%s (%.1f %%) | %.1f %% | "
      "%.1f s |\n",
      std::filesystem::path(path).stem().c_str(), problem.width, problem.height, greedy.size(),
      fewest.size(), 100.0 * (g - f) / g, fewestMs, fewestCpuMs, bound.value,
      bound.exact ? " optimum" : "", 100.0 * (g - bound.value) / g,
      100.0 * (f - bound.value) / bound.value, bound.seconds);
  std::fflush(stdout);
}

}  // namespace
}  // namespace tilemond

int main(int argc, char** argv) {
  tilemond::BoundOptions options;
  std::vector<std::string> pictures;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      options.seconds = std::stod(argv[++i]);
    } else if (arg == "--above" && i + 1 < argc) {
      options.above = static_cast<std::size_t>(std::stoul(argv[++i]));
    } else if (arg == "--regions") {
      options.regions = true;
    } else if (arg == "--dual" && i + 1 < argc) {
      options.dualIterations = std::stoi(argv[++i]);
    } else if (arg == "--barrier") {
      options.barrier = true;
    } else {
      pictures.push_back(arg);
    }
  }
  if (pictures.empty()) {
    std::fprintf(stderr,
                 "Usage: fewest_compare [--barrier] [--seconds N [--above STUDS] [--regions]] "
                 "PICTURE...\n");
    return 2;
  }
  std::printf(
      "| picture | studs | greedy | fewest (saved) | fewest time | lower bound (saved) | fewest "
      "above bound | CBC time |\n|---|---|---|---|---|---|---|---|\n");
  try {
    for (const std::string& path : pictures) tilemond::CompareOne(path, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
