#pragma once

#include <cstdint>

#include "core/base/colour.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/lab.h"

namespace tilemond {

// Returned by the nearest-colour look-ups when no colour is enabled.
inline constexpr std::int32_t kNoColour = -1;

// The rule every nearest-colour look-up keeps: of the enabled colours of `catalogue`, the one
// of least distance(i) (i its palette index), the first of equals; kNoColour when none is
// enabled. With `least` given, the least distance goes there (left as it was for kNoColour).
// The box tables and wide loops of the reductions are faster ways to the same answers.
template <typename Distance>
std::int32_t FirstNearest(const Catalogue& catalogue, Distance&& distance,
                          decltype(distance(0))* least = nullptr) {
  std::int32_t result = kNoColour;
  decltype(distance(0)) best{};
  for (std::int32_t i = 0; i < catalogue.ColourCount; ++i) {
    if (!catalogue.Palette[i].Enabled) continue;
    const auto d = distance(i);
    if (result == kNoColour || d < best) {
      best = d;
      result = i;
    }
  }
  if (least != nullptr && result != kNoColour) *least = best;
  return result;
}

// The squared RGB distance from palette colour `p` to (red, green, blue): exact in int for the
// channels of a pixel, in double for a colour on the extended sRGB scale.
template <typename T>
T SquaredRgbDistance(const PaletteColour& p, T red, T green, T blue) {
  return (p.Red - red) * (p.Red - red) + (p.Green - green) * (p.Green - green) +
         (p.Blue - blue) * (p.Blue - blue);
}

// The squared RGB distance between two colour values (bits 24-31 ignored), exact in int.
inline int SquaredRgbDistance(Colour a, Colour b) {
  const int red = RedOf(a) - RedOf(b);
  const int green = GreenOf(a) - GreenOf(b);
  const int blue = BlueOf(a) - BlueOf(b);
  return red * red + green * green + blue * blue;
}

// The squared distance between two colours in linear light, as error diffusion measures it.
inline double SquaredLinearDistance(const LinearRgb& x, const LinearRgb& y) {
  const double red = x.red - y.red;
  const double green = x.green - y.green;
  const double blue = x.blue - y.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace tilemond
