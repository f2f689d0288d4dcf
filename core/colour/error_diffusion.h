#pragma once

// What the two error-diffusing reductions share: arithmetic on linear colours, the bound on the
// carried error, the Floyd-Steinberg spread of a pixel's error to its neighbours, and the
// serpentine scan that carries it.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/base/picture.h"
#include "core/colour/lab.h"

namespace tilemond {

inline LinearRgb& operator+=(LinearRgb& x, const LinearRgb& y) {
  x.red += y.red;
  x.green += y.green;
  x.blue += y.blue;
  return x;
}

inline LinearRgb operator-(const LinearRgb& x, const LinearRgb& y) {
  return {x.red - y.red, x.green - y.green, x.blue - y.blue};
}

inline LinearRgb operator*(const LinearRgb& x, double factor) {
  return {x.red * factor, x.green * factor, x.blue * factor};
}

inline LinearRgb Clamped(const LinearRgb& x, double low, double high) {
  return {std::clamp(x.red, low, high), std::clamp(x.green, low, high),
          std::clamp(x.blue, low, high)};
}

// How far the wanted colour, with its carried error, may leave the colour cube. Matching in
// sRGB or L*a*b* puts the thresholds away from the middle of linear light, so the wanted colour
// leaves the cube in a plain grey already; clamping it to the cube would lose error and
// brighten the mean. A colour the enabled ones cannot mix keeps carrying error one way; this
// bound stops it from growing without end and smearing across the picture.
constexpr double kOvershoot = 0.5;

// Carries the error of the pixel in column x to its unvisited neighbours, with the
// Floyd-Steinberg weights. `here` and `below` hold this row's and the next row's carried
// errors with a spare entry at either end (column x at x + 1); `step` is +1 on a row walked
// rightwards and -1 on one walked leftwards.
inline void SpreadError(std::vector<LinearRgb>& here, std::vector<LinearRgb>& below, int x,
                        int step, const LinearRgb& error) {
  here[x + 1 + step] += error * (7.0 / 16);
  below[x + 1 - step] += error * (3.0 / 16);
  below[x + 1] += error * (5.0 / 16);
  below[x + 1 + step] += error * (1.0 / 16);
}

// A pixel as an error-diffusing reduction lays it: its brick colour, and the error it leaves for
// its neighbours (none when it keeps its own colour and drops what was carried to it).
struct DiffusedPixel {
  Colour value;
  std::optional<LinearRgb> error;
};

// Reduces `source` a pixel at a time in serpentine order (even rows rightwards, odd rows
// leftwards): pixel(x, y, colour, carried) lays each pixel from its colour (alpha byte cleared)
// and the error carried to it, and the error it leaves is spread with SpreadError.
template <typename Pixel>
Picture DiffuseSerpentine(const Picture& source, Pixel&& pixel) {
  const int width = source.width();
  Picture reduced(width, source.height());
  // Errors carried to this row and the next, one spare entry at either end for the neighbours
  // beyond the edges.
  std::vector<LinearRgb> here(static_cast<std::size_t>(width) + 2);
  std::vector<LinearRgb> below(here.size());
  for (int y = 0; y < source.height(); ++y) {
    const Colour* in = source.row(y);
    Colour* out = reduced.row(y);
    const bool rightwards = y % 2 == 0;
    const int step = rightwards ? 1 : -1;
    for (int k = 0; k < width; ++k) {
      const int x = rightwards ? k : width - 1 - k;
      const DiffusedPixel laid = pixel(x, y, in[x] & 0xFFFFFF, here[x + 1]);
      out[x] = laid.value;
      if (laid.error) SpreadError(here, below, x, step, *laid.error);
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), LinearRgb{});
  }
  return reduced;
}

}  // namespace tilemond
