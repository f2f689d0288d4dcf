#include "core/tiling/fewest_dual.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "core/tiling/fewest_start.h"

namespace tilemond {

namespace {

// The volume algorithm's settings (Volume): the target lies this share above the best value so
// far; a new relaxed solution enters the average with a weight of at most kAlphaMost; the
// multipliers start at this share of each cell's least cost per cell (its cheapest placement's
// cost over its area); the step shrinks after kRedSteps steps in a row that raised nothing.
constexpr double kTargetShare = 0.005;
constexpr double kAlphaMost = 0.1;
constexpr double kStartShare = 0.95;
constexpr std::int32_t kRedSteps = 20;
// Regions of more than this many cells are laid by relax and fix: after the first round of the
// volume algorithm the placements of a share of kFixShare or more are fixed and the dual of the
// cells left is solved again, kFixRounds times, each with 1 / kFixStepShare of the first round's
// steps. On smaller regions the first round's rounding is as good.
constexpr std::int64_t kFixRegionCells = 6000;
constexpr std::int32_t kFixRounds = 3;
constexpr double kFixShare = 0.6;
constexpr std::int32_t kFixStepShare = 2;

// One placement of the region's model: its first cell in the region's box and its shape.
struct Column {
  std::int32_t x;
  std::int32_t y;
  std::int32_t shape;
};

// The region's model on its bounding box: the cells of the region, its placements and their
// costs; sums over a placement's cells are read from prefix sums over the box.
class DualModel {
 public:
  DualModel(const TilingProblem& problem, const std::vector<Shape>& shapes,
            const std::vector<std::int32_t>& cells)
      : shapes_(shapes) {
    std::int32_t x0 = problem.width;
    std::int32_t y0 = problem.height;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    for (const std::int32_t c : cells) {
      x0 = std::min(x0, c % problem.width);
      y0 = std::min(y0, c / problem.width);
      x1 = std::max(x1, c % problem.width + 1);
      y1 = std::max(y1, c / problem.width + 1);
    }
    ox_ = x0;
    oy_ = y0;
    w_ = x1 - x0;
    h_ = y1 - y0;
    inside_.assign(static_cast<std::size_t>(w_) * h_, 0);
    for (const std::int32_t c : cells) {
      inside_[at(c % problem.width - ox_, c / problem.width - oy_)] = 1;
    }
    for (std::size_t c = 0; c < inside_.size(); ++c) {
      if (inside_[c] != 0) cells_.push_back(c);
    }
    makeColumns(static_cast<double>(cells.size()));
    sums_.assign(static_cast<std::size_t>(w_ + 1) * (h_ + 1), 0.0);
    cover_.assign(sums_.size(), 0.0);
  }

  std::size_t at(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * w_ + x;
  }
  std::size_t cellCount() const { return inside_.size(); }
  bool inside(std::size_t c) const { return inside_[c] != 0; }
  // The region's cells in the box, in scan order.
  const std::vector<std::size_t>& cells() const { return cells_; }
  const std::vector<Column>& columns() const { return columns_; }
  // The cost of a placement of column k.
  double costOf(std::size_t k) const { return cost_[static_cast<std::size_t>(columns_[k].shape)]; }
  const Shape& shapeOf(const Column& k) const { return shapes_[static_cast<std::size_t>(k.shape)]; }

  // The placements of negative reduced cost (their cost less the multipliers' sum over their
  // cells) into `x`, in their order, each reduced cost added to `value` in that order.
  void negativeReduced(const std::vector<double>& u, double& value, std::vector<std::size_t>& x) {
    const std::size_t row = static_cast<std::size_t>(w_) + 1;
    for (std::int32_t y = 0; y < h_; ++y) {
      double line = 0;
      for (std::int32_t x = 0; x < w_; ++x) {
        line += u[at(x, y)];
        sums_[(y + 1) * row + x + 1] = sums_[y * row + x + 1] + line;
      }
    }
    // Per shape: its cost, and its far corners' offsets from its first cell in the sums.
    struct Offsets {
      double cost;
      std::size_t down;
      std::size_t across;
    };
    std::vector<Offsets> offsets(shapes_.size());
    for (std::size_t k = 0; k < shapes_.size(); ++k) {
      offsets[k] = {cost_[k], static_cast<std::size_t>(shapes_[k].ey) * row,
                    static_cast<std::size_t>(shapes_[k].ex)};
    }
    // Shape by shape, the sums read in memory order; the placements found in column order.
    const double* sums = sums_.data();
    hits_.clear();
    for (std::size_t shape = 0; shape < shapes_.size(); ++shape) {
      const Offsets& o = offsets[shape];
      const std::vector<std::uint32_t>& corners = cornersOf_[shape];
      const std::vector<std::uint32_t>& columns = columnsOf_[shape];
      for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::size_t a = corners[i];
        const std::size_t b = a + o.down;
        const double reduced =
            o.cost - (sums[b + o.across] - sums[b] - sums[a + o.across] + sums[a]);
        if (reduced < 0) hits_.emplace_back(columns[i], reduced);
      }
    }
    std::sort(hits_.begin(), hits_.end());
    for (const auto& [k, reduced] : hits_) {
      value += reduced;
      x.push_back(k);
    }
  }

