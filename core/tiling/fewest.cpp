#include "core/tiling/fewest.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "core/base/alongside.h"
#include "core/tiling/fewest_search.h"
#include "core/tiling/fewest_shapes.h"
#include "core/tiling/fewest_start.h"
#include "core/tiling/greedy_rule.h"

namespace tilemond {

std::optional<std::vector<Placement>> GreedyOnColumns(std::vector<std::int16_t> cells,
                                                      std::int32_t width, std::int32_t height,
                                                      const TilingProblem& types,
                                                      const std::function<bool()>& stop) {
  const std::int32_t h = height;
  auto at = [h](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x) * h + y; };
  std::vector<Placement> laid;
  std::vector<std::uint8_t> allowed(static_cast<std::size_t>(types.colourCount), 0);
  for (std::int32_t t = types.typeCount() - 1; t >= 0; --t) {
    for (std::int32_t c = 0; c < types.colourCount; ++c) {
      allowed[static_cast<std::size_t>(c)] = types.isAllowed(c, t) ? 1 : 0;
    }
    for (const GreedyPass& pass : GreedyPassesOf(types.rows[t], types.columns[t])) {
      for (std::int32_t x = 0; x < width; ++x) {
        if (stop && stop()) return std::nullopt;
        for (std::int32_t y = 0; y < height; ++y) {
          const std::int32_t colour = cells[at(x, y)];
          if (colour < 0 || allowed[static_cast<std::size_t>(colour)] == 0) continue;
          // A covered cell is marked as no colour, which no brick matches.
          if (!RectangleFits(
                  x, y, pass.ex, pass.ey, width, height,
                  [&](std::int32_t i, std::int32_t j) { return cells[at(i, j)] == colour; })) {
            continue;
          }
          for (std::int32_t i = x; i < x + pass.ex; ++i) {
            std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(at(i, y)), pass.ey,
                        std::int16_t{-1});
          }
          laid.push_back({x, y, pass.ex, pass.ey, t, colour, pass.orientation});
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

std::vector<std::int32_t> RegionsOf(const TilingProblem& problem, std::int32_t& count) {
  const std::int32_t w = problem.width;
  const std::int32_t h = problem.height;
  std::vector<std::int32_t> region(problem.cells.size(), -1);
  std::vector<std::int32_t> stack;
  count = 0;
  for (std::int32_t first = 0; first < w * h; ++first) {
    const std::int32_t colour = problem.cells[static_cast<std::size_t>(first)];
    if (colour < 0 || region[static_cast<std::size_t>(first)] >= 0) continue;
    region[static_cast<std::size_t>(first)] = count;
    auto claim = [&](std::int32_t n) {
      const auto cell = static_cast<std::size_t>(n);
      if (region[cell] >= 0 || problem.cells[cell] != colour) return false;
      region[cell] = count;
      return true;
    };
    FloodFill(first, w, h, stack, claim, [](std::int32_t) {});
    ++count;
  }
  return region;
}

namespace {

// Strips as wide as the longest classic brick, at every offset: each brick position lies wholly
// inside some strip of either direction. Wider strips find more but cost many times the work.
constexpr std::int32_t kStripSide = 6;
// Entries one piece of a strip may hold (about 32 bytes each); a piece beyond it keeps its bricks.
constexpr std::size_t kStripEntries = 1 << 20;
// Regions (cells of one colour joined side by side) of at most this many cells that no window
// holds whole are solved whole, shapes of three cells and more offered everywhere: where a
// region's least layout needs them inside it, windows that offer shapes of fewer than six cells
// near a piece's edge only cannot find it. Clp takes about 0.4 s for a model of 900 cells and
// seconds for one of 1500.
constexpr std::int32_t kRegionCells = 900;
// Whole regions take at most this share of the exact solver's work: 1 / kRegionShare.
constexpr std::int64_t kRegionShare = 4;
// A region's answer costs the windows this many times its model's work: Clp's time per unit of
// work on a model of several hundred rows runs about three times that on a window's. A region
// with no answer (a fractional LP) costs them its work once: they still have it to lay.
constexpr std::int64_t kRegionWeight = 3;
// The sides of the square windows handed to the exact solver, one round after the other: the
// first wide enough to turn plates across several strips while its models solve in
// milliseconds, the second for what still needs a wider view.
constexpr std::int32_t kWindowSides[] = {20, 32};

// A region of at most kRegionCells cells too wide or too tall for the windows: the box that
// holds it and its first cell (y * width + x).
struct WideRegion {
  LocalSearch::Rect box;
  std::int32_t cell;
};

// The wide regions of the picture in the order of their first cells.
std::vector<WideRegion> WideRegions(const TilingProblem& problem) {
  const std::int32_t w = problem.width;
  std::int32_t count = 0;
  const std::vector<std::int32_t> region = RegionsOf(problem, count);
  std::vector<WideRegion> all(static_cast<std::size_t>(count), {{w, problem.height, 0, 0}, -1});
  std::vector<std::int32_t> cells(static_cast<std::size_t>(count), 0);
  for (std::int32_t c = 0; c < w * problem.height; ++c) {
    const std::int32_t r = region[static_cast<std::size_t>(c)];
    if (r < 0) continue;
    WideRegion& wide = all[static_cast<std::size_t>(r)];
    wide.box = {std::min(wide.box.x0, c % w), std::min(wide.box.y0, c / w),
                std::max(wide.box.x1, c % w + 1), std::max(wide.box.y1, c / w + 1)};
    if (wide.cell < 0) wide.cell = c;
    ++cells[static_cast<std::size_t>(r)];
  }
  std::vector<WideRegion> wide;
  for (std::size_t r = 0; r < all.size(); ++r) {
    const LocalSearch::Rect& box = all[r].box;
    if (cells[r] <= kRegionCells && std::max(box.x1 - box.x0, box.y1 - box.y0) > kWindowSides[1]) {
      wide.push_back(all[r]);
    }
  }
  return wide;
}

// A model's fingerprint: its sizes and a 64-bit FNV-1a hash of its arrays. Pieces of one shape,
// with the same cells held and free and the same bricks, give the same model wherever they lie,
// and a piece that nothing around it changed gives the same model again. Two models that share
// a fingerprint by chance share an answer too, which LocalSearch::replace checks against the
// piece's own model before it changes anything: the rules hold whatever the hash does.
using ModelKey = std::tuple<std::int32_t, std::int32_t, std::size_t, std::uint64_t>;

ModelKey KeyOf(const CoverProblem& m) {
  std::uint64_t hash = 14695981039346656037ULL;
  auto mix = [&hash](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ULL;
  };
  mix(m.must.data(), m.must.size());
  mix(m.start.data(), m.start.size() * sizeof(std::int32_t));
  mix(m.index.data(), m.index.size() * sizeof(std::int32_t));
  mix(m.cost.data(), m.cost.size() * sizeof(double));
  mix(&m.leastOnly, sizeof m.leastOnly);
  return {m.rows, m.columns(), m.index.size(), hash};
}

// The solver's work on a model, counted as its entries times its rows (about what a simplex
// method's time grows with).
std::int64_t WorkOf(const CoverProblem& m) {
  return static_cast<std::int64_t>(m.index.size()) * m.rows;
}

// Solves the pieces of `batch` numbered in `todo` with `exact` on two threads; answers by index,
// so the order in which the threads finish changes nothing. Stops taking pieces once `stop` says
// so: a piece not asked has no answer, not even a missing one.
template <typename Stop>
std::vector<std::optional<std::optional<std::vector<std::int32_t>>>> SolveAll(
    const std::vector<LocalSearch::WindowPiece>& batch, const std::vector<std::size_t>& todo,
    const CoverSolver& exact, const Stop& stop) {
  std::vector<std::optional<std::optional<std::vector<std::int32_t>>>> answers(todo.size());
  // The largest models first, so that the two threads end together.
  std::vector<std::size_t> order(todo.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return WorkOf(batch[todo[a]].model) > WorkOf(batch[todo[b]].model);
  });
  RunSideBySide(todo.size(), [&](std::size_t i, int) {
    const std::size_t k = order[i];
    if (!stop()) answers[k] = exact(batch[todo[k]].model);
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
  if (!exact) {
    while (!spent() && stripPass()) {
    }
    return search.placements();
  }

  // The exact solver's work is counted in the models' sizes, which the input alone decides.
  std::int64_t exactSpent = 0;
  // Every model the solver has answered, with its answer (nothing where it declined).
  std::map<ModelKey, std::optional<std::vector<std::int32_t>>> answered;

  // Whole regions (WideRegions) while their share of the work lasts (counted in the windows'
  // work once answered: kRegionWeight). A region's model holds
  // every cell the layout covers and its shapes whatever bricks lie there (regionPiece), so it
  // does not change as the strips lay the region anew: the models
  // made from the start are solved on a thread of their own while the strips run on two, and
  // taken back after the strips. Each asks for a least solution only, so that a region laid
  // with as few bricks as its answer is laid at its least and no window offers it again.
  struct WholeRegion {
    WideRegion region;
    CoverProblem model;
  };
  std::vector<WholeRegion> wholeRegions;
  std::int64_t regionWork = 0;
  for (const WideRegion& r : WideRegions(problem)) {
    if (outOfTime()) break;
    auto piece = search.regionPiece(r.box, r.cell);
    if (!piece) continue;
    if (regionWork + WorkOf(piece->model) > limits.exactWork / kRegionShare) break;
    regionWork += WorkOf(piece->model);
    piece->model.leastOnly = true;
    wholeRegions.push_back({r, std::move(piece->model)});
  }
  std::vector<std::optional<std::optional<std::vector<std::int32_t>>>> regionAnswers(
      wholeRegions.size());
  // Under the clock a model is begun only in the budget's first half: one takes Clp up to about
  // half a second, and the windows wait for the last one begun.
  auto regionsLate = [&] {
    return timed && std::chrono::steady_clock::now() - start >= limits.budget / 2;
  };
  auto solveRegions = [&] {
    for (std::size_t k = 0; k < wholeRegions.size() && !regionsLate(); ++k) {
      regionAnswers[k] = exact(wholeRegions[k].model);
    }
  };
  const auto strips = [&] {
    while (!spent() && stripPass()) {
    }
  };
  if (wholeRegions.empty()) {
    strips();
  } else {
    RunAlongside(strips, solveRegions);
  }
  bool regionsChanged = false;
  for (std::size_t k = 0; k < wholeRegions.size(); ++k) {
    if (!regionAnswers[k]) continue;
    exactSpent += (*regionAnswers[k] ? kRegionWeight : 1) * WorkOf(wholeRegions[k].model);
    answered.emplace(KeyOf(wholeRegions[k].model), *regionAnswers[k]);
    // The region as the strips left it: the same model where they covered no cell more.
    auto piece = search.regionPiece(wholeRegions[k].region.box, wholeRegions[k].region.cell);
    if (!piece) continue;
    piece->model.leastOnly = true;
    const auto known = answered.find(KeyOf(piece->model));
    if (known == answered.end() || !known->second) continue;
    if (search.replace(*piece, *known->second)) regionsChanged = true;
    search.markLeast(*piece, *known->second);
  }
  if (regionsChanged && !spent()) stripPass();

  // Windows: squares of the picture at four offsets, the pieces of each offset's windows apart
  // from each other, so one offset's pieces are solved side by side.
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
      // While the work lasts, the pieces furthest above their bound for the work they cost
      // first: bricks to gain per unit of work, so that a wide piece of sky does not use up the
      // work of many small pieces that gain as much. A model solved before is answered from
      // memory and costs no work, and so is a second piece of the batch with the model of a
      // first.
      std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
        return a.gap * WorkOf(b.model) > b.gap * WorkOf(a.model);
      });
      std::vector<ModelKey> keys;
      std::vector<std::size_t> todo;
      std::set<ModelKey> asked;
      for (std::size_t i = 0; i < batch.size(); ++i) {
        const CoverProblem& m = batch[i].model;
        keys.push_back(KeyOf(m));
        if (answered.contains(keys[i]) || asked.contains(keys[i])) continue;
        if (exactSpent >= limits.exactWork) continue;
        exactSpent += WorkOf(m);
        asked.insert(keys[i]);
        todo.push_back(i);
      }
      const auto answers = SolveAll(batch, todo, exact, outOfTime);
      for (std::size_t k = 0; k < todo.size(); ++k) {
        if (answers[k]) answered.emplace(keys[todo[k]], *answers[k]);
      }
      for (std::size_t i = 0; i < batch.size(); ++i) {
        const auto known = answered.find(keys[i]);
        if (known != answered.end() && known->second && search.replace(batch[i], *known->second)) {
          improved = true;
        }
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
