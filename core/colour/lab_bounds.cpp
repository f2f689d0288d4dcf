#include "core/colour/lab_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/colour/lab_terms.h"

namespace tilemond {

using namespace lab_terms;

namespace {

// The slope of LabF at `t`: 1 / (3 t^(2/3)) on the cube root, the slope of the linear part
// below kLabDelta^3, where the two meet. It never grows with t.
double SlopeOfLabF(double t) {
  const double f = std::max(std::cbrt(t), kLabDelta);
  return 1 / (3 * f * f);
}

// Room for rounding: the bounds are computed in other steps than the values they bound.
constexpr double kRelativeSlack = 1e-9;
constexpr double kSlack = 1e-9;

Interval Widened(Interval x, double by) { return {x.low - by, x.high + by}; }

Interval Abs(Interval x) {
  if (x.low >= 0) return x;
  if (x.high <= 0) return {-x.high, -x.low};
  return {0, std::max(-x.low, x.high)};
}

Interval Times(Interval x, Interval y) {
  const double p[4] = {x.low * y.low, x.low * y.high, x.high * y.low, x.high * y.high};
  return {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
}

// Least and greatest distance from the origin of the points of the rectangle x by y.
Interval Radius(Interval x, Interval y) {
  const Interval ax = Abs(x);
  const Interval ay = Abs(y);
  return {std::sqrt(ax.low * ax.low + ay.low * ay.low),
          std::sqrt(ax.high * ax.high + ay.high * ay.high)};
}

// Angles in degrees: every angle, or those from `from` up to `to` (less than half a turn on,
// not reduced to 0..360).
struct Arc {
  double from = 0;
  double to = 360;
  bool whole = true;
};

// Bounds of atan t in radians for |t| <= 1/2 from its alternating series: a partial sum that
// ends in a positive term lies above atan t (t >= 0), one that ends in a negative term below,
// here within |t|^13 / 13 (5.4e-4 degrees at most, far less for small t). Many times as fast
// as std::atan2.
Interval AtanBounds(double t) {
  const double s = std::abs(t);
  const double s2 = s * s;
  const double below =
      s * (1 - s2 * (1.0 / 3 - s2 * (1.0 / 5 - s2 * (1.0 / 7 - s2 * (1.0 / 9 - s2 / 11)))));
  const double s4 = s2 * s2;
  const double above = below + s * s4 * s4 * s4 / 13;
  return t >= 0 ? Interval{below, above} : Interval{-above, -below};
}

// The hue angles atan2(y, x) of the points of the rectangle x by y. A rectangle that does not
// hold the origin sees it under less than half a turn, and its extreme angles are at corners.
// Each corner's angle from the middle's is bounded from the tangent of that angle where it is
// small (AtanBounds), else taken with std::atan2.
Arc ArcOf(Interval x, Interval y) {
  if (x.low <= 0 && x.high >= 0 && y.low <= 0 && y.high >= 0) return {};
  const double mx = (x.low + x.high) / 2;
  const double my = (y.low + y.high) / 2;
  const double middle = std::atan2(my, mx) * kDegrees;
  double least = 0;
  double most = 0;
  // A side of no width (a colour's own a' or b) has its corners twice.
  const int xs = x.low == x.high ? 1 : 2;
  const int ys = y.low == y.high ? 1 : 2;
  for (int i = 0; i < xs; ++i) {
    for (int j = 0; j < ys; ++j) {
      const double cx = i == 0 ? x.low : x.high;
      const double cy = j == 0 ? y.low : y.high;
      const double along = mx * cx + my * cy;
      const double across = mx * cy - my * cx;
      if (along > 0 && std::abs(across) <= along / 2) {
        const Interval d = AtanBounds(across / along);
        least = std::min(least, d.low * kDegrees);
        most = std::max(most, d.high * kDegrees);
        continue;
      }
      double d = std::atan2(cy, cx) * kDegrees - middle;
      if (d > 180) {
        d -= 360;
      } else if (d < -180) {
        d += 360;
      }
      least = std::min(least, d);
      most = std::max(most, d);
    }
  }
  constexpr double kAngleSlack = 1e-7;
  return {middle + least - kAngleSlack, middle + most + kAngleSlack, false};
}

// The size of the hue difference |dh'| (degrees, 0..180), its sign (1 or -1 when the same
// for every pair, else 0) and the mean hue over every pair of hues from two arcs. The mean hue
// is the middle of the shorter way round; it jumps by half a turn where the two hues are
// opposite, so when they can be, it may be anything.
struct HueRange {
  Interval difference{0, 180};
  int sign = 0;
  Arc mean;
};

// True iff some offset + k period lies in `x`.
bool HoldsStep(Interval x, double period, double offset) {
  return std::floor((x.high - offset) / period) >= std::ceil((x.low - offset) / period);
}

HueRange HueRangeOf(const Arc& first, const Arc& second) {
  if (first.whole || second.whole) return {};
  // h2 - h1 over the pairs, shifted by whole turns so that its middle is within half a turn.
  const double low = second.from - first.to;
  const double high = second.to - first.from;
  const double turns = 360 * std::round((low + high) / 720);
  const Interval d{low - turns, high - turns};
  if (d.low <= -180 || d.high >= 180) {
    const auto apart = [](double x) { return std::abs(x - 360 * std::round(x / 360)); };
    return {{HoldsStep(d, 360, 0) ? 0 : std::min(apart(d.low), apart(d.high)),
             HoldsStep(d, 360, 180) ? 180 : std::max(apart(d.low), apart(d.high))},
            0,
            {}};
  }
  return {Abs(d),
          d.low > 0    ? 1
          : d.high < 0 ? -1
                       : 0,
          {(first.from + second.from - turns) / 2, (first.to + second.to - turns) / 2, false}};
}

// Bounds of sin x for x from 0 to pi/2 (radians) from its alternating series, as AtanBounds:
// within x^11 / 11! (2.6e-6 at pi/2, far less for small x).
Interval SineBounds(double x) {
  const double x2 = x * x;
  const double above = x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72))));
  const double x4 = x2 * x2;
  return {above - x * x4 * x4 * x2 / 39916800, std::min(1.0, above)};
}

