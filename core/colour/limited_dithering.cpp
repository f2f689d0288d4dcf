// Floyd-Steinberg error diffusion with colour limits. The exact reduction's prices (the dual of
// each colour's limit, SolveTransport) are added to every colour's difference, so that the
// diffusion uses each colour about as much as the optimum does and spreads a shortage over the
// whole picture instead of using a colour up in the first rows; a colour whose limit is used up
// all the same is not chosen again.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/error_diffusion.h"
#include "core/colour/lab.h"
#include "core/colour/limited_reduction.h"
#include "core/colour/matching.h"

namespace tilemond {

namespace {

// How much better than any other a pixel's own brick colour must be for the pixel to keep it as
// it is: of two colours that tie, the carried error decides.
constexpr double kTie = 1e-6;
// The price of running ahead of the optimum: a colour used a row's width more than the optimum
// uses it on the pixels reduced so far costs this much more per pixel.
constexpr double kPace = 30.0;

// The colours to choose from, each with its price and what is left of its limit.
class PricedColours {
 public:
  PricedColours(const Catalogue& catalogue, const LimitedOptimum& optimum, Matching matching,
                const ColourLimits& limits, int width)
      : catalogue_(catalogue),
        matching_(matching),
        width_(std::max(width, 1)),
        sinks_(optimum.sinks),
        prices_(optimum.prices) {
    ahead_.assign(sinks_.size(), 0);
    for (const std::int32_t c : sinks_) {
      left_.push_back(limits[c]);
      linear_.push_back(LinearOf(catalogue.Palette[c].Value));
      lab_.push_back(LabOf(catalogue.Palette[c].Value));
    }
  }

  // The sink of least difference plus price for `wanted`, among those left; `margin` gets how
  // much the next best costs more.
  std::size_t best(const LinearRgb& wanted, double& margin) const {
    const Lab lab = matching_ == Matching::kPerceptual ? LabOf(wanted) : Lab{};
    const double r = EncodedOfLinear(wanted.red);
    const double g = EncodedOfLinear(wanted.green);
    const double b = EncodedOfLinear(wanted.blue);
    std::size_t result = sinks_.size();
    double first = 0;
    double second = 0;
    for (std::size_t k = 0; k < sinks_.size(); ++k) {
      if (left_[k] == 0) continue;
      // Ahead of the optimum's pace, a colour costs more; behind it, less.
      double cost = prices_[k] + kPace * static_cast<double>(ahead_[k]) / width_;
      if (matching_ == Matching::kPerceptual) {
        // A colour that cannot come in second is not measured in full.
        const double bound = result == sinks_.size() ? INFINITY : second - cost;
        if (bound < INFINITY && Ciede2000Exceeds(lab, lab_[k], bound)) continue;
        cost += Ciede2000(lab, lab_[k]);
      } else {
        const Colour v = catalogue_.Palette[sinks_[k]].Value;
        const double dr = r - RedOf(v), dg = g - GreenOf(v), db = b - BlueOf(v);
        cost += std::sqrt(dr * dr + dg * dg + db * db);
      }
      if (result == sinks_.size() || cost < first) {
        second = result == sinks_.size() ? INFINITY : first;
        first = cost;
        result = k;
      } else if (cost < second) {
        second = cost;
      }
    }
    margin = second - first;
    return result;
  }

  Colour value(std::size_t k) const { return catalogue_.Palette[sinks_[k]].Value; }
  const LinearRgb& linear(std::size_t k) const { return linear_[k]; }
  // One stud of sink `k` is used where the optimum uses `optimum`.
  void use(std::size_t k, Colour optimum) {
    --left_[k];
    ++ahead_[k];
    for (std::size_t j = 0; j < sinks_.size(); ++j) {
      if (value(j) == optimum) --ahead_[j];
    }
  }

 private:
  const Catalogue& catalogue_;
  Matching matching_;
  std::int64_t width_;
  std::vector<std::int32_t> sinks_;
  std::vector<double> prices_;
  std::vector<std::int64_t> left_;
  // Studs used so far less those the optimum uses on the same pixels.
  std::vector<std::int64_t> ahead_;
  std::vector<LinearRgb> linear_;
  std::vector<Lab> lab_;
};

}  // namespace

Picture ReducePictureDitheredWithinLimits(const Catalogue& catalogue, const Picture& source,
                                          Matching matching, const ColourLimits& limits) {
  RequireLimitsCover(catalogue, limits,
                     static_cast<std::int64_t>(source.width()) * source.height());
  const LimitedOptimum solved = SolveLimited(catalogue, source, matching, limits);
  PricedColours colours(catalogue, solved, matching, limits, source.width());
  const Picture& optimum = solved.reduced;
  return DiffuseSerpentine(
      source, [&](int x, int y, Colour colour, const LinearRgb& carried) -> DiffusedPixel {
        const LinearRgb own = LinearOf(colour);
        double margin = 0;
        const std::size_t mine = colours.best(own, margin);
        // A pixel in a brick colour that is its clear best keeps it and drops the carried error.
        if (colours.value(mine) == colour && margin > kTie) {
          colours.use(mine, optimum.pixel(x, y));
          return {colour, std::nullopt};
        }
        LinearRgb wanted = own;
        wanted += carried;
        wanted = Clamped(wanted, -kOvershoot, 1 + kOvershoot);
        const std::size_t k = colours.best(wanted, margin);
        const DiffusedPixel laid{colours.value(k), wanted - colours.linear(k)};
        colours.use(k, optimum.pixel(x, y));
        return laid;
      });
}

}  // namespace tilemond
