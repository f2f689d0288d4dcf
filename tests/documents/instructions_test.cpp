/*
 * Checks the model that BuildInstructions makes of a drawing, before anything is rendered. Some
 * tests run the real layout through LayMosaic and compare the model with the counts the run left
 * in the workspace. Others place a few bricks by hand, or none, so that the expected numbers can
 * be written out. Legend, parts and sections are tied together by index: a part names its colour
 * by its place in the legend, and the legend entry leads on to the palette.
 */
#include "documents/instructions.h"

#include <gtest/gtest.h>

#include <map>

#include "core/base/error.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_file.h"
#include "laid_mosaic.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

using test::LayMosaic;

TEST(InstructionsModel, CountsEqualTheLayoutRunsCounts) {
  const test::LaidMosaic mosaic = LayMosaic(45, 38);
  const Workspace& ws = *mosaic.ws;
  const InstructionsModel model = BuildInstructions(ws, mosaic.drawing, 16);

  ASSERT_EQ(model.brickCount, static_cast<std::int64_t>(mosaic.drawing.bricks().size()));
  std::int64_t legendTotal = 0;
  for (const LegendEntry& entry : model.legend) {
    SCOPED_TRACE(entry.name);
    // The index is -1 for a colour outside the catalogue, so it is checked before it is used on
    // the palette.
    ASSERT_GE(entry.paletteIndex, 0);
    std::int64_t laid = 0;
    for (int t = 0; t < ws.BrickTypeCount; ++t) laid += ws.BrickCounts[t][entry.paletteIndex];
    EXPECT_EQ(entry.count, laid);
    EXPECT_EQ(entry.name, ws.Palette[entry.paletteIndex].Name);
    EXPECT_EQ(entry.brickLinkId, std::to_string(ws.Palette[entry.paletteIndex].BrickLinkCode));
    legendTotal += entry.count;
  }
  EXPECT_EQ(legendTotal, model.brickCount);

  // Every colour and type the run laid has its part, with the run's count, and nothing else.
  std::map<std::pair<int, int>, std::int64_t> parts;
  for (const PartCount& part : model.parts) {
    // Adding up would hide two entries for one colour and type; the size check after the loops
    // catches them, since the map would then be shorter than the list.
    parts[{model.legend[part.legend].paletteIndex, part.type}] += part.count;
  }
  for (int c = 0; c < ws.ColourCount; ++c) {
    for (int t = 0; t < ws.BrickTypeCount; ++t) {
      // A pair without a part counts as 0, so a missing part and a surplus one both show up
      // against the run's counts.
      const auto found = parts.find({c, t});
      EXPECT_EQ(found == parts.end() ? 0 : found->second, ws.BrickCounts[t][c])
          << ws.Palette[c].Name << " " << ws.BrickTypes[t].Name;
    }
  }
  EXPECT_EQ(parts.size(), model.parts.size()) << "one part per colour and type";

  // Each brick is counted in exactly one section.
  std::map<std::pair<int, int>, std::int64_t> sectionTotals;
  for (const Section& section : model.sections) {
    for (const PartCount& part : section.parts)
      sectionTotals[{part.legend, part.type}] += part.count;
  }
  for (const PartCount& part : model.parts) {
    // A part that no section lists is created here with 0 and fails the comparison. The extra
    // parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ((sectionTotals[{part.legend, part.type}]), part.count) << part.typeName;
  }
}

TEST(InstructionsModel, LegendFollowsTheCatalogueWithSymbolsInOrder) {
  const test::LaidMosaic mosaic = LayMosaic(30, 20);
  const InstructionsModel model = BuildInstructions(*mosaic.ws, mosaic.drawing, 16);
  // The picture holds White, Blue, Red, Black, Yellow, Brown and Medium Blue.
  const std::vector<int> expected = {0, 1, 3, 4, 5, 7, 12};
  ASSERT_EQ(model.legend.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(model.legend[i].paletteIndex, expected[i]);
    EXPECT_EQ(model.legend[i].symbol, std::string(1, static_cast<char>('A' + i)));
  }
}