// The hue weighting T of CIEDE2000 at the mean hue `h` (degrees), from its cosine and sine as
// Ciede2000 takes it.
double HueWeight(double h) { return HueWeightAt(std::cos(h * kRadians), std::sin(h * kRadians)); }

// T over the mean hues of `mean`: its slope is at most 0.17 + 0.48 + 0.96 + 0.80 = 2.41 per
// radian.
Interval HueWeightOver(const Arc& mean) {
  if (mean.whole) return {kTLeast, kTMost};
  const double t = HueWeight((mean.from + mean.to) / 2);
  const double spread = 2.41 * (mean.to - mean.from) / 2 * kRadians + kSlack;
  return {std::max(kTLeast, t - spread), std::min(kTMost, t + spread)};
}

// The rotation angle over mean hues from `from` to `to` within 0..360, where the difference
// takes them: it rises up to 275 degrees and falls after.
Interval RotationAngleOver(double from, double to) {
  return {std::min(RotationAngle(from), RotationAngle(to)),
          RotationAngle(std::clamp(275.0, from, to))};
}

Interval RotationAngleOver(const Arc& mean) {
  if (mean.whole) return {0, 30};
  const double from = mean.from - 360 * std::floor(mean.from / 360);
  const double to = from + (mean.to - mean.from);
  if (to <= 360) return Widened(RotationAngleOver(from, to), kSlack);
  const Interval before = RotationAngleOver(from, 360);
  const Interval after = RotationAngleOver(0, to - 360);
  return Widened({std::min(before.low, after.low), std::max(before.high, after.high)}, kSlack);
}