  // How often each cell is covered by the placements `x`, into `covered`.
  void coverage(const std::vector<std::size_t>& x, std::vector<double>& covered) {
    const std::size_t row = static_cast<std::size_t>(w_) + 1;
    std::fill(cover_.begin(), cover_.end(), 0.0);
    for (const std::size_t k : x) {
      const Column& c = columns_[k];
      const Shape& s = shapeOf(c);
      cover_[c.y * row + c.x] += 1;
      cover_[c.y * row + c.x + s.ex] -= 1;
      cover_[(c.y + s.ey) * row + c.x] -= 1;
      cover_[(c.y + s.ey) * row + c.x + s.ex] += 1;
    }
    covered.resize(inside_.size());
    std::vector<double> above(static_cast<std::size_t>(w_), 0.0);
    for (std::int32_t y = 0; y < h_; ++y) {
      double line = 0;
      for (std::int32_t x = 0; x < w_; ++x) {
        line += cover_[y * row + x];
        above[static_cast<std::size_t>(x)] += line;
        covered[at(x, y)] = above[static_cast<std::size_t>(x)];
      }
    }
  }

  // The box: its first cell on the picture and its extents.
  std::int32_t left() const { return ox_; }
  std::int32_t top() const { return oy_; }
  std::int32_t width() const { return w_; }
  std::int32_t height() const { return h_; }

  // The bricks of the columns, on the picture.
  Placement placementOf(const Column& k, std::int32_t colour) const {
    const Shape& s = shapeOf(k);
    return {k.x + ox_, k.y + oy_, s.ex, s.ey, s.type, colour, s.orientation};
  }

 private:
  void makeColumns(double cells) {
    std::int32_t largest = 0;
    for (const Shape& s : shapes_) largest = std::max(largest, s.area());
    const double delta = 1.0 / (1.0 + cells * largest);
    for (const Shape& s : shapes_) cost_.push_back(1.0 - delta * s.area() * s.area());
    cornersOf_.resize(shapes_.size());
    columnsOf_.resize(shapes_.size());
    for (std::int32_t y = 0; y < h_; ++y) {
      for (std::int32_t x = 0; x < w_; ++x) {
        if (inside_[at(x, y)] == 0) continue;
        for (std::size_t k = 0; k < shapes_.size(); ++k) {
          const Shape& s = shapes_[k];
          if (!RectangleFits(x, y, s.ex, s.ey, w_, h_, [&](std::int32_t cx, std::int32_t cy) {
                return inside_[at(cx, cy)] != 0;
              })) {
            continue;
          }
          columns_.push_back({x, y, static_cast<std::int32_t>(k)});
          cornersOf_[k].push_back(static_cast<std::uint32_t>(y * (w_ + 1) + x));
          columnsOf_[k].push_back(static_cast<std::uint32_t>(columns_.size() - 1));
        }
      }
    }
  }

  const std::vector<Shape>& shapes_;
  std::int32_t ox_ = 0;
  std::int32_t oy_ = 0;
  std::int32_t w_ = 0;
  std::int32_t h_ = 0;
  std::vector<std::uint8_t> inside_;
  std::vector<std::size_t> cells_;
  std::vector<Column> columns_;
  // Per shape: its columns' first cells in the prefix sums, and the columns, in column order.
  std::vector<std::vector<std::uint32_t>> cornersOf_;
  std::vector<std::vector<std::uint32_t>> columnsOf_;
  std::vector<std::pair<std::uint32_t, double>> hits_;
  std::vector<double> cost_;  // per shape
  std::vector<double> sums_;
  std::vector<double> cover_;
};

// The volume algorithm on the model's Lagrangian dual. Each step moves the best multipliers so
// far along the averaged subgradient (1 minus each cell's cover in the averaged relaxed
// solution) by a step of lambda times the distance to a target a little above the best value,
// over the direction's squared length; the new relaxed solution enters the average with the
// weight that makes the new direction shortest (between a tenth of kAlphaMost and kAlphaMost).
// lambda grows by a tenth after a step that raised the value along a direction the new solution
// agrees with, and shrinks by a third after kRedSteps steps in a row that did not raise it.
class Volume {
 public:
  explicit Volume(DualModel& model) : model_(model) { start(); }

