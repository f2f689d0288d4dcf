#pragma once

#include <string>
#include <vector>

#include "core/base/tables.h"
#include "core/catalogue/catalogue.h"

namespace tilemond {

// The texts of the count labels, [colour][type]: the count in decimal, or empty for none. The
// exports read these, not BrickCounts, so that they always describe what the matrix shows.
// A text not set is empty.
using CountTexts = IndexTable<std::string>;

// Parts list lines "n;quantity;BrickLink colour;part number;colour name type name", one per
// non-empty label in colour-then-type order; n counts every cell, filled or not. Throws Error
// when a label holds no decimal integer.
std::vector<std::string> PartsListLines(const Catalogue& catalogue, const CountTexts& counts);

// Whether the wanted list gives BrickLink each lot's quantity, or the count in REMARKS only.
enum class WantedQuantity { kRemarksOnly, kMinQty };

// BrickLink wanted list: "<INVENTORY>", six lines per non-empty label, "</INVENTORY>". With
// kMinQty each item gets "<MINQTY>n</MINQTY>" right after its "<COLOR>" line, n the count;
// every other line stays as it is. Throws Error then when a label holds no decimal integer.
std::vector<std::string> WantedListLines(const Catalogue& catalogue, const CountTexts& counts,
                                         WantedQuantity quantity = WantedQuantity::kRemarksOnly);

// Appends the lines of one wanted-list item, the part of type `t` in colour `c`: "<ITEM>",
// its type, part number and colour, "<MINQTY>minQty</MINQTY>" unless `minQty` is empty,
// "<REMARKS>remarks</REMARKS>" and the closing "<NOTIFY>N</NOTIFY></ITEM>".
void AppendWantedItem(std::vector<std::string>& lines, const Catalogue& catalogue, int c, int t,
                      const std::string& minQty, const std::string& remarks);

// Reads a label text as a 32-bit decimal integer (optional sign, digits). Throws Error.
std::int32_t ParseCount(const std::string& text);

}  // namespace tilemond
