/*
 * Pins down the table that FillCatalogue writes by comparing it slot by slot with literal rows.
 * Order is part of the check, because types and colours are addressed by index: colour 12 with
 * type 7 means Medium Blue and Plate 4x6.
 */
#include "core/catalogue/catalogue.h"

#include <gtest/gtest.h>

namespace tilemond {
namespace {

TEST(Catalogue, HoldsTheEightTypesAndThirteenColoursInTableOrder) {
  Catalogue cat;
  FillCatalogue(cat);
  // The counts are asserted first, as the loops below index the table up to them.
  ASSERT_EQ(cat.BrickTypeCount, 8);
  ASSERT_EQ(cat.ColourCount, 13);

  const char* typeNames[] = {"Brick 1x1", "Brick 1x2", "Brick 1x3", "Brick 2x2",
                             "Brick 1x4", "Brick 2x3", "Brick 2x4", "Plate 4x6"};
  const char* parts[] = {"3005", "3004", "3622", "3003", "3010", "3002", "3001", "3032"};
  // Rows times columns gives areas of 1, 2, 3, 4, 4, 6, 8 and 24, the non-decreasing order that a
  // catalogue file must also keep.
  const int rows[] = {1, 1, 1, 2, 1, 2, 2, 4};
  const int columns[] = {1, 2, 3, 2, 4, 3, 4, 6};
  for (int t = 0; t < 8; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(cat.BrickTypes[t].Name, typeNames[t]);
    EXPECT_EQ(cat.BrickTypes[t].PartNumber, parts[t]);
    EXPECT_EQ(cat.BrickTypes[t].Rows, rows[t]);
    EXPECT_EQ(cat.BrickTypes[t].Columns, columns[t]);
  }

  struct Row {
    const char* name;
    Colour value;
    int red, green, blue, brickLink, ldraw;
  };
  // The value holds blue in the high byte and red in the low one: Orange with 255, 102, 0 is
  // 0x0066FF.
  const Row colours[] = {
      {"White", 0xFFFFFF, 255, 255, 255, 1, 15},
      {"Blue", 0xFF0000, 0, 0, 255, 7, 1},
      {"Orange", 0x0066FF, 255, 102, 0, 4, 25},
      {"Red", 0x0000FF, 255, 0, 0, 5, 4},
      {"Black", 0x000000, 0, 0, 0, 11, 0},
      {"Yellow", 0x00FFFF, 255, 255, 0, 3, 14},
      {"Gree", 0x00FF00, 0, 255, 0, 6, 2},
      {"Brown", 0x336699, 153, 102, 51, 8, 6},
      {"Purple", 0xCC0099, 153, 0, 204, 24, 22},
      {"Tan", 0x99CCFF, 255, 204, 153, 2, 19},
      {"Light Grey", 0xCCCCCC, 204, 204, 204, 9, 7},
      {"Dark Grey", 0x888888, 136, 136, 136, 10, 8},
      {"Medium Blue", 0xC89C61, 97, 156, 200, 42, 73},
  };
  for (int c = 0; c < 13; ++c) {
    SCOPED_TRACE(c);
    const PaletteColour& p = cat.Palette[c];
    EXPECT_EQ(p.Name, colours[c].name);
    EXPECT_EQ(p.Value, colours[c].value);
    EXPECT_EQ(p.Red, colours[c].red);
    EXPECT_EQ(p.Green, colours[c].green);
    EXPECT_EQ(p.Blue, colours[c].blue);
    EXPECT_EQ(p.BrickLinkCode, colours[c].brickLink);
    EXPECT_EQ(p.LDrawCode, colours[c].ldraw);
    EXPECT_EQ(p.Enabled, 0) << "no colour is enabled before the first reduction";
    // The two markers share the number range of colours, so a palette colour equal to one of them
    // could not be told apart from it.
    EXPECT_NE(p.Value, kUsedMarker);
    EXPECT_NE(p.Value, kOutsideColour);
    for (int other = 0; other < c; ++other) EXPECT_NE(p.Value, cat.Palette[other].Value);
  }
  // No slot beyond the counts exists, so none can appear in any loop, list or file.
  EXPECT_EQ(cat.BrickTypes.size(), 8u);
  EXPECT_EQ(cat.Palette.size(), 13u);
}

}  // namespace
}  // namespace tilemond
