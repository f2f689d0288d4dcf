#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "colour.h"

namespace tilemond {

// Capacity of the type and colour tables; only the first BrickTypeCount / ColourCount slots are
// used, and every loop runs to those counts, never to the capacity.
inline constexpr int kTableCapacity = 20;

struct BrickType {
  std::string Name;
  std::int32_t Rows = 0;     // the number before the "x" of the name
  std::int32_t Columns = 0;  // the number after the "x"
  std::string PartNumber;    // LDraw part file and BrickLink item number
};

struct PaletteColour {
  Colour Value = 0;  // 0x00BBGGRR
  std::int32_t BrickLinkCode = 0;
  std::int32_t LDrawCode = 0;
  std::int32_t Enabled = 0;  // 1 where colour reduction may use the colour
  std::int32_t Blue = 0;
  std::int32_t Green = 0;
  std::int32_t Red = 0;
  std::string Name;
};

struct Catalogue {
  std::array<BrickType, kTableCapacity> BrickTypes{};
  std::array<PaletteColour, kTableCapacity> Palette{};
  std::int32_t BrickTypeCount = 0;
  std::int32_t ColourCount = 0;
};

// Writes the eight brick types and the thirteen colours, and derives each colour's bytes.
void FillCatalogue(Catalogue& catalogue);

}  // namespace tilemond
