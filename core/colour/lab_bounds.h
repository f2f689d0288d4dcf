#pragma once

#include <limits>

#include "core/base/colour.h"
#include "core/colour/lab.h"

namespace tilemond {

// Ranges of L*, a* and b* that hold every colour of a box of the colour cube.
struct LabBox {
  Interval L, a, b;
};

// Ranges holding LabOf(c) for every colour c whose three channels each lie from those of
// `lowest` up to `side` - 1 above them (no channel of the box beyond 255). L* is exact up to
// rounding, since it grows with every channel; a* and b* are the value at the middle of the box
// plus the most that their gradients, bounded over the box, can add on the way to a corner.
LabBox LabBoxOf(Colour lowest, int side);

// No more than Ciede2000(p, colour) for every colour p in `box`: the terms that need no hue
// angle, with the hue factors over all hues. A fraction of the work of Ciede2000Over, for
// ruling colours out before it. When the lightness term alone lies beyond `limit`, the bound
// is only that.
double Ciede2000LeastOver(const LabBox& box, const Lab& colour,
                          double limit = std::numeric_limits<double>::infinity());

// A range holding Ciede2000(p, colour) for every colour p in `box`, as Ciede2000 computes it
// (its rounding included). Every term of the difference is bounded from the ranges of its
// inputs; the hue weighting and the rotation from the range the mean hue can take. The range
// narrows as the box does, so a search may rule a colour out for a whole box at once. When
// `factors` is given, it receives ranges of the hue weighting and the rotation that hold for
// every colour of the box paired with `colour`, for Ciede2000Within.
Interval Ciede2000Over(const LabBox& box, const Lab& colour, HueFactors* factors = nullptr);

// Ciede2000Over, unless Ciede2000LeastOver(box, colour, limit) already lies beyond `limit`: then
// only that bound, up to infinity (and `factors` as they were). The terms without angles are
// taken once for both.
Interval Ciede2000OverWithin(const LabBox& box, const Lab& colour, double limit,
                             HueFactors* factors);

}  // namespace tilemond
