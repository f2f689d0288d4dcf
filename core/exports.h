#pragma once

#include <array>
#include <string>
#include <vector>

#include "catalogue.h"
#include "workspace.h"

namespace tilemond {

// The texts of the count labels, [colour][type]: the count in decimal, or empty for none. The
// exports read these, not BrickCounts, so that they always describe what the matrix shows.
using CountTexts = std::array<std::array<std::string, kTableCapacity>, kTableCapacity>;

// The texts a layout run writes into the count labels: BrickCounts[t][c] in decimal, "" for 0.
CountTexts CountTextsFromBrickCounts(const Workspace& ws);

// Parts list lines "n;quantity;BrickLink colour;part number;colour name type name", one per
// non-empty label in colour-then-type order; n counts every cell, filled or not. Throws Error
// when a label holds no decimal integer.
std::vector<std::string> PartsListLines(const Catalogue& catalogue, const CountTexts& counts);

// BrickLink wanted list: "<INVENTORY>", six lines per non-empty label, "</INVENTORY>".
std::vector<std::string> WantedListLines(const Catalogue& catalogue, const CountTexts& counts);

// Reads a label text as a 32-bit decimal integer (optional sign, digits). Throws Error.
std::int32_t ParseCount(const std::string& text);

}  // namespace tilemond
