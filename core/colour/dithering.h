#pragma once

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/matching.h"

namespace tilemond {

// Whether the reduction spreads each pixel's colour error over its neighbours.
enum class Dithering { kNone, kFloydSteinberg };

// The reduced picture by Floyd-Steinberg error diffusion: each pixel, with the error carried to
// it added in linear light (bounded to half the cube's side beyond it), takes its nearest
// enabled colour by `matching`, unless that lies clearly farther in linear light than the
// nearest colour there, which it then takes; the difference goes on to the pixels not yet
// reduced (7/16 ahead, 3/16, 5/16 and 1/16 on the next row), the rows taken in turn left to
// right and right to left. So a large patch of a colour the enabled ones can mix keeps its mean
// colour with either matching. A pixel that already holds an enabled colour keeps it and drops
// the error carried to it, so an area in a brick colour stays flat. Throws Error when no colour
// is enabled.
Picture ReducePictureDithered(const Catalogue& catalogue, const Picture& source, Matching matching);

}  // namespace tilemond
