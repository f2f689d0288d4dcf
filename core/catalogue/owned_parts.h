#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/tables.h"
#include "core/catalogue/catalogue.h"

namespace tilemond {

// One lot of an inventory the builder owns: a part in a BrickLink colour, and how many.
struct InventoryLot {
  std::string ItemType = "P";  // BrickLink's item type: P a part, S a set, M a minifigure, ...
  std::string PartNumber;
  std::int32_t BrickLinkColour = 0;
  std::int64_t Quantity = 0;
  std::int32_t Line = 0;  // the line of its file where the lot begins
  friend bool operator==(const InventoryLot&, const InventoryLot&) = default;
};

// The most parts one lot may hold; far beyond any real lot, small enough that sums of lots and
// their areas stay exact in 64 bits.
inline constexpr std::int64_t kMaxLotQuantity = 1'000'000'000;
// The largest inventory file read; a real one of a few thousand lots is well under a megabyte.
inline constexpr std::size_t kMaxInventoryFileBytes = 16 << 20;

// The owned parts matched to a catalogue: how many of each type in each colour, [colour][type],
// and the lots that match no type and colour of it, in file order. Lots of one part and colour
// add up, to at most kMaxLotQuantity (more than any picture needs), so that the studs they
// cover stay exact in 64 bits.
struct OwnedParts {
  IndexTable<std::int64_t> Quantities;
  std::vector<InventoryLot> Unmatched;
};

// Matches each lot of item type P to the type of its part number and the colour of its
// BrickLink colour id; where the catalogue lists one of them twice, the first wins.
OwnedParts MatchOwnedParts(const Catalogue& catalogue, const std::vector<InventoryLot>& lots);

// The studs each colour's owned parts can cover, [colour]: the sum of quantity x area over the
// types allowed in that colour (cell box `cells[c][t]` and row box `rows[t]` both ticked, and
// the pair not denied by the catalogue, since no layout lays it).
IndexLine<std::int64_t> OwnedStuds(const Catalogue& catalogue, const OwnedParts& owned,
                                   const IndexTable<bool>& cells, const IndexLine<bool>& rows);

// "" when every lot matched, else the warning that says how many lots matched nothing and
// names the first few by part number and colour id.
std::string UnmatchedWarning(const OwnedParts& owned);

// Reads an inventory as CSV: a header line, then one lot a line of three fields separated by
// ',' (or ';'): part number, BrickLink colour id, quantity; blank lines ignored, lines ending
// in LF or CR LF, fields may be quoted with '"'. Throws Error naming `fileName`, the line and
// the fault of the first line that breaks a rule: a field count other than three, an empty or
// unusable part number, a colour id or quantity that is no whole number in range.
std::vector<InventoryLot> ParseInventoryCsv(std::string_view text, const std::string& fileName);

// What is wrong with `lot` as read from a file, or "": the part number is empty or holds
// anything but letters, digits, '.', '_' and '-'; the colour id is negative; the quantity lies
// outside 1..kMaxLotQuantity; the item type is not one to four capital letters.
std::string LotProblem(const InventoryLot& lot);

// The sentence that opens every refusal of the inventory file `fileName`, with its line.
std::string InventoryWhere(const std::string& fileName, std::int64_t line);

}  // namespace tilemond
