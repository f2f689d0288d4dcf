/*
 * Compares the count labels with the owned parts, one colour and type at a time. MissingCount
 * alone takes the difference, and both the summary and the wanted list build on it, so toBuy
 * equals the sum of the quantities listed.
 */
#include "core/export/owned_wanted.h"

#include <algorithm>

namespace tilemond {

namespace {

// `value` in decimal with ',' between groups of three digits.
std::string Grouped(std::int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1 (6
    // left) and at i = 4 (3 left).
    if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return value < 0 ? "-" + text : text;
}

}  // namespace

std::int64_t MissingCount(const CountTexts& counts, const OwnedParts& owned, int c, int t) {
  const std::string& text = counts[c][t];
  if (text.empty()) return 0;
  // A surplus stops at 0: 5 needed and 8 owned give 0, not -3, which would hide need elsewhere in
  // the sums.
  return std::max<std::int64_t>(0, ParseCount(text) - owned.Quantities[c][t]);
}

OwnedSummary SummariseOwned(const Catalogue& catalogue, const CountTexts& counts,
                            const OwnedParts& owned) {
  OwnedSummary summary;
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
      if (counts[c][t].empty()) continue;
      const std::int64_t missing = MissingCount(counts, owned, c, t);
      summary.needed += ParseCount(counts[c][t]);
      summary.toBuy += missing;
      if (missing > 0) ++summary.lots;
    }
  }
  // Counts of 10 and 5 against 4 and 8 owned give needed 15 and toBuy 6, so owned is 9, not 12:
  // spare parts are left out.
  summary.owned = summary.needed - summary.toBuy;
  return summary;
}

std::string OwnedSummaryText(const OwnedSummary& summary) {
  // An empty need is answered first, as it would divide by zero. Multiplying before dividing keeps
  // the share: 1234 * 100 / 1500 is 82, where 1234 / 1500 would be 0.
  const std::int64_t share = summary.needed == 0 ? 100 : summary.owned * 100 / summary.needed;
  return "owned " + Grouped(summary.owned) + " of " + Grouped(summary.needed) + " bricks (" +
         std::to_string(share) + " %); " + Grouped(summary.toBuy) + " to buy in " +
         Grouped(summary.lots) + (summary.lots == 1 ? " lot" : " lots");
}

std::vector<std::string> MissingWantedListLines(const Catalogue& catalogue,
                                                const CountTexts& counts, const OwnedParts& owned) {
  std::vector<std::string> lines{"<INVENTORY>"};
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
      const std::int64_t missing = MissingCount(counts, owned, c, t);
      // Empty labels end here too, since MissingCount gives 0 for them.
      if (missing == 0) continue;
      const std::string quantity = std::to_string(missing);
      AppendWantedItem(lines, catalogue, c, t, quantity, quantity);
    }
  }
  lines.push_back("</INVENTORY>");
  return lines;
}

}  // namespace tilemond
