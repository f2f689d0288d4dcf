#pragma once

#include <cstdint>

#include "catalogue.h"
#include "picture.h"

namespace tilemond {

// Returned by NearestColour when no colour is enabled.
inline constexpr std::int32_t kNoColour = 99;

// Index of the enabled palette colour nearest to `colour` (bits 24-31 ignored) by Euclidean
// distance in RGB; of two at the same distance the lower index wins. kNoColour when none is
// enabled.
std::int32_t NearestColour(const Catalogue& catalogue, Colour colour);

// The reduced picture: every pixel of `source` replaced by the Value of its nearest enabled
// colour. Throws Error when no colour is enabled, since no pixel could then become a brick
// colour; the caller's pictures stay as they were.
Picture ReducePicture(const Catalogue& catalogue, const Picture& source);
// The same, reduced in the place of a source that is no longer needed. When it throws, `source`
// is as it was.
Picture ReducePicture(const Catalogue& catalogue, Picture&& source);

}  // namespace tilemond