// The least of u^2 + v^2 - r u v over u in `x` and v in `y` (both not negative), |r| below 2.
// The form is convex, so the least lies where its slope along an edge of the rectangle
// vanishes, or at a corner.
double QuadraticLeast(Interval x, Interval y, double r) {
  const auto q = [r](double u, double v) { return u * u + v * v - r * u * v; };
  const double least = std::min({q(x.low, std::clamp(r * x.low / 2, y.low, y.high)),
                                 q(x.high, std::clamp(r * x.high / 2, y.low, y.high)),
                                 q(std::clamp(r * y.low / 2, x.low, x.high), y.low),
                                 q(std::clamp(r * y.high / 2, x.low, x.high), y.high)});
  return std::max(0.0, least);
}

}  // namespace

LabBox LabBoxOf(Colour lowest, int side) {
  const auto& linear = LinearOfChannel();
  const int low[3] = {RedOf(lowest), GreenOf(lowest), BlueOf(lowest)};
  double half[3];
  double least[3] = {0, 0, 0};
  double middle[3] = {0, 0, 0};
  double most[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    const double from = linear[low[c]];
    const double to = linear[low[c] + side - 1];
    half[c] = (to - from) / 2;
    for (int row = 0; row < 3; ++row) {
      const double weight = kXyz[row][c] / kWhitePoint[row];
      least[row] += weight * from;
      middle[row] += weight * (from + to) / 2;
      most[row] += weight * to;
    }
  }
  // Between the middle and any point of the box, a difference of two LabF values changes by
  // its gradient somewhere on the way (the mean value theorem), and each partial derivative
  // lies between the bounds taken from the least and greatest slope of LabF over the box.
  const auto spread = [&](int first, int second) {
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
      const double u = kXyz[first][c] / kWhitePoint[first];
      const double v = kXyz[second][c] / kWhitePoint[second];
      const double steepest = SlopeOfLabF(least[first]) * u - SlopeOfLabF(most[second]) * v;
      const double flattest = SlopeOfLabF(most[first]) * u - SlopeOfLabF(least[second]) * v;
      sum += std::max(std::abs(steepest), std::abs(flattest)) * half[c];
    }
    return sum * (1 + kRelativeSlack) + kSlack;
  };
  const double fx = LabF(middle[0]);
  const double fy = LabF(middle[1]);
  const double fz = LabF(middle[2]);
  const double a = 500 * (fx - fy);
  const double b = 200 * (fy - fz);
  const double aSpread = 500 * spread(0, 1);
  const double bSpread = 200 * spread(1, 2);
  return {Widened({116 * LabF(least[1]) - 16, 116 * LabF(most[1]) - 16}, kSlack),
          {a - aSpread, a + aSpread},
          {b - bSpread, b + bSpread}};
}

