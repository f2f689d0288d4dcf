#pragma once

// Pieces of the L*a*b* conversion and of CIEDE2000 shared by the exact difference (lab.cpp) and
// its bounds over a box of colours (lab_bounds.cpp). Internal to core.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/colour/lab.h"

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

// The cube root of `t`, positive and finite, within a few units in the last place: a first
// guess from the bits of t (the exponent divided by three), two Halley steps and a Newton step.
// About three times as fast as std::cbrt, which spends much of its time taking the number apart.
inline double CubeRoot(double t) {
  double y = std::bit_cast<double>(std::bit_cast<std::uint64_t>(t) / 3 + 0x2A9F7893782DA1CE);
  for (int step = 0; step < 2; ++step) {
    const double y3 = y * y * y;
    y = y * (y3 + 2 * t) / (2 * y3 + t);
  }
  return y - (y * y * y - t) / (3 * y * y);
}

// The CIE lightness function, with its linear part near black.
inline double LabF(double t) {
  return t > kLabDelta * kLabDelta * kLabDelta ? CubeRoot(t)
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

// The hue weighting T of CIEDE2000 at the mean hue whose cosine and sine are `cos1` and `sin1`:
// cos(k h + phase) from them by the angle-sum identities.
inline double HueWeightAt(double cos1, double sin1) {
  const double cos2 = cos1 * cos1 - sin1 * sin1;
  const double sin2 = 2 * sin1 * cos1;
  const double cos3 = cos2 * cos1 - sin2 * sin1;
  const double sin3 = sin2 * cos1 + cos2 * sin1;
  const double cos4 = cos2 * cos2 - sin2 * sin2;
  const double sin4 = 2 * sin2 * cos2;
  const auto shifted = [](double c, double s, double degrees) {  // cos(x + degrees)
    return c * std::cos(degrees * kRadians) - s * std::sin(degrees * kRadians);
  };
  return 1 - 0.17 * shifted(cos1, sin1, -30) + 0.24 * cos2 + 0.32 * shifted(cos3, sin3, 6) -
         0.20 * shifted(cos4, sin4, -63);
}

// The rotation angle dtheta in degrees for the mean hue `hMean` (degrees, 0 up to below 360).
inline double RotationAngle(double hMean) {
  const double hOffset = (hMean - 275) / 25;
  return 30 * std::exp(-hOffset * hOffset);
}

// The terms of CIEDE2000 besides the lightness term that need no hue angle: the chroma C' of
// both colours after a* is stretched, and the squared hue difference dH'^2 = 2 (C1' C2' - a1' a2' -
// b1 b2), which equals (2 sqrt(C1' C2') sin(dh' / 2))^2.
struct HueFreeTerms {
  double a1, a2;   // a' of each colour
  double c1, c2;   // C' of each colour
  double deltaH2;  // dH'^2
};

// dL' / S_L.
inline double LightnessTerm(double first, double second) {
  return (second - first) / LightnessWeight((first + second) / 2);
}

// `chroma1` and `chroma2` are the chroma C*ab of each colour.
inline HueFreeTerms TermsOf(const Lab& first, double chroma1, const Lab& second, double chroma2) {
  // a* is stretched near the neutral axis, where the eye tells blues from greys better.
  const double g = AStretch((chroma1 + chroma2) / 2);
  HueFreeTerms t{};
  t.a1 = (1 + g) * first.a;
  t.a2 = (1 + g) * second.a;
  t.c1 = std::sqrt(t.a1 * t.a1 + first.b * first.b);
  t.c2 = std::sqrt(t.a2 * t.a2 + second.b * second.b);
  t.deltaH2 = std::max(0.0, 2 * (t.c1 * t.c2 - t.a1 * t.a2 - first.b * second.b));
  return t;
}

// PairHueFactors of the pair `first`, `second`, whose terms without angles `t` (TermsOf) are
// taken already.
inline HueFactors PairHueFactorsOf(const Lab& first, const Lab& second, const HueFreeTerms& t,
                                   const HueFactors& factors) {
  // Without the chroma of both there is no hue difference for T to weigh.
  if (t.c1 * t.c2 == 0) return factors;
  // The mean hue is the middle of the shorter way between the hues: the direction of the sum
  // of the two unit vectors. Where the hues are all but opposite it jumps by half a turn.
  const double x = t.a1 / t.c1 + t.a2 / t.c2;
  const double y = first.b / t.c1 + second.b / t.c2;
  const double length = std::sqrt(x * x + y * y);
  if (length < 1e-6) return factors;
  // Ciede2000 takes the mean hue through angles in degrees; its T differs from this one by
  // rounding only, far within the slack.
  constexpr double kWeightSlack = 1e-9;
  const double weight = HueWeightAt(x / length, y / length);
  const Interval narrowed{std::max(factors.weight.low, weight - kWeightSlack),
                          std::min(factors.weight.high, weight + kWeightSlack)};
  if (narrowed.low > narrowed.high) return factors;
  return {narrowed, factors.rotationSine};
}

// The square of Ciede2000Within's range for the pair `first`, `second`, whose terms without
// angles `t` (TermsOf) are taken already, the lightness term `lightness` (LightnessTerm) given:
// for comparing differences without their square roots. Written out here so that a search over
// a few colours has it inline.
inline Interval SquaredWithinOf(const Lab& first, const Lab& second, const HueFreeTerms& t,
                                const HueFactors& factors, double lightness) {
  const double cMean = (t.c1 + t.c2) / 2;
  const double c = (t.c2 - t.c1) / (1 + 0.045 * cMean);
  // |dH' / S_H| over the weightings T, and k = -R_T = sin(2 dtheta) R_C over the sines.
  const double deltaH = std::sqrt(t.deltaH2);
  const double hLeast = deltaH / (1 + 0.015 * cMean * factors.weight.high);
  const double hMost = deltaH / (1 + 0.015 * cMean * factors.weight.low);
  // R_C lies in 0..2; where the rotation is slight (away from blue hues) that is bound enough.
  const bool slight = factors.rotationSine.high < 1e-6;
  const double rotation = slight ? 2 : RotationWeight(cMean);
  const double kLeast = slight ? 0 : std::max(0.0, factors.rotationSine.low) * rotation;
  const double kMost = factors.rotationSine.high * rotation;
  // The rotation term R_T c h = -k c h. dh' has the sign of sin dh', that is of
  // a1' b2 - b1 a2' = C1' C2' sin dh', wherever that is clearly away from 0 (the hues neither
  // equal nor opposite, where rounding in the angles could give either sign).
  const double cross = t.a1 * second.b - first.b * t.a2;
  const bool hueKnown = std::abs(cross) > 1e-6 * t.c1 * t.c2;
  const int sign = c == 0 || !hueKnown ? 0 : (c > 0) == (cross > 0) ? 1 : -1;
  const double ac = std::abs(c);
  // With c and h of one sign the term lowers the difference: h^2 - k |c| h is convex in h, least
  // where its slope vanishes, greatest at an end. Of opposite signs it raises it.
  const auto lowering = [ac](double h, double k) { return h * h - k * ac * h; };
  const auto raising = [ac](double h, double k) { return h * h + k * ac * h; };
  const double least = sign < 0 ? raising(hLeast, kLeast)
                                : lowering(std::clamp(kMost * ac / 2, hLeast, hMost), kMost);
  const double most = sign > 0 ? std::max(lowering(hLeast, kLeast), lowering(hMost, kLeast))
                               : raising(hMost, kMost);
  const double base = lightness * lightness + c * c;
  // Ciede2000 rounds its own steps, in another order; this covers it many times over.
  const double slack = 1e-9 * (base + hMost * hMost + kMost * ac * hMost) + 1e-12;
  return {std::max(0.0, base + least - slack), base + most + slack};
}

// SquaredWithinOf with the terms taken here.
inline Interval SquaredWithin(const LabChroma& firstColour, const LabChroma& secondColour,
                              const HueFactors& factors, double lightness) {
  const Lab& first = firstColour.lab;
  const Lab& second = secondColour.lab;
  return SquaredWithinOf(first, second,
                         TermsOf(first, firstColour.chroma, second, secondColour.chroma), factors,
                         lightness);
}

}  // namespace tilemond::lab_terms
