/*
 * Counts the baseplates under a mosaic and enters them in the parts list and the wanted list. Both
 * Append functions change a list already filled with the other parts, one at its end and the other
 * just before its last line. The lot's colour must be an index within the Palette.
 */
#include "core/export/baseplates.h"

#include <algorithm>

#include "core/base/error.h"

namespace tilemond {

Baseplate BaseplateOfSide(std::int32_t side) {
  if (side == 16) return {16, "91405", "Plate 16x16"};
  if (side == 32) return {32, "3811", "Baseplate 32x32"};
  if (side == 48) return {48, "4186", "Baseplate 48x48"};
  throw Error("There is no baseplate of " + std::to_string(side) +
              " studs; there are 16, 32 and 48.");
}

std::int64_t BaseplateCount(std::int32_t side, std::int32_t width, std::int32_t height) {
  if (side <= 0 || width <= 0 || height <= 0) return 0;
  // Rounds up, so a part plate counts as a whole one: 50 studs on side 48 give 97 / 48 = 2.
  const auto across = (std::int64_t{width} + side - 1) / side;
  const auto down = (std::int64_t{height} + side - 1) / side;
  return across * down;
}

void AppendBaseplateLine(std::vector<std::string>& partsList, const Catalogue& catalogue,
                         const BaseplateLot& lot) {
  if (lot.count <= 0) return;
  const PaletteColour& colour = catalogue.Palette[lot.colour];
  // Widened before multiplying so the product cannot overflow 32 bits; 40 colours of 10 types give
  // 401.
  const std::int64_t running = std::int64_t{catalogue.ColourCount} * catalogue.BrickTypeCount + 1;
  partsList.push_back(std::to_string(running) + ";" + std::to_string(lot.count) + ";" +
                      std::to_string(colour.BrickLinkCode) + ";" + lot.plate.PartNumber + ";" +
                      colour.Name + " " + lot.plate.Name);
}

void AppendBaseplateItem(std::vector<std::string>& wantedList, const Catalogue& catalogue,
                         const BaseplateLot& lot, WantedQuantity quantity, bool withOwned,
                         std::int64_t owned) {
  // Owning more than the lot needs counts as none missing, not as a negative quantity.
  const std::int64_t missing = std::max<std::int64_t>(0, lot.count - owned);
  // An empty list has no last line to insert before, so it stays empty.
  if (missing == 0 || wantedList.empty()) return;
  const std::string count = std::to_string(missing);
  std::vector<std::string> item{
      "<ITEM>", "<ITEMTYPE>P</ITEMTYPE>", "<ITEMID>" + lot.plate.PartNumber + "</ITEMID>",
      "<COLOR>" + std::to_string(catalogue.Palette[lot.colour].BrickLinkCode) + "</COLOR>"};
  if (withOwned || quantity == WantedQuantity::kMinQty)
    item.push_back("<MINQTY>" + count + "</MINQTY>");
  item.push_back("<REMARKS>" + count + "</REMARKS>");
  item.push_back("<NOTIFY>N</NOTIFY></ITEM>");
  wantedList.insert(wantedList.end() - 1, item.begin(), item.end());
}

}  // namespace tilemond
