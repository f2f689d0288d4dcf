/*
 * Brings the baseplates under a mosaic into its lists and warnings. BaseplatesOf makes the
 * optional lot that the list functions take; when it is empty, they give the lines of the bricks
 * alone. Owned baseplates are found among the unmatched lots by one shared test, so the lots
 * counted as owned are the same ones that are dropped from the unmatched warning.
 */
#include "core/export/mosaic_lists.h"

#include <utility>

#include "core/catalogue/made.h"
#include "core/export/owned_wanted.h"

namespace tilemond {

namespace {

// Whether `lot` is one of the baseplates of `plates`.
bool IsBaseplateLot(const Catalogue& catalogue, const InventoryLot& lot,
                    const BaseplateLot& plates) {
  // plates.colour is an index into the palette, while a lot holds a BrickLink code, so the index
  // is translated before comparing.
  return lot.ItemType == "P" && lot.PartNumber == plates.plate.PartNumber &&
         lot.BrickLinkColour == catalogue.Palette[plates.colour].BrickLinkCode;
}

}  // namespace

std::optional<BaseplateLot> BaseplatesOf(std::int32_t side, std::int32_t backing,
                                         std::int32_t width, std::int32_t height) {
  // Returns before BaseplateOfSide and BaseplateCount are asked about a side that stands for no
  // baseplate.
  if (side == 0) return std::nullopt;
  return BaseplateLot{BaseplateOfSide(side), backing, BaseplateCount(side, width, height)};
}

std::int64_t OwnedBaseplates(const Catalogue& catalogue, const OwnedParts& owned,
                             const BaseplateLot& lot) {
  std::int64_t count = 0;
  for (const InventoryLot& item : owned.Unmatched) {
    // Several lots may match, so their quantities are added: lots of 2 and 3 give 5.
    if (IsBaseplateLot(catalogue, item, lot)) count += item.Quantity;
  }
  return count;
}

std::string UnmatchedWarningBeside(const Catalogue& catalogue, OwnedParts owned,
                                   const std::optional<BaseplateLot>& plates) {
  if (plates) {
    // `owned` is a copy, so the caller's unmatched lots stay complete and OwnedBaseplates can
    // still count them.
    std::erase_if(owned.Unmatched,
                  [&](const InventoryLot& lot) { return IsBaseplateLot(catalogue, lot, *plates); });
  }
  return UnmatchedWarning(owned);
}

std::string BaseplateNotMadeWarning(const Catalogue& catalogue, const BaseplateLot& lot) {
  const PaletteColour& colour = catalogue.Palette[lot.colour];
  if (IsMade(lot.plate.PartNumber, colour.BrickLinkCode)) return "";
  return lot.plate.Name + " (" + lot.plate.PartNumber + ") is not known to be made in " +
         colour.Name + "; the lists name it all the same.";
}

std::vector<std::string> PartsListOf(const Catalogue& catalogue, const CountTexts& counts,
                                     const std::optional<BaseplateLot>& plates) {
  std::vector<std::string> lines = PartsListLines(catalogue, counts);
  if (plates) AppendBaseplateLine(lines, catalogue, *plates);
  return lines;
}

std::vector<std::string> WantedListOf(const Catalogue& catalogue, const CountTexts& counts,
                                      WantedQuantity quantity, const OwnedParts* owned,
                                      const std::optional<BaseplateLot>& plates) {
  // With `owned` given, `quantity` has no say in the brick items, which then carry a MINQTY in
  // either case; it still reaches AppendBaseplateItem below.
  std::vector<std::string> lines = owned ? MissingWantedListLines(catalogue, counts, *owned)
                                         : WantedListLines(catalogue, counts, quantity);
  if (plates) {
    AppendBaseplateItem(lines, catalogue, *plates, quantity, owned != nullptr,
                        owned ? OwnedBaseplates(catalogue, *owned, *plates) : 0);
  }
  return lines;
}

}  // namespace tilemond
