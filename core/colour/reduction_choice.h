#pragma once

#include <cstdint>
#include <optional>

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/colour_choice.h"
#include "core/colour/limited_reduction.h"

namespace tilemond {

// Everything that decides how "Brickcolor ->" and the batch tool reduce a picture to the
// enabled colours of a catalogue.
struct ReductionChoice {
  // How each pixel is matched, and whether the error is diffused.
  ColourChoice colourChoice;
  // Set where each colour covers at most these studs (OwnedStuds of the owned parts: the
  // colours within stock).
  std::optional<ColourLimits> limits;
  // The index of the backing colour (BackingOf). For a catalogue of round parts, and for them
  // only, each colour is matched as it is seen on it (SeenCatalogue).
  std::int32_t backing = -1;
};

// The backing colour's index: `chosen` where there is one, else the catalogue's Black
// (DefaultBacking); -1 when there is neither.
std::int32_t BackingOf(const Catalogue& catalogue, std::optional<std::int32_t> chosen);

// What shows beneath the parts of a drawing: the Value of colour `backing` for a catalogue of
// round parts, none for square ones (which cover their studs whole).
std::optional<Colour> RoundBackingOf(const Catalogue& catalogue, std::int32_t backing);

// The reduced picture of `source` by `choice`: ReducePictureAs, or ReducePictureWithinLimitsAs
// under the limits, for a catalogue of round parts with each colour as seen on the backing and
// the pixels then in the parts' own colours (PartsOfSeen). Throws Error when no colour is
// enabled, when the limits cannot cover the picture (before any other work), when a catalogue
// of round parts has no backing colour (backing outside the catalogue), or when two colours are
// seen alike on it.
Picture ReducePictureByChoice(const Catalogue& catalogue, Picture source,
                              const ReductionChoice& choice);

}  // namespace tilemond
