/*
 * Reduces a picture by a ReductionChoice, on one of two routes. Square parts are matched against
 * the catalogue as it stands. Round parts are matched against the colours seen on the backing, and
 * PartsOfSeen then needs both catalogues to turn the result back into the parts' own colours.
 */
#include "core/colour/reduction_choice.h"

#include <utility>

#include "core/base/error.h"
#include "core/colour/backing.h"

namespace tilemond {

std::int32_t BackingOf(const Catalogue& catalogue, std::optional<std::int32_t> chosen) {
  return chosen ? *chosen : DefaultBacking(catalogue);
}

std::optional<Colour> RoundBackingOf(const Catalogue& catalogue, std::int32_t backing) {
  if (!IsRoundCatalogue(catalogue) || backing < 0 || backing >= catalogue.ColourCount) {
    return std::nullopt;
  }
  return catalogue.Palette[backing].Value;
}

Picture ReducePictureByChoice(const Catalogue& catalogue, Picture source,
                              const ReductionChoice& choice) {
  const auto reduce = [&](const Catalogue& colours) {
    // The move uses up `source`, so reduce may run only once per call, as on both routes below.
    if (!choice.limits) return ReducePictureAs(colours, std::move(source), choice.colourChoice);
    return ReducePictureWithinLimitsAs(colours, source, choice.colourChoice, *choice.limits);
  };
  if (!IsRoundCatalogue(catalogue)) return reduce(catalogue);
  const std::optional<Colour> backing = RoundBackingOf(catalogue, choice.backing);
  if (!backing) throw Error("The catalogue has no backing colour for its round parts.");
  const Catalogue seen = SeenCatalogue(catalogue, *backing);
  return PartsOfSeen(catalogue, seen, reduce(seen));
}

}  // namespace tilemond