  // False when `stop` ends it first.
  bool run(std::int32_t iterations, const std::function<bool()>& stop) {
    const std::size_t n = model_.cellCount();
    const std::vector<std::size_t>& cells = model_.cells();
    std::vector<double> u(n, 0.0);
    std::vector<std::size_t> x;
    std::vector<double> covered;
    std::vector<double> v(n, 0.0);
    std::int32_t reds = 0;
    double lambda = 0.1;
    for (std::int32_t t = 0; t < iterations; ++t) {
      if (t % 64 == 0 && stop && stop()) return false;
      double norm = 0;
      for (const std::size_t c : cells) {
        v[c] = 1.0 - coverBar_[c];
        norm += v[c] * v[c];
      }
      if (norm < 1e-12) break;
      const double target = best_ * (1 + kTargetShare) + 1.0;
      const double step = lambda * (target - best_) / norm;
      for (const std::size_t c : cells) u[c] = ubar_[c] + step * v[c];
      const double value = evaluate(u, x);
      model_.coverage(x, covered);
      double vw = 0;
      double dd = 0;
      for (const std::size_t c : cells) {
        const double w = 1.0 - covered[c];
        vw += v[c] * w;
        dd += (w - v[c]) * (w - v[c]);
      }
      double alpha = dd > 0 ? (norm - vw) / dd : kAlphaMost;
      alpha = std::clamp(alpha, kAlphaMost / 10, kAlphaMost);
      average(alpha, x, covered);
      if (value > best_) {
        best_ = value;
        ubar_ = u;
        reds = 0;
        if (vw >= 0) lambda = std::min(lambda * 1.1, 2.0);
      } else if (++reds >= kRedSteps) {
        lambda = std::max(lambda * 0.66, 1e-4);
        reds = 0;
      }
    }
    return true;
  }

  double best() const { return best_; }
  const std::vector<double>& multipliers() const { return ubar_; }
  // The averaged relaxed solution, per placement.
  std::vector<double> primal() const {
    std::vector<double> x(scaled_.size());
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = scaled_[k] * scale_;
    return x;
  }

 private:
  // The Lagrangian value at `u`; `x` is set to the placements of negative reduced cost.
  double evaluate(const std::vector<double>& u, std::vector<std::size_t>& x) {
    double value = 0;
    for (const std::size_t c : model_.cells()) value += u[c];
    x.clear();
    model_.negativeReduced(u, value, x);
    return value;
  }

  // The average becomes alpha times the solution `x` (covering `covered`) and 1 - alpha times
  // itself. It is kept as scaled_ times scale_, so that a step costs the solution's placements.
  void average(double alpha, const std::vector<std::size_t>& x,
               const std::vector<double>& covered) {
    for (const std::size_t c : model_.cells()) {
      coverBar_[c] = alpha * covered[c] + (1 - alpha) * coverBar_[c];
    }
    scale_ *= 1 - alpha;
    if (scale_ < 1e-200) {
      for (double& y : scaled_) y *= scale_;
      scale_ = 1;
    }
    for (const std::size_t k : x) scaled_[k] += alpha / scale_;
  }

  // Each cell's multiplier starts a little below the least cost per cell of a placement
  // covering it: no reduced cost is negative there.
  void start() {
    const std::size_t n = model_.cellCount();
    ubar_.assign(n, 0.0);
    std::vector<double> least(n, 1e300);
    const auto& columns = model_.columns();
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const Column& c = columns[k];
      const Shape& s = model_.shapeOf(c);
      const double share = model_.costOf(k) / s.area();
      for (std::int32_t y = c.y; y < c.y + s.ey; ++y) {
        for (std::int32_t x = c.x; x < c.x + s.ex; ++x) {
          double& l = least[model_.at(x, y)];
          l = std::min(l, share);
        }
      }
    }
    for (std::size_t c = 0; c < n; ++c) ubar_[c] = model_.inside(c) ? kStartShare * least[c] : 0.0;
    std::vector<std::size_t> x;
    best_ = evaluate(ubar_, x);
    scaled_.assign(columns.size(), 0.0);
    for (const std::size_t k : x) scaled_[k] = 1;
    model_.coverage(x, coverBar_);
  }

