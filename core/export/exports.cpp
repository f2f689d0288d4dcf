/*
 * Turns the texts of the count labels into parts list and wanted list lines. Both lists take
 * colours in the outer loop and types in the inner one and skip empty labels, so their entries
 * come in the same order. Quantities pass through ParseCount, while the remarks carry the label
 * text as it stands.
 */
#include "core/export/exports.h"

#include <charconv>

#include "core/base/error.h"

namespace tilemond {

std::int32_t ParseCount(const std::string& text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars takes a leading '-' but no '+', so a plus is stepped over here.
  if (begin != end && *begin == '+') ++begin;
  std::int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The last test refuses "+-5", which would read as -5 once its plus is gone. "12a" fails because
  // ptr stops before end, and a number beyond 32 bits fails through ec.
  if (text.empty() || ec != std::errc() || ptr != end || (begin != text.data() && *begin == '-')) {
    throw Error("'" + text + "' is not a valid integer value.");
  }
  return value;
}

std::vector<std::string> PartsListLines(const Catalogue& catalogue, const CountTexts& counts) {
  std::vector<std::string> lines;
  int running = 0;
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    const PaletteColour& colour = catalogue.Palette[c];
    for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
      // Counted before the empty test, so the number belongs to the cell: with 3 types, colour 1
      // and type 2 give 1 * 3 + 2 + 1 = 6 whatever the other labels hold.
      ++running;
      const std::string& text = counts[c][t];
      if (text.empty()) continue;
      const BrickType& type = catalogue.BrickTypes[t];
      lines.push_back(std::to_string(running) + ";" + std::to_string(ParseCount(text)) + ";" +
                      std::to_string(colour.BrickLinkCode) + ";" + type.PartNumber + ";" +
                      colour.Name + " " + type.Name);
    }
  }
  return lines;
}

void AppendWantedItem(std::vector<std::string>& lines, const Catalogue& catalogue, int c, int t,
                      const std::string& minQty, const std::string& remarks) {
  lines.push_back("<ITEM>");
  lines.push_back("<ITEMTYPE>P</ITEMTYPE>");
  lines.push_back("<ITEMID>" + catalogue.BrickTypes[t].PartNumber + "</ITEMID>");
  lines.push_back("<COLOR>" + std::to_string(catalogue.Palette[c].BrickLinkCode) + "</COLOR>");
  if (!minQty.empty()) lines.push_back("<MINQTY>" + minQty + "</MINQTY>");
  lines.push_back("<REMARKS>" + remarks + "</REMARKS>");
  lines.push_back("<NOTIFY>N</NOTIFY></ITEM>");
}

std::vector<std::string> WantedListLines(const Catalogue& catalogue, const CountTexts& counts,
                                         WantedQuantity quantity) {
  std::vector<std::string> lines{"<INVENTORY>"};
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
      const std::string& text = counts[c][t];
      if (text.empty()) continue;
      // Only kMinQty parses the label: "+5" then gives a MINQTY of 5, while the remarks keep "+5".
      const std::string minQty =
          quantity == WantedQuantity::kMinQty ? std::to_string(ParseCount(text)) : std::string();
      AppendWantedItem(lines, catalogue, c, t, minQty, text);
    }
  }
  lines.push_back("</INVENTORY>");
  return lines;
}

}  // namespace tilemond
