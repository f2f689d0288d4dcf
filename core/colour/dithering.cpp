#include "core/colour/dithering.h"

#include <algorithm>
#include <vector>

#include "core/colour/error_diffusion.h"
#include "core/colour/lab.h"
#include "core/colour/nearest.h"

namespace tilemond {

namespace {

// How much farther, in linear light, the colour the matching picks may lie from the wanted
// colour than the nearest colour in linear light does (as a difference of squared distances,
// kSlack^2) before the nearest is taken instead. Both matchings measure on other scales than
// the one the error is carried on: sRGB and CIEDE2000 (which weighs chroma lightly where it is
// high) can keep picking a colour that leaves the carried error growing in a direction they
// never correct, until the bound on it (kOvershoot) drops it and the mean colour is lost. Within
// the slack the matching decides, so its character stays; beyond it, the error is diffused as plain
// error diffusion in linear light would, which keeps it small for a colour the enabled ones can
// mix.
constexpr double kSlack = 0.2;

}  // namespace

Picture ReducePictureDithered(const Catalogue& catalogue, const Picture& source,
                              Matching matching) {
  RequireEnabledColour(catalogue);
  ColourMatcher matcher(catalogue, matching);
  std::vector<LinearRgb> paletteLinear;
  paletteLinear.reserve(static_cast<std::size_t>(catalogue.ColourCount));
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    paletteLinear.push_back(LinearOf(catalogue.Palette[i].Value));
  }
  // The enabled colour nearest to `wanted` in linear light.
  const auto nearestLinear = [&](const LinearRgb& wanted, double& distance2) {
    return FirstNearest(
        catalogue,
        [&](std::int32_t i) {
          return SquaredLinearDistance(wanted, paletteLinear[static_cast<std::size_t>(i)]);
        },
        &distance2);
  };

  return DiffuseSerpentine(source,
                           [&](int, int, Colour colour, const LinearRgb& carried) -> DiffusedPixel {
                             const Colour own = catalogue.Palette[matcher.nearest(colour)].Value;
                             if (own == colour) return {own, std::nullopt};
                             LinearRgb wanted = LinearOf(colour);
                             wanted += carried;
                             wanted = Clamped(wanted, -kOvershoot, 1 + kOvershoot);
                             std::int32_t index = matcher.nearest(wanted);
                             double linearDistance2 = 0;
                             const std::int32_t linear = nearestLinear(wanted, linearDistance2);
                             if (SquaredLinearDistance(wanted, paletteLinear[index]) >
                                 linearDistance2 + kSlack * kSlack) {
                               index = linear;
                             }
                             return {catalogue.Palette[index].Value, wanted - paletteLinear[index]};
                           });
}

}  // namespace tilemond
