/*
 * Computes a repeatable test picture: sine and cosine waves give each channel smooth fields, and a
 * generator with a fixed seed roughens them.
 */
#include "bench_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tilemond {

Picture PhotoLike() {
  Picture p(kBenchSide, kBenchSide);
  std::uint32_t seed = 12345;
  for (int y = 0; y < kBenchSide; ++y) {
    for (int x = 0; x < kBenchSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top four bits give 0..15, so the noise is -8..7, the same for all three channels of a
      // pixel.
      const int noise = static_cast<int>(seed >> 28) - 8;
      const double fx = x / 999.0;
      const double fy = y / 999.0;
      const int r = static_cast<int>(127 + 120 * std::sin(6 * fx + 2 * fy)) + noise;
      const int g = static_cast<int>(127 + 120 * std::sin(4 * fy - 3 * fx)) + noise;
      const int b = static_cast<int>(127 + 120 * std::cos(5 * fx * fy + fy)) + noise;
      // The waves stay within 7..247, so noise can take a channel down to -1, which the clamp
      // raises to 0.
      p.setPixel(x, y,
                 MakeColour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
    }
  }
  return p;
}

}  // namespace tilemond
