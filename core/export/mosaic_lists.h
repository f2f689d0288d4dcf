#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/owned_parts.h"
#include "core/export/baseplates.h"
#include "core/export/exports.h"

namespace tilemond {

// The lists of a laid mosaic as both programs write them, with the baseplates that carry it.

// The baseplates of a choice of `side` studs (0 for none) in catalogue colour `backing` under a
// mosaic of `width` x `height` studs; none for side 0.
std::optional<BaseplateLot> BaseplatesOf(std::int32_t side, std::int32_t backing,
                                         std::int32_t width, std::int32_t height);

// How many of the baseplates of `lot` the owned parts hold: their lots match no type of the
// catalogue, so they are among the unmatched ones.
std::int64_t OwnedBaseplates(const Catalogue& catalogue, const OwnedParts& owned,
                             const BaseplateLot& lot);

// UnmatchedWarning of `owned` with the lots of the baseplates `plates` left out: they are
// counted against the baseplates, not left out.
std::string UnmatchedWarningBeside(const Catalogue& catalogue, OwnedParts owned,
                                   const std::optional<BaseplateLot>& plates);

// "" when the baseplates of `lot` are known to be made in their colour, else the sentence
// that says they are not ("Baseplate 32x32 (3811) is not known to be made in Black; the lists
// name it all the same.").
std::string BaseplateNotMadeWarning(const Catalogue& catalogue, const BaseplateLot& lot);

// The parts list of `counts` (PartsListLines) with the line of `plates` where there are any.
std::vector<std::string> PartsListOf(const Catalogue& catalogue, const CountTexts& counts,
                                     const std::optional<BaseplateLot>& plates);

// The wanted list of `counts`: of only what is missing where `owned` is given
// (MissingWantedListLines), else WantedListLines with `quantity`; with the item of the
// baseplates missing where there are any. Throws Error when a label holds no decimal integer.
std::vector<std::string> WantedListOf(const Catalogue& catalogue, const CountTexts& counts,
                                      WantedQuantity quantity, const OwnedParts* owned,
                                      const std::optional<BaseplateLot>& plates);

}  // namespace tilemond
