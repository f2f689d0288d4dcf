/*
 * Takes sRGB colours through linear light and XYZ to L*a*b*, turns linear values back into channel
 * values, and measures CIEDE2000 differences either exactly or as a range. The two conversion
 * tables are both built from one transfer curve, so going to linear and back is consistent. The
 * exact difference and the range draw on the same shared terms; the range takes its hue factors
 * from the caller and so needs no arctangent.
 */
#include "core/colour/lab.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/colour/lab_terms.h"

namespace tilemond {

using namespace lab_terms;

namespace {

double Linearised(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Linear values halfway between consecutive channel values on the sRGB scale: channel k is the
// nearest encoding of every linear value from Midpoints()[k - 1] up to below Midpoints()[k].
const std::array<double, 255>& Midpoints() {
  static const std::array<double, 255> midpoints = [] {
    std::array<double, 255> m{};
    for (int k = 0; k < 255; ++k) m[k] = Linearised((k + 0.5) / 255.0);
    return m;
  }();
  return midpoints;
}

// Hue angle in degrees, 0 up to below 360; 0 for a colour without chroma.
double HueDegrees(double b, double aPrime) {
  // Tested apart because atan2 tells signed zeros apart: atan2(0, -0.0) is pi, which would make
  // the hue 180.
  if (b == 0 && aPrime == 0) return 0;
  const double h = std::atan2(b, aPrime) * kDegrees;
  return h < 0 ? h + 360 : h;
}

double Chroma(double a, double b) { return std::sqrt(a * a + b * b); }

}  // namespace

const std::array<double, 256>& LinearOfChannel() {
  // Built on the first call and shared by all later ones; the language makes this initialisation
  // safe across threads.
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = Linearised(v / 255.0);
    return t;
  }();
  return table;
}

LinearRgb LinearOf(Colour colour) {
  const auto& table = LinearOfChannel();
  return {table[RedOf(colour)], table[GreenOf(colour)], table[BlueOf(colour)]};
}

double EncodedOfLinear(double linear) {
  const double magnitude = std::abs(linear);
  const double encoded =
      magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
  // The curve is applied to the size and the sign put back, so -0.001 gives -(0.01292 * 255),
  // about -3.29.
  return std::copysign(encoded * 255, linear);
}

int ChannelOfLinear(double linear) {
  const auto& midpoints = Midpoints();
  // The count of midpoints not above `linear` is the channel: 0.0005 passes 0.000152 and 0.000455
  // but not 0.000759, giving 2. Values below the first midpoint give 0 and those from the last one
  // up give 255, so no separate clamp is needed.
  return static_cast<int>(std::upper_bound(midpoints.begin(), midpoints.end(), linear) -
                          midpoints.begin());
}

Lab LabOf(const LinearRgb& c) {
  const double x = kXyz[0][0] * c.red + kXyz[0][1] * c.green + kXyz[0][2] * c.blue;
  const double y = kXyz[1][0] * c.red + kXyz[1][1] * c.green + kXyz[1][2] * c.blue;
  const double z = kXyz[2][0] * c.red + kXyz[2][1] * c.green + kXyz[2][2] * c.blue;
  // Each ratio is 1 for white, which makes L* 116 - 16 = 100.
  const double fx = LabF(x / kWhitePoint[0]);
  const double fy = LabF(y / kWhitePoint[1]);
  const double fz = LabF(z / kWhitePoint[2]);
  // A grey has no hue; rounding in the sums above would give it a tiny and arbitrary one.
  if (c.red == c.green && c.green == c.blue) return {116 * fy - 16, 0, 0};
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Lab LabOf(Colour colour) { return LabOf(LinearOf(colour)); }

double Ciede2000(const Lab& first, const Lab& second) {
  const HueFreeTerms t =
      TermsOf(first, Chroma(first.a, first.b), second, Chroma(second.a, second.b));
  // The hue uses the stretched a', which depends on the mean chroma of the pair, so it can't be
  // computed once per colour and reused.
  const double h1 = HueDegrees(first.b, t.a1);
  const double h2 = HueDegrees(second.b, t.a2);

  const bool achromatic = t.c1 * t.c2 == 0;
  double deltaHue = 0;
  if (!achromatic) {
    deltaHue = h2 - h1;
    // Takes the shorter way round: hues 350 and 10 differ by -340, which becomes 20.
    if (deltaHue > 180) {
      deltaHue -= 360;
    } else if (deltaHue < -180) {
      deltaHue += 360;
    }
  }
  // 2 sqrt(C1' C2') sin(dh' / 2), its size taken from dH'^2.
  const double deltaH = std::copysign(std::sqrt(t.deltaH2), deltaHue);

  // If one colour has no chroma its hue is 0, so the plain sum is already the other's hue and must
  // not be halved.
  double hMean = h1 + h2;
  if (!achromatic) {
    if (std::abs(h1 - h2) <= 180) {
      hMean /= 2;
    } else {
      // Hues 350 and 30 sum to 380 and give 10, not 190; 350 and 4 sum to 354 and give 357. The
      // result stays in the 0..360 that RotationAngle expects.
      hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
    }
  }
  const double hr = hMean * kRadians;
  const double tFactor = HueWeightAt(std::cos(hr), std::sin(hr));
  const double deltaTheta = RotationAngle(hMean);

  const double cMean = (t.c1 + t.c2) / 2;
  const double sc = 1 + 0.045 * cMean;
  const double sh = 1 + 0.015 * cMean * tFactor;
  // Never positive, and above -2 since the doubled angle is at most 60 degrees, so the sum under
  // the final root can't go truly negative.
  const double rt = -std::sin(2 * deltaTheta * kRadians) * RotationWeight(cMean);

  const double c = (t.c2 - t.c1) / sc;
  const double h = deltaH / sh;
  const double lightness = LightnessTerm(first.L, second.L);
  return std::sqrt(lightness * lightness + c * c + h * h + rt * c * h);
}

bool Ciede2000Exceeds(const Lab& first, const Lab& second, double limit) {
  // With the widest hue factors the low end holds for whatever hues the pair has.
  return Ciede2000Within(first, second, AnyHue(), limit).low > limit;
}

HueFactors AnyHue() { return {{kTLeast, kTMost}, {0, kSin60}}; }

HueFactors PairHueFactors(const LabChroma& first, const LabChroma& second,
                          const HueFactors& factors) {
  return PairHueFactorsOf(first.lab, second.lab,
                          TermsOf(first.lab, first.chroma, second.lab, second.chroma), factors);
}

Interval Ciede2000Within(const Lab& first, const Lab& second, const HueFactors& factors,
                         double limit) {
  return Ciede2000Within(WithChroma(first), WithChroma(second), factors, limit);
}

Interval Ciede2000Within(const LabChroma& firstColour, const LabChroma& secondColour,
                         const HueFactors& factors, double limit) {
  const Lab& first = firstColour.lab;
  const Lab& second = secondColour.lab;
  // The lightness term alone is a bound, and the cheapest: most colours are ruled out by it.
  const double lightness = LightnessTerm(first.L, second.L);
  const double lightness2 = lightness * lightness;
  // The margin keeps rounding from ruling out a pair right at the limit; an infinite limit never
  // takes this branch.
  if (lightness2 > limit * limit * (1 + 1e-9) + 1e-12) {
    return {std::sqrt(lightness2 * (1 - 1e-9)), std::numeric_limits<double>::infinity()};
  }
  const Interval squared = SquaredWithin(firstColour, secondColour, factors, lightness);
  return {std::sqrt(squared.low), std::sqrt(squared.high)};
}

}  // namespace tilemond
