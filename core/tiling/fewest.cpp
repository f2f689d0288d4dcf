#include "core/tiling/fewest.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "core/base/alongside.h"
#include "core/base/large_pages.h"
#include "core/tiling/fewest_budget.h"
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
// near a piece's edge only cannot find it. The solver's time grows steeply with a region's
// cells: a larger region's model would take more than the budget holds.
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
// Mosaics of more cells than this give memory back around each window pass (windowPass): there
// the windows' models and the strip programme's tables run to a hundred megabytes and more, and
// smaller mosaics would only pay the faults of taking them again.
constexpr std::int64_t kGiveBackCells = kFullShareCells;
// After the search, the bricks of the regions laid from their dual of more than kTakeUpCells
// cells whose placement has a share below kTakeUpShare in the dual's averaged solution are taken
// up in tiles of kTakeUpSide cells square and laid anew, with 1 / kTakeUpWorkShare of the exact
// solver's work (takeUpUnlikely): pieces of a few hundred cells, whose models' LPs with shapes of
// two cells inside are integral most often.
constexpr std::int64_t kTakeUpCells = 2500;
constexpr double kTakeUpShare = 0.8;
constexpr std::int64_t kTakeUpWorkShare = 8;
constexpr std::int32_t kTakeUpSide = 24;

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

// The answer of the exact solver to a model: a solution, or nothing where it declined; and for
// a model it was not asked, not even that.
using Answer = std::optional<std::optional<std::vector<std::int32_t>>>;

