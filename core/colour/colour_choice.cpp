/*
 * Runs the reduction a ColourChoice asks for. Dithering is tested first because the dithered
 * reduction takes the matching as an argument, while the undithered ones are separate functions.
 */
#include "core/colour/colour_choice.h"

#include <utility>

#include "core/colour/reduction.h"

namespace tilemond {

Picture ReducePictureAs(const Catalogue& catalogue, const Picture& source,
                        const ColourChoice& choice) {
  if (choice.dithering == Dithering::kFloydSteinberg) {
    return ReducePictureDithered(catalogue, source, choice.matching);
  }
  if (choice.matching == Matching::kPerceptual) return ReducePicturePerceptual(catalogue, source);
  return ReducePicture(catalogue, source);
}

Picture ReducePictureAs(const Catalogue& catalogue, Picture&& source, const ColourChoice& choice) {
  // Only the default choice moves from the source; any other goes to the const overload, which
  // leaves it unchanged.
  if (choice == ColourChoice{}) return ReducePicture(catalogue, std::move(source));
  return ReducePictureAs(catalogue, static_cast<const Picture&>(source), choice);
}

}  // namespace tilemond
