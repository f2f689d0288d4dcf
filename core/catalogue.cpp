/*
 * Copies two constant tables into the fixed-size arrays of a Catalogue, sets the counts that bound
 * their used slots, then splits each colour value into its channels. A row's position becomes its
 * index, so reordering rows renumbers types or colours. Enabled is left as it was.
 */
#include "catalogue.h"

namespace tilemond {

namespace {

struct TypeRow {
  const char* name;
  int rows;
  int columns;
  const char* partNumber;
};

struct ColourRow {
  const char* name;
  // Blue is the highest byte: Orange, 0x0066FF, is red 255, green 102, blue 0.
  Colour value;
  int brickLink;
  int ldraw;
};

// Table order is visible everywhere: matrix rows, order of laying, order of the exported lines.
constexpr TypeRow kTypes[] = {
    {"Brick 1x1", 1, 1, "3005"}, {"Brick 1x2", 1, 2, "3004"}, {"Brick 1x3", 1, 3, "3622"},
    {"Brick 2x2", 2, 2, "3003"}, {"Brick 1x4", 1, 4, "3010"}, {"Brick 2x3", 2, 3, "3002"},
    {"Brick 2x4", 2, 4, "3001"}, {"Plate 4x6", 4, 6, "3032"},
};

// "Gree" is the catalogue's own spelling and reaches the parts list as it stands.
constexpr ColourRow kColours[] = {
    {"White", 0xFFFFFF, 1, 15},        {"Blue", 0xFF0000, 7, 1},
    {"Orange", 0x0066FF, 4, 25},       {"Red", 0x0000FF, 5, 4},
    {"Black", 0x000000, 11, 0},        {"Yellow", 0x00FFFF, 3, 14},
    {"Gree", 0x00FF00, 6, 2},          {"Brown", 0x336699, 8, 6},
    {"Purple", 0xCC0099, 24, 22},      {"Tan", 0x99CCFF, 2, 19},
    {"Light Grey", 0xCCCCCC, 9, 7},    {"Dark Grey", 0x888888, 10, 8},
    {"Medium Blue", 0xC89C61, 42, 73},
};

// Index 9 is the last with one digit, which makes this limit tighter than kTableCapacity.
static_assert(sizeof(kTypes) / sizeof(kTypes[0]) <= 10,
              "matrix control names hold the type index as one digit");

}  // namespace

void FillCatalogue(Catalogue& catalogue) {
  int t = 0;
  for (const TypeRow& row : kTypes) {
    catalogue.BrickTypes[t++] = BrickType{row.name, row.rows, row.columns, row.partNumber};
  }
  catalogue.BrickTypeCount = t;

  // The palette array has kTableCapacity slots, so kColours may hold at most 20 rows.
  int c = 0;
  for (const ColourRow& row : kColours) {
    PaletteColour& colour = catalogue.Palette[c++];
    colour.Value = row.value;
    colour.BrickLinkCode = row.brickLink;
    colour.LDrawCode = row.ldraw;
    colour.Name = row.name;
  }
  catalogue.ColourCount = c;

  // Derived from Value instead of tabled, so the channels cannot disagree with it.
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    PaletteColour& colour = catalogue.Palette[i];
    colour.Blue = BlueOf(colour.Value);
    colour.Green = GreenOf(colour.Value);
    colour.Red = RedOf(colour.Value);
  }
}

}  // namespace tilemond
