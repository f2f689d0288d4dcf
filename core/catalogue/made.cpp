/*
 * Answers from a compiled-in table whether a part is made in a colour, and builds catalogues
 * limited to what is made. Lookups search a sorted copy of the table, created on first use and
 * shared afterwards. MadeCatalogue filters the colours by the first type, then denies the
 * remaining pairs.
 */
#include "core/catalogue/made.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tilemond {

namespace {

struct MadeRow {
  std::string_view part;
  std::int32_t colour;
  bool made;
};

constexpr MadeRow kMadeRows[] = {
#include "core/catalogue/made_table.inc"
};

bool Before(const MadeRow& a, const MadeRow& b) {
  return std::tie(a.part, a.colour) < std::tie(b.part, b.colour);
}

// The rows by part and colour, whatever the order of the file they were made from.
const std::vector<MadeRow>& SortedRows() {
  static const std::vector<MadeRow> rows = [] {
    std::vector<MadeRow> sorted(std::begin(kMadeRows), std::end(kMadeRows));
    // Stable, so of two rows for one pair the earlier in the table is found.
    std::stable_sort(sorted.begin(), sorted.end(), Before);
    return sorted;
  }();
  return rows;
}

}  // namespace

std::optional<bool> MadeInColour(std::string_view partNumber, std::int32_t brickLinkColour) {
  const std::vector<MadeRow>& rows = SortedRows();
  const MadeRow key{partNumber, brickLinkColour, false};
  const auto found = std::lower_bound(rows.begin(), rows.end(), key, Before);
  // lower_bound gives the first row not before the key, which may belong to another pair.
  if (found == rows.end() || found->part != partNumber || found->colour != brickLinkColour) {
    return std::nullopt;
  }
  return found->made;
}

bool IsMade(std::string_view partNumber, std::int32_t brickLinkColour) {
  return MadeInColour(partNumber, brickLinkColour).value_or(false);
}

Catalogue MadeCatalogue(std::vector<BrickType> types, std::vector<PaletteColour> colours) {
  std::vector<PaletteColour> kept;
  for (PaletteColour& colour : colours) {
    // Without types every colour stays, leaving MakeCatalogue to report the missing types.
    if (types.empty() || IsMade(types.front().PartNumber, colour.BrickLinkCode)) {
      kept.push_back(std::move(colour));
    }
  }
  std::vector<DeniedPair> denied;
  // Indices count in `kept`, not `colours`, as the catalogue holds `kept`.
  for (std::size_t c = 0; c < kept.size(); ++c) {
    for (std::size_t t = 0; t < types.size(); ++t) {
      if (!IsMade(types[t].PartNumber, kept[c].BrickLinkCode)) {
        denied.push_back({static_cast<std::int32_t>(c), static_cast<std::int32_t>(t)});
      }
    }
  }
  return MakeCatalogue(std::move(types), std::move(kept), std::move(denied));
}

}  // namespace tilemond