namespace {

// The terms of the difference over a box that need no hue angle.
struct HueFreeOver {
  Interval stretch;    // 1 + G
  Interval a1, a2;     // a' of the box and of the colour
  Interval c1, c2;     // C' of each
  Interval lightness;  // |dL' / S_L|
  Interval cMean;      // the mean of C'
  Interval chroma;     // |dC' / S_C|
  // dH'^2 = da'^2 + db^2 - dC'^2 bounds dH' where the hues are wide apart or unknown (near the
  // neutral axis); da' = (1 + G) da. The slack covers the rounding of the differences of
  // products that dH' comes from.
  double apartLeast, apartMost;
  double hueSlack;
};

// |dL' / S_L| over the box; S_L grows with the distance of the mean lightness from 50.
Interval LightnessOver(const LabBox& box, const Lab& colour) {
  const Interval lOffset = Abs({(box.L.low + colour.L) / 2 - 50, (box.L.high + colour.L) / 2 - 50});
  const Interval dl = Abs({colour.L - box.L.high, colour.L - box.L.low});
  return {dl.low / LightnessWeight(50 + lOffset.high), dl.high / LightnessWeight(50 + lOffset.low)};
}

HueFreeOver HueFreeOf(const LabBox& box, const Lab& colour) {
  HueFreeOver t{};
  // The stretch of a* falls as the mean chroma grows.
  const Interval chroma1 = Radius(box.a, box.b);
  const double chroma2 = std::sqrt(colour.a * colour.a + colour.b * colour.b);
  t.stretch = {1 + AStretch((chroma1.high + chroma2) / 2),
               1 + AStretch((chroma1.low + chroma2) / 2)};
  t.a1 = Times(t.stretch, box.a);
  t.a2 = Times(t.stretch, {colour.a, colour.a});
  t.c1 = Radius(t.a1, box.b);
  t.c2 = Radius(t.a2, {colour.b, colour.b});

  t.lightness = LightnessOver(box, colour);

  t.cMean = {(t.c1.low + t.c2.low) / 2, (t.c1.high + t.c2.high) / 2};
  const Interval dc = Abs({t.c2.low - t.c1.high, t.c2.high - t.c1.low});
  t.chroma = {dc.low / (1 + 0.045 * t.cMean.high), dc.high / (1 + 0.045 * t.cMean.low)};

  const Interval da = Abs(Times(t.stretch, {colour.a - box.a.high, colour.a - box.a.low}));
  const Interval db = Abs({colour.b - box.b.high, colour.b - box.b.low});
  t.apartLeast = da.low * da.low + db.low * db.low - dc.high * dc.high;
  t.apartMost = da.high * da.high + db.high * db.high - dc.low * dc.low;
  t.hueSlack = 1e-6 * (1 + t.c1.high + t.c2.high);
  return t;
}

constexpr double kDifferenceSlack = 1e-6;

// The least difference over the box from its terms without angles (Ciede2000LeastOver).
double LeastOf(const HueFreeOver& t) {
  // dH' is at most 2 sqrt(C1' C2'), where the hues are opposite.
  const Interval dh{
      std::max(0.0, std::sqrt(std::max(0.0, t.apartLeast)) - t.hueSlack),
      std::min(2 * std::sqrt(t.c1.high * t.c2.high), std::sqrt(std::max(0.0, t.apartMost))) +
          t.hueSlack};
  const Interval h{dh.low / (1 + 0.015 * t.cMean.high * kTMost),
                   dh.high / (1 + 0.015 * t.cMean.low * kTLeast)};
  const double rMost = kSin60 * RotationWeight(t.cMean.high);
  const double least2 = t.lightness.low * t.lightness.low + QuadraticLeast(t.chroma, h, rMost);
  return std::max(0.0, std::sqrt(least2) * (1 - kRelativeSlack) - kDifferenceSlack);
}

// The lightness term's share of that: a bound of its own, and the cheapest.
double LeastOfLightness(const LabBox& box, const Lab& colour) {
  return LightnessOver(box, colour).low * (1 - kRelativeSlack) - kDifferenceSlack;
}

Interval OverOf(const LabBox& box, const Lab& colour, const HueFreeOver& terms,
                HueFactors* factors);

}  // namespace

double Ciede2000LeastOver(const LabBox& box, const Lab& colour, double limit) {
  const double lightness = LeastOfLightness(box, colour);
  if (lightness > limit) return lightness;
  return LeastOf(HueFreeOf(box, colour));
}

Interval Ciede2000Over(const LabBox& box, const Lab& colour, HueFactors* factors) {
  return OverOf(box, colour, HueFreeOf(box, colour), factors);
}

Interval Ciede2000OverWithin(const LabBox& box, const Lab& colour, double limit,
                             HueFactors* factors) {
  const double lightness = LeastOfLightness(box, colour);
  if (lightness > limit) return {lightness, std::numeric_limits<double>::infinity()};
  const HueFreeOver terms = HueFreeOf(box, colour);
  const double least = LeastOf(terms);
  if (least > limit) return {least, std::numeric_limits<double>::infinity()};
  return OverOf(box, colour, terms, factors);
}