TEST(InstructionsModel, SectionsCoverTheMosaicInReadingOrder) {
  struct Case {
    int width, height, side;
    int rows, columns, lastWidth, lastHeight;
  };
  // Rows and columns are the size divided by the side, rounded up: 40 x 20 by 16 gives 3 columns
  // and 2 rows, the last 40 - 32 = 8 wide and 20 - 16 = 4 high.
  const Case cases[] = {
      {40, 20, 16, 2, 3, 8, 4},    // smaller last row and column
      {32, 32, 16, 2, 2, 16, 16},  // exact multiple: no sliver
      {5, 3, 4, 1, 2, 1, 3},
      {70, 9, 64, 1, 2, 6, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.side);
    ResultDrawing drawing;
    drawing.reset(10, c.width, c.height);
    Catalogue catalogue = test::Classic();
    const InstructionsModel model = BuildInstructions(catalogue, drawing, c.side);
    EXPECT_EQ(model.sectionRows, c.rows);
    EXPECT_EQ(model.sectionColumns, c.columns);
    ASSERT_EQ(model.sections.size(), static_cast<std::size_t>(c.rows * c.columns));
    std::int64_t area = 0;
    for (std::size_t i = 0; i < model.sections.size(); ++i) {
      const Section& s = model.sections[i];
      EXPECT_EQ(s.row * c.columns + s.column, static_cast<int>(i));
      EXPECT_EQ(s.x0, s.column * c.side);
      EXPECT_EQ(s.y0, s.row * c.side);
      area += std::int64_t{s.width} * s.height;
    }
    EXPECT_EQ(area, std::int64_t{c.width} * c.height);
    EXPECT_EQ(model.sections.back().width, c.lastWidth);
    EXPECT_EQ(model.sections.back().height, c.lastHeight);
  }
}

TEST(InstructionsModel, ColoursAndSizesOutsideTheCatalogueAreNamedByValueAndSize) {
  Catalogue catalogue = test::Classic();
  ResultDrawing drawing;
  drawing.reset(10, 8, 8);
  drawing.addBrick({0, 0, 3, 5, MakeColour(0x12, 0x34, 0x56)});
  drawing.addBrick({3, 0, 2, 1, catalogue.Palette[4].Value});  // a Black Brick 1x2 across
  const InstructionsModel model = BuildInstructions(catalogue, drawing, 4);
  ASSERT_EQ(model.legend.size(), 2u);
  // The catalogue's colour comes first although its brick was added second; the colour from
  // outside follows it.
  EXPECT_EQ(model.legend[0].name, "Black");
  EXPECT_EQ(model.legend[1].name, "#123456");
  EXPECT_EQ(model.legend[1].brickLinkId, "");
  EXPECT_EQ(model.legend[1].paletteIndex, -1);
  ASSERT_EQ(model.parts.size(), 2u);
  // The brick lies 2 wide and 1 deep and still matches the 1x2 type, so a turned brick is
  // recognised.
  EXPECT_EQ(model.parts[0].typeName, "Brick 1x2");
  EXPECT_EQ(model.parts[0].partNumber, "3004");
  EXPECT_EQ(model.parts[1].typeName, "Brick 3x5");
  EXPECT_EQ(model.parts[1].partNumber, "");
  EXPECT_EQ(model.parts[1].type, -1);
}

TEST(InstructionsModel, PartsAreCalledWhatMostOfTheCataloguesTypesAre) {
  const auto withTypes = [](std::vector<std::string> names) {
    std::vector<BrickType> types;
    for (const std::string& name : names) types.push_back({name, 1, 1, "p"});
    std::vector<PaletteColour> colours(1);
    colours[0].Name = "White";
    return MakeCatalogue(std::move(types), std::move(colours));
  };
  // A known word must name more than half of the types: "Tile" wins with two of three, while one
  // of two is not enough. "Stein" is in both names of its case and still gives "parts", as it is
  // none of the known words.
  const std::pair<Catalogue, const char*> cases[] = {
      {BuiltInCatalogue("classic"), "bricks"},  // seven bricks and a plate
      {BuiltInCatalogue("bricks"), "bricks"},
      {BuiltInCatalogue("plates"), "plates"},
      {BuiltInCatalogue("tiles"), "tiles"},
      {withTypes({"Tile Round 1x1"}), "tiles"},
      {withTypes({"Plate 1x1", "Tile 1x1"}), "parts"},  // half is no majority
      {withTypes({"Plate 1x1", "Tile 1x1", "Tile 1x2"}), "tiles"},
      {withTypes({"Stein 1x1", "Stein 1x2"}), "parts"},
      {withTypes({"Plates 1x1", "Brick"}), "parts"},
  };
  for (const auto& [catalogue, kind] : cases) {
    SCOPED_TRACE(catalogue.BrickTypes[0].Name);
    EXPECT_EQ(PartKind(catalogue), kind);
  }
}

