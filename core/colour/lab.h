#pragma once

#include <array>
#include <cmath>
#include <limits>

#include "core/base/colour.h"

namespace tilemond {

// A colour in linear light: the sRGB channels with their transfer curve undone, 0..1 each.
struct LinearRgb {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// The closed range from `low` to `high`.
struct Interval {
  double low = 0;
  double high = 0;
};

// A colour in CIE L*a*b* (D65 white).
struct Lab {
  double L = 0;
  double a = 0;
  double b = 0;
};

// The sRGB transfer curve (IEC 61966-2-1) undone for each 8-bit channel value.
const std::array<double, 256>& LinearOfChannel();

LinearRgb LinearOf(Colour colour);

// The 8-bit sRGB channel value whose encoding is nearest to `linear` (clamped to 0..1): the
// rounding is done on the sRGB scale, as the channel would be stored.
int ChannelOfLinear(double linear);

// The sRGB encoding of a linear value on the 0..255 scale of a channel, unrounded; outside 0..1
// the curve goes on (above 1) and is mirrored (below 0), as extended sRGB does.
double EncodedOfLinear(double linear);

// sRGB (bits 24-31 ignored) to L*a*b* through CIE XYZ, relative to the D65 white of sRGB.
// Every grey comes out with a* = b* = 0.
Lab LabOf(Colour colour);
Lab LabOf(const LinearRgb& linear);

// The CIEDE2000 colour difference with kL = kC = kH = 1, as written out step by step by Sharma,
// Wu and Dalal, "The CIEDE2000 Color-Difference Formula: Implementation Notes, Supplementary Test
// Data, and Mathematical Observations", Color Research and Application 30 (2005) 21-30.
// Symmetric in its arguments.
double Ciede2000(const Lab& first, const Lab& second);

// True only if Ciede2000(first, second) is certainly greater than `limit`; false when it may
// not be. Needs no angle, so it is several times cheaper than Ciede2000: a search for the
// nearest colour skips the full difference of the colours it rules out.
bool Ciede2000Exceeds(const Lab& first, const Lab& second, double limit);

// The two factors of CIEDE2000 that hang on the mean hue of a pair, as ranges: the hue
// weighting T and sin(2 dtheta), the sine of the rotation in the blue region.
struct HueFactors {
  Interval weight;
  Interval rotationSine;
};

// A colour in L*a*b* with its chroma C*ab = sqrt(a*^2 + b*^2), taken once for many differences.
struct LabChroma {
  Lab lab;
  double chroma = 0;
};

inline LabChroma WithChroma(const Lab& lab) {
  return {lab, std::sqrt(lab.a * lab.a + lab.b * lab.b)};
}

// The ranges those factors take over all hues.
HueFactors AnyHue();

// `factors` with the range of the hue weighting narrowed to what it is for the pair `first`,
// `second` (as Ciede2000 computes it, its rounding included), where the pair's hues tell it;
// the rotation is left as it is. For a pair whose factors lie in `factors`.
HueFactors PairHueFactors(const LabChroma& first, const LabChroma& second,
                          const HueFactors& factors);

// A range holding Ciede2000(first, second), its rounding included, when the pair's hue factors
// lie in `factors`. Needs no angle: every other term is computed as Ciede2000 computes it, so
// the range is as narrow as `factors` and a search can often pick the nearest of a few
// colours from their ranges alone. When the lightness term alone shows the difference to be
// beyond `limit`, the range is only that: from there up, without end.
Interval Ciede2000Within(const Lab& first, const Lab& second, const HueFactors& factors,
                         double limit = std::numeric_limits<double>::infinity());
Interval Ciede2000Within(const LabChroma& first, const LabChroma& second, const HueFactors& factors,
                         double limit = std::numeric_limits<double>::infinity());

}  // namespace tilemond