  DualModel& model_;
  std::vector<double> ubar_;
  std::vector<double> scaled_;
  double scale_ = 1;
  std::vector<double> coverBar_;
  double best_ = 0;
};

}  // namespace

namespace {

// The placements of `first` in their order, each where its cells are still free (taken[cell] of
// the model's box is 0); their cells are marked taken.
std::vector<Placement> LaidWhereFree(const DualModel& model, std::int32_t colour,
                                     const std::vector<std::uint32_t>& first,
                                     std::vector<std::uint8_t>& taken) {
  std::vector<Placement> bricks;
  for (const std::size_t k : first) {
    const Column& c = model.columns()[k];
    const Shape& s = model.shapeOf(c);
    bool free = true;
    for (std::int32_t y = c.y; y < c.y + s.ey && free; ++y) {
      for (std::int32_t x = c.x; x < c.x + s.ex; ++x) free = free && taken[model.at(x, y)] == 0;
    }
    if (!free) continue;
    for (std::int32_t y = c.y; y < c.y + s.ey; ++y) {
      for (std::int32_t x = c.x; x < c.x + s.ex; ++x) taken[model.at(x, y)] = 1;
    }
    bricks.push_back(model.placementOf(c, colour));
  }
  return bricks;
}

// Lays the placements of `first` in their order, each where its cells are still free, then the
// region's cells left over by the contact rule (ContactPlacements), which fits the bricks to
// what is laid and to the region's outline. Nothing when `stop` ends it first.
std::optional<std::vector<Placement>> Laid(const TilingProblem& problem,
                                           const std::vector<Shape>& shapes, const DualModel& model,
                                           std::int32_t colour,
                                           const std::vector<std::uint32_t>& first,
                                           const std::function<bool()>& stop) {
  std::vector<std::uint8_t> taken(model.cellCount(), 0);
  std::vector<Placement> bricks = LaidWhereFree(model, colour, first, taken);
  TilingProblem box;
  box.width = model.width();
  box.height = model.height();
  box.rows = problem.rows;
  box.columns = problem.columns;
  box.allowed = problem.allowed;
  box.colourCount = problem.colourCount;
  box.cells.assign(model.cellCount(), -1);
  for (const std::size_t c : model.cells()) {
    if (taken[c] == 0) box.cells[c] = colour;
  }
  std::vector<std::vector<Shape>> boxShapes(static_cast<std::size_t>(problem.colourCount));
  boxShapes[static_cast<std::size_t>(colour)] = shapes;
  auto rest = ContactPlacements(box, boxShapes, stop);
  if (!rest) return std::nullopt;
  for (Placement p : *rest) {
    p.x0 += model.left();
    p.y0 += model.top();
    bricks.push_back(p);
  }
  return bricks;
}

// The sum of the bricks' squared areas.
std::int64_t Squares(const std::vector<Placement>& bricks) {
  std::int64_t squares = 0;
  for (const Placement& p : bricks) squares += std::int64_t{p.ex} * p.ey * p.ex * p.ey;
  return squares;
}

// The placements of the model by their share in the averaged solution `primal`, the largest
// first (ties: the larger brick, then the earlier).
std::vector<std::uint32_t> ByShare(const DualModel& model, const std::vector<double>& primal) {
  const auto& columns = model.columns();
  std::vector<std::uint32_t> byShare(columns.size());
  std::iota(byShare.begin(), byShare.end(), std::uint32_t{0});
  auto area = [&](std::size_t k) { return model.shapeOf(columns[k]).area(); };
  std::stable_sort(byShare.begin(), byShare.end(), [&](std::size_t a, std::size_t b) {
    return std::make_pair(primal[a], area(a)) > std::make_pair(primal[b], area(b));
  });
  return byShare;
}

// The layouts rounded from a region's dual, round by round of relax and fix: the placements
// fixed so far, and the layout with the fewest bricks (then the largest) met.
class DualRounding {
 public:
  // The first round's model: the bound and the likely placements.
  void start(const DualModel& model, const std::vector<double>& primal, std::int32_t colour,
             double bound) {
    best_.bound = bound;
    for (std::size_t k = 0; k < primal.size(); ++k) {
      if (primal[k] >= kLikelyShare) {
        best_.likely.push_back({model.placementOf(model.columns()[k], colour), primal[k]});
      }
    }
  }

