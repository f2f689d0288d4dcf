// Floyd-Steinberg error diffusion with colour limits: the diffusion of dithering.cpp, with a
// colour taken out of the choice once its limit is used up.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/colour/lab.h"
#include "core/colour/limited_reduction.h"
#include "core/colour/matching.h"
#include "core/colour/nearest.h"

namespace tilemond {

namespace {

// As in dithering.cpp: how much farther in linear light the matching's pick may lie than the
// nearest colour there, and how far the carried error may take the wanted colour beyond the
// cube.
constexpr double kSlack = 0.2;
constexpr double kOvershoot = 0.5;

// The colours left to choose from: the enabled ones whose limit is not used up.
class ColoursLeft {
 public:
  ColoursLeft(const Catalogue& catalogue, Matching matching, const ColourLimits& limits)
      : catalogue_(catalogue), matching_(matching) {
    for (int c = 0; c < catalogue_.ColourCount; ++c) {
      left_.push_back(catalogue_.Palette[c].Enabled ? std::max<std::int64_t>(0, limits[c]) : 0);
      catalogue_.Palette[c].Enabled = left_.back() > 0 ? 1 : 0;
      linear_.push_back(LinearOf(catalogue_.Palette[c].Value));
    }
    matcher_ = std::make_unique<ColourMatcher>(catalogue_, matching_);
  }

  bool has(std::int32_t c) const { return left_[c] > 0; }
  const LinearRgb& linear(std::int32_t c) const { return linear_[c]; }
  ColourMatcher& matcher() { return *matcher_; }

  // The colour left nearest to `wanted` in linear light (a colour is enabled while some of it
  // is left).
  std::int32_t nearestLinear(const LinearRgb& wanted, double& distance2) const {
    return FirstNearest(
        catalogue_,
        [&](std::int32_t c) {
          return SquaredLinearDistance(wanted, linear_[static_cast<std::size_t>(c)]);
        },
        &distance2);
  }

  // One stud of `c` is used; the matcher forgets a colour used up.
  void use(std::int32_t c) {
    if (--left_[c] != 0) return;
    catalogue_.Palette[c].Enabled = 0;
    if (std::none_of(left_.begin(), left_.end(), [](std::int64_t n) { return n > 0; })) return;
    matcher_ = std::make_unique<ColourMatcher>(catalogue_, matching_);
  }

 private:
  Catalogue catalogue_;
  Matching matching_;
  std::vector<std::int64_t> left_;
  std::vector<LinearRgb> linear_;
  std::unique_ptr<ColourMatcher> matcher_;
};

}  // namespace

Picture ReducePictureDitheredWithinLimits(const Catalogue& catalogue, const Picture& source,
                                          Matching matching, const ColourLimits& limits) {
  RequireLimitsCover(catalogue, limits,
                     static_cast<std::int64_t>(source.width()) * source.height());
  ColoursLeft colours(catalogue, matching, limits);
  const int width = source.width();
  Picture reduced(width, source.height());
  std::vector<LinearRgb> here(static_cast<std::size_t>(width) + 2);
  std::vector<LinearRgb> below(here.size());
  const auto carry = [](LinearRgb& to, const LinearRgb& error, double share) {
    to.red += error.red * share;
    to.green += error.green * share;
    to.blue += error.blue * share;
  };
  for (int y = 0; y < source.height(); ++y) {
    const Colour* in = source.row(y);
    Colour* out = reduced.row(y);
    const bool rightwards = y % 2 == 0;
    const int step = rightwards ? 1 : -1;
    for (int k = 0; k < width; ++k) {
      const int x = rightwards ? k : width - 1 - k;
      const Colour colour = in[x] & 0xFFFFFF;
      const std::int32_t own = colours.matcher().nearest(colour);
      if (catalogue.Palette[own].Value == colour) {
        out[x] = colour;
        colours.use(own);
        continue;
      }
      const LinearRgb source = LinearOf(colour);
      const LinearRgb& carried = here[x + 1];
      const auto clamp = [](double v) { return std::clamp(v, -kOvershoot, 1 + kOvershoot); };
      const LinearRgb wanted{clamp(source.red + carried.red), clamp(source.green + carried.green),
                             clamp(source.blue + carried.blue)};
      std::int32_t index = colours.matcher().nearest(wanted);
      double linearDistance2 = 0;
      const std::int32_t linear = colours.nearestLinear(wanted, linearDistance2);
      if (SquaredLinearDistance(wanted, colours.linear(index)) >
          linearDistance2 + kSlack * kSlack) {
        index = linear;
      }
      out[x] = catalogue.Palette[index].Value;
      const LinearRgb& chosen = colours.linear(index);
      const LinearRgb error{wanted.red - chosen.red, wanted.green - chosen.green,
                            wanted.blue - chosen.blue};
      colours.use(index);
      carry(here[x + 1 + step], error, 7.0 / 16);
      carry(below[x + 1 - step], error, 3.0 / 16);
      carry(below[x + 1], error, 5.0 / 16);
      carry(below[x + 1 + step], error, 1.0 / 16);
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), LinearRgb{});
  }
  return reduced;
}

}  // namespace tilemond