// Solves the pieces of `batch` numbered in `todo` with `exact` on two threads; answers by index,
// so the order in which the threads finish changes nothing. Stops taking pieces once `stop` says
// so: a piece not asked has no answer, not even a missing one.
template <typename Stop>
std::vector<Answer> SolveAll(const std::vector<LocalSearch::WindowPiece>& batch,
                             const std::vector<std::size_t>& todo, const CoverSolver& exact,
                             const Stop& stop) {
  std::vector<Answer> answers(todo.size());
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

// A whole region's model, made from the start (WideRegions, LocalSearch::regionPiece).
struct WholeRegion {
  WideRegion region;
  CoverProblem model;
};

// One run of FewestPlacements: the search on its start, the budget, and every model the exact
// solver has answered. Its steps, in order: strips, whole regions beside them, windows.
class FewestRun {
 public:
  FewestRun(const TilingProblem& problem, const FewestLimits& limits, const CoverSolver& exact,
            FewestBudget::Clock::time_point start)
      : problem_(problem),
        exact_(exact),
        budget_(static_cast<std::int64_t>(problem.cells.size()), limits, start),
        shapes_(ShapesOf(problem)),
        search_(problem, shapes_, StartPlacements(problem, shapes_, outOfTime(), &likely_)) {
    publish();
  }

  std::vector<Placement> run() {
    if (!exact_) {
      strips();
    } else {
      regionsBesideStrips();
      for (const std::int32_t side : kWindowSides) {
        while (!budget_.exactDone() && windowPass(side)) {
          if (!spent()) stripPass();
        }
      }
      takeUpUnlikely();
    }
    std::vector<Placement> laid = search_.placements();
    budget_.end(static_cast<std::int64_t>(laid.size()));
    return laid;
  }

 private:
  // Tells the watch how far the run has come.
  void publish() { budget_.publish(search_.workSpent(), search_.brickCount()); }
  std::function<bool()> outOfTime() const {
    return [this] { return budget_.outOfTime(); };
  }
  bool spent() const { return budget_.searchDone(search_.workSpent()) || budget_.outOfTime(); }

  // The strips at every offset in both directions. The strips of one offset and direction lie
  // apart from each other: one batch. The clock ends a batch wherever it is, and the strips
  // solved by then are still taken back. True iff the layout changed.
  bool stripPass() {
    const std::int32_t w = problem_.width;
    const std::int32_t h = problem_.height;
    const auto workDone = [this] { return budget_.searchDone(search_.workSpent()); };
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
        if (search_.improveStrips(batch, kStripEntries, workDone, outOfTime())) improved = true;
        publish();
      }
    }
    return improved;
  }

  // Strip passes while they change the layout and the budget lasts.
  void strips() {
    while (!spent() && stripPass()) {
    }
  }

  // The models of the whole regions (WideRegions) while their share of the exact solver's work
  // lasts. A region's model holds every cell the layout covers and its shapes whatever bricks
  // lie there (regionPiece), so it does not change as the strips lay the region anew. Each asks
  // for a least solution only, so that a region laid with as few bricks as its answer is laid
  // at its least and no window offers it again.
  std::vector<WholeRegion> wholeRegions() {
    std::vector<WholeRegion> regions;
    std::int64_t regionWork = 0;
    for (const WideRegion& r : WideRegions(problem_)) {
      if (budget_.outOfTime()) break;
      auto piece = search_.regionPiece(r.box, r.cell);
      if (!piece) continue;
      if (regionWork + WorkOf(piece->model) > budget_.exactWork() / kRegionShare) break;
      regionWork += WorkOf(piece->model);
      piece->model.leastOnly = true;
      regions.push_back({r, std::move(piece->model)});
    }
    return regions;
  }

  // The strips, with the whole regions' models made from the start solved on a thread of their
  // own while the strips run on two; the answers are taken back after the strips (takeRegions),
  // and where they changed the layout the strips pass once more.
  void regionsBesideStrips() {
    const std::vector<WholeRegion> regions = wholeRegions();
    std::vector<Answer> answers(regions.size());
    const auto solveRegions = [&] {
      for (std::size_t k = 0; k < regions.size() && !budget_.pastHalf(); ++k) {
        answers[k] = exact_(regions[k].model);
      }
    };
    const auto strips = [this] { this->strips(); };
    if (regions.empty()) {
      strips();
    } else {
      RunAlongside(strips, solveRegions);
    }
    if (takeRegions(regions, answers) && !spent()) stripPass();
  }

  // Takes back the regions' answers: each costs the windows kRegionWeight times its model's
  // work (once where it has none), is remembered, and replaces the region's bricks as the strips
  // left them where its model is still the same. True iff the layout changed.
  bool takeRegions(const std::vector<WholeRegion>& regions, const std::vector<Answer>& answers) {
    bool changed = false;
    for (std::size_t k = 0; k < regions.size(); ++k) {
      if (!answers[k]) continue;
      budget_.spendExact((*answers[k] ? kRegionWeight : 1) * WorkOf(regions[k].model));
      answered_.emplace(KeyOf(regions[k].model), *answers[k]);
      // The region as the strips left it: the same model where they covered no cell more.
      auto piece = search_.regionPiece(regions[k].region.box, regions[k].region.cell);
      if (!piece) continue;
      piece->model.leastOnly = true;
      const auto known = answered_.find(KeyOf(piece->model));
      if (known == answered_.end() || !known->second) continue;
      if (search_.replace(*piece, *known->second)) changed = true;
      search_.markLeast(*piece, *known->second);
    }
    publish();
    return changed;
  }

  // Windows of `side` cells: squares of the picture at four offsets, the pieces of each
  // offset's windows apart from each other, so one offset's pieces are solved side by side.
  // True iff the layout changed.
  bool windowPass(std::int32_t side) {
    // On a large mosaic the windows' models take the room of the strip programme's tables, and
    // after the pass the pages of the models (small blocks) go back to the system, so that they
    // do not stay resident under the tables that the strips grow again.
    const bool large = static_cast<std::int64_t>(problem_.cells.size()) > kGiveBackCells;
    if (large) search_.releaseStripScratch();
    bool improved = false;
    const std::int32_t half = side / 2;
    const std::pair<std::int32_t, std::int32_t> offsets[] = {
        {0, 0}, {half, half}, {half, 0}, {0, half}};
    for (const auto& [ox, oy] : offsets) {
      if (budget_.exactDone()) break;
      if (windowBatch(side, ox, oy)) improved = true;
    }
    if (large) GiveBackFreedMemory();
    return improved;
  }

  // The pieces of the windows at one offset, solved and taken back. While the work lasts, the
  // pieces furthest above their bound for the work they cost go first: bricks to gain per unit
  // of work, so that a wide piece of sky does not use up the work of many small pieces that
  // gain as much. A model solved before is answered from memory and costs no work, and so is a
  // second piece of the batch with the model of a first.
  bool windowBatch(std::int32_t side, std::int32_t ox, std::int32_t oy) {
    std::vector<LocalSearch::WindowPiece> batch;
    for (std::int32_t y = oy - side; y < problem_.height; y += side) {
      for (std::int32_t x = ox - side; x < problem_.width; x += side) {
        for (auto& piece : search_.windowPieces(x, y, x + side, y + side)) {
          batch.push_back(std::move(piece));
        }
      }
    }
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
      return a.gap * WorkOf(b.model) > b.gap * WorkOf(a.model);
    });
    std::vector<ModelKey> keys;
    std::vector<std::size_t> todo;
    std::set<ModelKey> asked;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const CoverProblem& m = batch[i].model;
      keys.push_back(KeyOf(m));
      if (answered_.contains(keys[i]) || asked.contains(keys[i])) continue;
      if (!budget_.exactLeft()) continue;
      budget_.spendExact(WorkOf(m));
      asked.insert(keys[i]);
      todo.push_back(i);
    }
    const auto answers = SolveAll(batch, todo, exact_, [this] { return budget_.outOfTime(); });
    for (std::size_t k = 0; k < todo.size(); ++k) {
      if (answers[k]) answered_.emplace(keys[todo[k]], *answers[k]);
    }
    bool improved = false;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const auto known = answered_.find(keys[i]);
      if (known != answered_.end() && known->second && search_.replace(batch[i], *known->second)) {
        improved = true;
      }
    }
    publish();
    return improved;
  }

  // After the search, the bricks of the regions the start laid from their dual, of more than
  // kTakeUpCells cells, that the averaged relaxed solution of the region's dual does not hold
  // (a share below kTakeUpShare) are taken up, tile by tile (kTakeUpSide cells square, by their
  // first cells), and the pieces they leave are laid anew by the exact solver with shapes of two
  // cells and more offered inside (LocalSearch::takenUpPieces): the pieces furthest above their
  // bound for their work first, while 1 / kTakeUpWorkShare of its work lasts. A piece takes its
  // answer only where it ranks better (LocalSearch::replace).
  void takeUpUnlikely() {
    if (likely_.empty() || budget_.outOfTime()) return;
    const std::vector<LocalSearch::WindowPiece> batch = takenUp();
    std::vector<std::size_t> todo;
    const std::int64_t work = budget_.exactWork() / kTakeUpWorkShare;
    std::int64_t spent = 0;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (spent + WorkOf(batch[i].model) > work) continue;
      spent += WorkOf(batch[i].model);
      todo.push_back(i);
    }
    const auto answers = SolveAll(batch, todo, exact_, [this] { return budget_.outOfTime(); });
    for (std::size_t k = 0; k < todo.size(); ++k) {
      if (answers[k] && *answers[k]) search_.replace(batch[todo[k]], **answers[k]);
    }
    publish();
  }

  // The pieces of takeUpUnlikely, the furthest above their bound for their work first.
  std::vector<LocalSearch::WindowPiece> takenUp() const {
    std::int32_t count = 0;
    const std::vector<std::int32_t> region = RegionsOf(problem_, count);
    const auto regionOf = [&](const Placement& p) {
      return static_cast<std::size_t>(
          region[static_cast<std::size_t>(p.y0) * problem_.width + p.x0]);
    };
    std::vector<std::int64_t> size(static_cast<std::size_t>(count), 0);
    for (const std::int32_t r : region) {
      if (r >= 0) ++size[static_cast<std::size_t>(r)];
    }
    std::vector<std::uint8_t> giant(static_cast<std::size_t>(count), 0);
    using Where = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
    std::map<Where, double> share;
    for (const DualShare& d : likely_) {
      share.emplace(Where{d.brick.x0, d.brick.y0, d.brick.ex, d.brick.ey}, d.share);
      if (size[regionOf(d.brick)] > kTakeUpCells) giant[regionOf(d.brick)] = 1;
    }
    const auto takeUp = [&](const Placement& p) {
      if (giant[regionOf(p)] == 0) return false;
      const auto known = share.find(Where{p.x0, p.y0, p.ex, p.ey});
      return known == share.end() || known->second < kTakeUpShare;
    };
    // The tiles that hold a brick to take up, each once, in scan order.
    const std::int32_t across = (problem_.width + kTakeUpSide - 1) / kTakeUpSide;
    std::set<std::int32_t> tiles;
    for (const Placement& p : search_.placements()) {
      if (takeUp(p)) tiles.insert(p.y0 / kTakeUpSide * across + p.x0 / kTakeUpSide);
    }
    std::vector<LocalSearch::WindowPiece> batch;
    for (const std::int32_t tile : tiles) {
      const std::int32_t tx = tile % across * kTakeUpSide;
      const std::int32_t ty = tile / across * kTakeUpSide;
      const LocalSearch::Rect cells{tx, ty, tx + kTakeUpSide, ty + kTakeUpSide};
      for (auto& piece : search_.takenUpPieces(cells, takeUp)) {
        batch.push_back(std::move(piece));
      }
    }
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
      return a.gap * WorkOf(b.model) > b.gap * WorkOf(a.model);
    });
    return batch;
  }

  const TilingProblem& problem_;
  const CoverSolver& exact_;
  FewestBudget budget_;
  const std::vector<std::vector<Shape>> shapes_;
  // The likely placements of the regions the start laid from their dual (StartPlacements).
  std::vector<DualShare> likely_;
  LocalSearch search_;
  // Every model the solver has answered, with its answer (nothing where it declined).
  std::map<ModelKey, std::optional<std::vector<std::int32_t>>> answered_;
};

}  // namespace

std::int64_t FewestExactWork(std::int64_t cells, std::int64_t work) {
  if (cells <= kUntimedCells) return work;
  const std::int64_t full = std::min(cells, kFullShareCells);
  const std::int64_t beyond = cells - full;
  return work * full / kUntimedCells + work * beyond / (8 * kUntimedCells);
}

std::int64_t FewestSearchWork(std::int64_t cells, std::int64_t perCell) {
  const std::int64_t full = std::min(cells, kFullShareCells);
  return std::max<std::int64_t>(perCell * full + perCell / 2 * (cells - full), 100000);
}

std::vector<Placement> FewestPlacements(const TilingProblem& problem, const FewestLimits& limits,
                                        const CoverSolver& exact) {
  return FewestRun(problem, limits, exact, FewestBudget::Clock::now()).run();
}

}  // namespace tilemond