namespace {

Interval OverOf(const LabBox& box, const Lab& colour, const HueFreeOver& terms,
                HueFactors* factors) {
  const Interval& a1 = terms.a1;
  const Interval& c1 = terms.c1;
  const Interval& c2 = terms.c2;
  const Interval& lightness = terms.lightness;
  const Interval& cMean = terms.cMean;
  const Interval& chroma = terms.chroma;

  // dH' / S_H, with dH' = 2 sqrt(C1' C2') sin(dh' / 2). The difference takes dH' from a
  // difference of products, whose rounding the slack covers.
  const HueRange hue = HueRangeOf(ArcOf(a1, box.b), ArcOf(terms.a2, {colour.b, colour.b}));
  const double sinLeast = SineBounds(hue.difference.low / 2 * kRadians).low;
  const double sinMost = SineBounds(hue.difference.high / 2 * kRadians).high;
  const double hueSlack = terms.hueSlack;
  const Interval dh{std::max({0.0, 2 * std::sqrt(c1.low * c2.low) * sinLeast - hueSlack,
                              std::sqrt(std::max(0.0, terms.apartLeast)) - hueSlack}),
                    std::min(2 * std::sqrt(c1.high * c2.high) * sinMost,
                             std::sqrt(std::max(0.0, terms.apartMost))) +
                        hueSlack};
  const Interval t = HueWeightOver(hue.mean);
  const Interval h{dh.low / (1 + 0.015 * cMean.high * t.high),
                   dh.high / (1 + 0.015 * cMean.low * t.low)};

  // R_T = -sin(2 dtheta) R_C lies in [-rMost, -rLeast], never above 0, and rMost is below 2.
  // The term R_T c h lowers the difference where dC' and dH' have the same sign, raises it
  // where they differ.
  // The rotation angle lies within 0..30 degrees, where sin(2 dtheta) rises.
  const Interval theta = RotationAngleOver(hue.mean);
  const double sineLeast = SineBounds(2 * std::max(0.0, theta.low) * kRadians).low;
  const double sineMost = SineBounds(2 * std::min(30.0, theta.high) * kRadians).high;
  const double rMost = sineMost * RotationWeight(cMean.high);
  const double rLeast = sineLeast * RotationWeight(cMean.low);
  if (factors != nullptr) {
    constexpr double kSineSlack = 1e-12;
    *factors = {t, {sineLeast - kSineSlack, sineMost + kSineSlack}};
  }
  const int chromaSign = c2.low > c1.high ? 1 : c2.high < c1.low ? -1 : 0;
  const int productSign = chromaSign * hue.sign;
  const double least2 =
      lightness.low * lightness.low + QuadraticLeast(chroma, h, productSign < 0 ? -rLeast : rMost);
  double most2 = chroma.high * chroma.high + h.high * h.high;
  if (productSign > 0) {
    // The form is convex, so its greatest value over the rectangle is at a corner.
    most2 = std::max({most2 - rLeast * chroma.high * h.high,
                      chroma.low * chroma.low + h.high * h.high - rLeast * chroma.low * h.high,
                      chroma.high * chroma.high + h.low * h.low - rLeast * chroma.high * h.low,
                      chroma.low * chroma.low + h.low * h.low - rLeast * chroma.low * h.low});
  } else {
    most2 += rMost * chroma.high * h.high;
  }
  most2 += lightness.high * lightness.high;
  return {std::max(0.0, std::sqrt(least2) * (1 - kRelativeSlack) - kDifferenceSlack),
          std::sqrt(most2) * (1 + kRelativeSlack) + kDifferenceSlack};
}

}  // namespace

}  // namespace tilemond
