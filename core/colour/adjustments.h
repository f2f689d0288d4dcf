#pragma once

#include <cstdint>

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/reduction_choice.h"

namespace tilemond {

// The adjustments of a picture before its reduction, each -100..100; 0 changes nothing. They
// apply in this order, each to the 8-bit sRGB values the previous one left, each result rounded
// to the nearest whole value (halves up) and clamped to 0..255 (docs/adjustments.md):
// - brightness b adds 255 b / 100 to every channel: -100 makes black, 100 white;
// - contrast c stretches every channel away from the middle, 127.5, by (100 + c) / (100 - c):
//   -100 makes every channel 128, 100 leaves only 0 (below 128) and 255;
// - saturation s moves every channel away from the stud's luma Y = 0.2126 R + 0.7152 G +
//   0.0722 B by (100 + s) / 100: -100 makes the stud grey (red = green = blue = Y), 100 doubles
//   its distance from grey.
struct Adjustments {
  std::int32_t brightness = 0;
  std::int32_t contrast = 0;
  std::int32_t saturation = 0;

  bool none() const { return *this == Adjustments{}; }
  friend bool operator==(const Adjustments&, const Adjustments&) = default;
};

inline constexpr std::int32_t kMinAdjustment = -100;
inline constexpr std::int32_t kMaxAdjustment = 100;

// Adjusts `width` pixels of `row` in place. Values outside -100..100 count as the nearest end.
void AdjustRow(Colour* row, int width, const Adjustments& adjustments);

// Adjusts every pixel of `picture` in place.
void AdjustPicture(Picture& picture, const Adjustments& adjustments);

// The reduced mosaic the adjustments give: `source` adjusted, then reduced as `choice` says
// (ReducePictureByChoice: what "Brickcolor ->" makes of it, and the adjustments panel
// previews). Empty for an empty source; throws Error as ReducePictureByChoice.
Picture AdjustedReduction(const Catalogue& catalogue, Picture source,
                          const Adjustments& adjustments, const ReductionChoice& choice);

}  // namespace tilemond
