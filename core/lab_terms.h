#pragma once

// Pieces of the L*a*b* conversion and of CIEDE2000 shared by the exact difference (lab.cpp) and
// its bounds over a box of colours (lab_bounds.cpp). Internal to core.

#include <cmath>
#include <numbers>

namespace tilemond::lab_terms {

inline constexpr double kDegrees = 180.0 / std::numbers::pi;
inline constexpr double kRadians = std::numbers::pi / 180.0;

// The sRGB primaries in XYZ, one row per X, Y, Z: derived from the chromaticities of
// IEC 61966-2-1 and its D65 white (x 0.3127, y 0.3290) to seven digits.
inline constexpr double kXyz[3][3] = {{0.4124564, 0.3575761, 0.1804375},
                                      {0.2126729, 0.7151522, 0.0721750},
                                      {0.0193339, 0.1191920, 0.9503041}};
// The white of each row: the sum of its primaries.
inline constexpr double kWhitePoint[3] = {kXyz[0][0] + kXyz[0][1] + kXyz[0][2],
                                          kXyz[1][0] + kXyz[1][1] + kXyz[1][2],
                                          kXyz[2][0] + kXyz[2][1] + kXyz[2][2]};

// Where the CIE lightness function leaves its linear part near black: t = kLabDelta^3.
inline constexpr double kLabDelta = 6.0 / 29.0;

// The CIE lightness function, with its linear part near black.
inline double LabF(double t) {
  return t > kLabDelta * kLabDelta * kLabDelta ? std::cbrt(t)
                                               : t / (3 * kLabDelta * kLabDelta) + 4.0 / 29.0;
}

inline constexpr double k25Pow7 = 6103515625.0;  // 25^7

inline double Pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// Bounds of the hue weighting T of CIEDE2000 over all hue angles (its least value is 0.3621,
// its greatest 1.5725), and sin 60 degrees, the most that the rotation term's sine reaches.
inline constexpr double kTLeast = 0.36;
inline constexpr double kTMost = 1.58;
inline constexpr double kSin60 = 0.86602541;

// S_L, the weight of the lightness difference, for the mean lightness `lMean`.
inline double LightnessWeight(double lMean) {
  const double lOffset2 = (lMean - 50) * (lMean - 50);
  return 1 + 0.015 * lOffset2 / std::sqrt(20 + lOffset2);
}

// R_C: how much the hue and chroma terms are rotated in the blue region, 0..2.
inline double RotationWeight(double cMean) {
  const double cMean7 = Pow7(cMean);
  return 2 * std::sqrt(cMean7 / (cMean7 + k25Pow7));
}

// G: how much a* is stretched near the neutral axis for the mean chroma `chromaMean`.
inline double AStretch(double chromaMean) {
  const double chromaMean7 = Pow7(chromaMean);
  return 0.5 * (1 - std::sqrt(chromaMean7 / (chromaMean7 + k25Pow7)));
}

// The rotation angle dtheta in degrees for the mean hue `hMean` (degrees, 0 up to below 360).
inline double RotationAngle(double hMean) {
  const double hOffset = (hMean - 275) / 25;
  return 30 * std::exp(-hOffset * hOffset);
}

}  // namespace tilemond::lab_terms
