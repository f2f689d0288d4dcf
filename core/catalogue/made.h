#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace tilemond {

// Which parts are made in which colour, compiled in from core/catalogue/made.tsv: for every part
// of the built-in catalogues, the round 1x1 tile 98138 and the baseplates 3811, 4186, 3867 and
// 91405, in each of today's solid colours, whether at least one element of that part in that
// colour is known (from the part and colour exports of 2022 and 2024). A pair known as not made
// may also be one first made later; either way it is not offered.

// Whether part `partNumber` is made in BrickLink colour `brickLinkColour`: nullopt where the
// table does not list the pair.
std::optional<bool> MadeInColour(std::string_view partNumber, std::int32_t brickLinkColour);

// True iff the table lists part `partNumber` in BrickLink colour `brickLinkColour` as made.
bool IsMade(std::string_view partNumber, std::int32_t brickLinkColour);

// A catalogue of `types` and those of `colours` in which the first type (the smallest, which
// covers what no larger part can) is made, with every other pair that is not made denied, so
// that nothing is laid that cannot be bought. Throws Error as MakeCatalogue does.
Catalogue MadeCatalogue(std::vector<BrickType> types, std::vector<PaletteColour> colours);

}  // namespace tilemond
