#pragma once

#include <cstdint>

#include "core/base/picture.h"

namespace tilemond {

inline constexpr std::int32_t kBrightenStep = 10;  // "Heller"
inline constexpr std::int32_t kDarkenStep = -10;   // "Dunkler"

// Adds `step` to each channel of `colour`, clamping each to 0..255; bits 24-31 come out zero.
Colour ShiftBrightness(Colour colour, std::int32_t step);

// Applies ShiftBrightness to each of the `width` pixels of `row` in place.
void ShiftRowBrightness(Colour* row, int width, std::int32_t step);

// Applies ShiftBrightness to every pixel of `picture` in place.
void ShiftPictureBrightness(Picture& picture, std::int32_t step);

}  // namespace tilemond