  // The fixed placements with the model's placements above each of a few thresholds laid where
  // free (Laid) and the contact rule for the rest. False when `stop` ends it first.
  bool consider(const TilingProblem& problem, const std::vector<Shape>& shapes,
                const DualModel& model, std::int32_t colour, const std::vector<double>& primal,
                const std::vector<std::uint32_t>& byShare, const std::function<bool()>& stop) {
    for (const double theta : {0.3, 0.4, 0.5, 0.6, 0.7, 0.8}) {
      const auto end = std::find_if(byShare.begin(), byShare.end(),
                                    [&](std::size_t k) { return primal[k] < theta; });
      auto bricks = Laid(problem, shapes, model, colour, {byShare.begin(), end}, stop);
      if (!bricks) return false;
      bricks->insert(bricks->end(), fixed_.begin(), fixed_.end());
      const std::int64_t squares = Squares(*bricks);
      if (best_.bricks.empty() || bricks->size() < best_.bricks.size() ||
          (bricks->size() == best_.bricks.size() && squares > squares_)) {
        best_.bricks = std::move(*bricks);
        squares_ = squares;
      }
    }
    return true;
  }

  // Fixes the model's placements of a share of kFixShare or more, the largest share first, each
  // where its cells are still free. Returns the model's cells left free (y * width + x).
  std::vector<std::int32_t> fix(const TilingProblem& problem, const DualModel& model,
                                std::int32_t colour, const std::vector<double>& primal,
                                const std::vector<std::uint32_t>& byShare) {
    const auto end = std::find_if(byShare.begin(), byShare.end(),
                                  [&](std::size_t k) { return primal[k] < kFixShare; });
    std::vector<std::uint8_t> taken(model.cellCount(), 0);
    const std::vector<Placement> fixed =
        LaidWhereFree(model, colour, {byShare.begin(), end}, taken);
    fixed_.insert(fixed_.end(), fixed.begin(), fixed.end());
    std::vector<std::int32_t> left;
    for (const std::size_t c : model.cells()) {
      if (taken[c] != 0) continue;
      const auto x = static_cast<std::int32_t>(c) % model.width();
      const auto y = static_cast<std::int32_t>(c) / model.width();
      left.push_back((model.top() + y) * problem.width + model.left() + x);
    }
    return left;
  }

  DualLayout layout() && { return std::move(best_); }

 private:
  std::vector<Placement> fixed_;
  DualLayout best_;
  std::int64_t squares_ = 0;
};

}  // namespace

std::int32_t DualSteps(std::int64_t cells) {
  constexpr std::int64_t kFewest = 1000;
  constexpr std::int64_t kMost = 2000;
  return static_cast<std::int32_t>(
      std::clamp(kFewest * kFullShareCells / std::max<std::int64_t>(cells, 1), kFewest, kMost));
}

std::optional<DualLayout> DualPlacements(const TilingProblem& problem,
                                         const std::vector<Shape>& shapes, std::int32_t colour,
                                         const std::vector<std::int32_t>& cells,
                                         std::int32_t iterations,
                                         const std::function<bool()>& stop) {
  const std::int32_t rounds =
      static_cast<std::int64_t>(cells.size()) > kFixRegionCells ? kFixRounds : 0;
  DualRounding rounding;
  std::vector<std::int32_t> remaining = cells;
  for (std::int32_t round = 0; round <= rounds && !remaining.empty(); ++round) {
    DualModel model(problem, shapes, remaining);
    Volume volume(model);
    if (!volume.run(round == 0 ? iterations : iterations / kFixStepShare, stop)) {
      return std::nullopt;
    }
    const std::vector<double> primal = volume.primal();
    const std::vector<std::uint32_t> byShare = ByShare(model, primal);
    if (round == 0) rounding.start(model, primal, colour, volume.best());
    if (!rounding.consider(problem, shapes, model, colour, primal, byShare, stop)) {
      return std::nullopt;
    }
    if (round == rounds) break;
    std::vector<std::int32_t> left = rounding.fix(problem, model, colour, primal, byShare);
    if (left.size() == remaining.size()) break;
    remaining = std::move(left);
  }
  return std::move(rounding).layout();
}

}  // namespace tilemond
