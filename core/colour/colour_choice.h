#pragma once

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/dithering.h"
#include "core/colour/matching.h"

namespace tilemond {

// How "Brickcolor ->" turns a picture into brick colours. The default is the classic reduction.
struct ColourChoice {
  Matching matching = Matching::kRgb;
  Dithering dithering = Dithering::kNone;

  friend bool operator==(const ColourChoice&, const ColourChoice&) = default;
};

// The reduced picture by `choice`: ReducePicture for the default, ReducePicturePerceptual or
// ReducePictureDithered for the others. Throws Error when no colour is enabled.
Picture ReducePictureAs(const Catalogue& catalogue, const Picture& source,
                        const ColourChoice& choice);
// The same, reusing the memory of `source` where the classic reduction runs.
Picture ReducePictureAs(const Catalogue& catalogue, Picture&& source, const ColourChoice& choice);

}  // namespace tilemond