// A brick that reaches past its section's right or bottom edge is counted there once, whole,
// as running on; one that only touches the edge is not.
TEST(InstructionsModel, PartsRunningOnAreCountedWholeInTheSectionOfTheirTopLeftStud) {
  const Catalogue plates = BuiltInCatalogue("plates");
  const auto value = [&plates](int c) { return plates.Palette[c].Value; };
  ResultDrawing drawing;
  drawing.reset(10, 8, 8);
  drawing.addBrick({3, 0, 2, 1, value(0)});  // 1x2 across x = 3 | 4: runs on
  drawing.addBrick({0, 1, 4, 6, value(0)});  // 4x6 ending on the edge x = 3 and across y = 3 | 4
  drawing.addBrick({4, 1, 4, 2, value(1)});  // 2x4 inside section 2 up to its edge: stays
  drawing.addBrick({4, 4, 1, 1, value(1)});
  // A side of 4 on 8 x 8 studs puts sections 0 and 1 on top and 2 and 3 below. The 4x6 part ends
  // at y = 1 + 6 = 7, past the limit of 4, while its right end is exactly 4.
  const InstructionsModel model = BuildInstructions(plates, drawing, 4);
  EXPECT_EQ(model.kind, "plates");
  ASSERT_EQ(model.sections.size(), 4u);
  EXPECT_EQ(model.sections[0].brickCount, 2);
  EXPECT_EQ(model.sections[0].runningOn, 2);
  EXPECT_EQ(model.sections[1].brickCount, 1);
  EXPECT_EQ(model.sections[1].runningOn, 0);
  EXPECT_EQ(model.sections[3].brickCount, 1);
  EXPECT_EQ(model.sections[3].runningOn, 0);
  ASSERT_EQ(model.sections[0].parts.size(), 2u);
  EXPECT_EQ(model.sections[0].parts[0].typeName, "Plate 1x2");
  EXPECT_EQ(model.sections[0].parts[0].runningOn, 1);
  EXPECT_EQ(model.sections[0].parts[1].typeName, "Plate 4x6") << "its full size, not 4x3";
  EXPECT_EQ(model.sections[0].parts[1].count, 1);
  EXPECT_EQ(model.sections[0].parts[1].runningOn, 1);
  // Over the whole mosaic there is no section edge to cross, so runningOn stays 0 there.
  for (const PartCount& part : model.parts) EXPECT_EQ(part.runningOn, 0);
}

TEST(InstructionsModel, RefusesSectionSidesOutsideFourToSixtyFour) {
  Catalogue catalogue = test::Classic();
  ResultDrawing drawing;
  drawing.reset(10, 8, 8);
  // Both limits are allowed: 4 and 64 pass, 3 and 65 throw. The drawing is the same each time, so
  // the side alone decides.
  EXPECT_THROW(BuildInstructions(catalogue, drawing, 3), Error);
  EXPECT_THROW(BuildInstructions(catalogue, drawing, 65), Error);
  EXPECT_NO_THROW(BuildInstructions(catalogue, drawing, 4));
  EXPECT_NO_THROW(BuildInstructions(catalogue, drawing, 64));
}

TEST(LegendSymbol, RunsThroughTheAlphabetThenTwoLetters) {
  // No letter stands for zero, so this is not plain base 26: the 26 single letters cover 0 to 25,
  // the 26 x 26 = 676 pairs cover 26 to 701, and 702 starts the triples.
  const std::pair<int, const char*> cases[] = {{0, "A"},   {12, "M"},   {25, "Z"},
                                               {26, "AA"}, {27, "AB"},  {51, "AZ"},
                                               {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [n, symbol] : cases) EXPECT_EQ(LegendSymbol(n), symbol) << n;
}

}  // namespace
}  // namespace tilemond
