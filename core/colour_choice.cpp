/*
 * Picks the reduction for a ColourChoice: dithering is tested first and takes the matching along,
 * so matching alone decides between the two undithered reductions.
 */
#include "colour_choice.h"

#include "reduction.h"

namespace tilemond {

Picture ReducePictureAs(const Catalogue& catalogue, const Picture& source,
                        const ColourChoice& choice) {
  if (choice.dithering == Dithering::kFloydSteinberg) {
    return ReducePictureDithered(catalogue, source, choice.matching);
  }
  if (choice.matching == Matching::kPerceptual) return ReducePicturePerceptual(catalogue, source);
  return ReducePicture(catalogue, source);
}

}  // namespace tilemond
