// libFuzzer target: the inventory readers (BrickLink XML and CSV, chosen by the first
// character). Every input must end in lots or a clean Error; lots read must survive the round
// trip: written as a BrickLink XML inventory and read back they are the same lots, and they
// match a catalogue without fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/owned_parts.h"
#include "inventory/inventory_file.h"

namespace {

[[noreturn]] void Finding(const char* what, const std::string& written) {
  std::fprintf(stderr, "inventory round trip: %s\n--- written ---\n%s", what, written.c_str());
  std::abort();
}

std::string XmlOf(const std::vector<tilemond::InventoryLot>& lots) {
  std::string text = "<INVENTORY>\n";
  for (const tilemond::InventoryLot& lot : lots) {
    text += "<ITEM><ITEMTYPE>" + lot.ItemType + "</ITEMTYPE><ITEMID>" + lot.PartNumber +
            "</ITEMID><COLOR>" + std::to_string(lot.BrickLinkColour) + "</COLOR><QTY>" +
            std::to_string(lot.Quantity) + "</QTY></ITEM>\n";
  }
  return text + "</INVENTORY>\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<tilemond::InventoryLot> lots;
  try {
    lots = tilemond::ParseInventory(std::span(data, size), "fuzz.xml");
  } catch (const tilemond::Error&) {
    return 0;
  }
  const std::string written = XmlOf(lots);
  std::vector<tilemond::InventoryLot> again;
  try {
    again = tilemond::ParseInventory(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()),
        "fuzz.xml");
  } catch (const tilemond::Error& e) {
    Finding(e.what(), written);
  }
  if (again.size() != lots.size()) Finding("read back, the number of lots differs", written);
  for (std::size_t i = 0; i < lots.size(); ++i) {
    again[i].Line = lots[i].Line;
    if (!(again[i] == lots[i])) Finding("read back, a lot differs", written);
  }
  tilemond::Catalogue catalogue;
  tilemond::FillCatalogue(catalogue);
  const tilemond::OwnedParts owned = tilemond::MatchOwnedParts(catalogue, lots);
  if (owned.Unmatched.size() > lots.size()) Finding("more lots unmatched than read", written);
  (void)tilemond::UnmatchedWarning(owned);
  return 0;
}
