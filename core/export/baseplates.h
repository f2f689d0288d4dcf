#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/export/exports.h"

namespace tilemond {

// The plates that carry a mosaic of round tiles (or any flat mosaic): ceil(W / N) x ceil(H / N)
// of them, N studs a side, in the backing colour. The parts:
//   16: Plate 16x16 (91405), the plate the LEGO Art sets are built on, made in Black;
//   32: Baseplate 32x32 (3811) and 48: Baseplate 48x48 (4186), the large thin baseplates, made
//       in fewer colours (not in Black; see MadeInColour).
struct Baseplate {
  std::int32_t Side = 0;
  std::string PartNumber;
  std::string Name;
};

// The sides there are a baseplate of.
inline constexpr std::int32_t kBaseplateSides[] = {16, 32, 48};

// The baseplate of `side` studs. Throws Error for a side that is none of kBaseplateSides.
Baseplate BaseplateOfSide(std::int32_t side);

// The baseplates of `side` that carry a mosaic of `width` x `height` studs.
std::int64_t BaseplateCount(std::int32_t side, std::int32_t width, std::int32_t height);

// A lot of baseplates: `count` of `plate` in catalogue colour `colour`.
struct BaseplateLot {
  Baseplate plate;
  std::int32_t colour = 0;
  std::int64_t count = 0;
};

// The parts list with the lot of baseplates after every cell's line: its running number follows
// the last cell's (ColourCount x BrickTypeCount + 1), its description is the colour's name and
// the plate's. No line for a lot of none.
void AppendBaseplateLine(std::vector<std::string>& partsList, const Catalogue& catalogue,
                         const BaseplateLot& lot);

// The wanted list with an item of the baseplates missing (the lot's count less `owned`) before
// its last line, in the form of the other items (with MINQTY where `quantity` says so or where
// owned parts are counted, `withOwned`). No item when none is missing.
void AppendBaseplateItem(std::vector<std::string>& wantedList, const Catalogue& catalogue,
                         const BaseplateLot& lot, WantedQuantity quantity, bool withOwned,
                         std::int64_t owned);

}  // namespace tilemond
