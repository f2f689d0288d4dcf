#include "core/catalogue/made.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

struct TableRow {
  std::string part;
  int colour = 0;
  bool made = false;
};

// The rows of a made.tsv, read here on their own so that the compiled table is checked against
// the text it was made from.
std::vector<TableRow> ReadTable(const std::string& path) {
  std::istringstream text(test::ReadText(path));
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "part\tpart_name\tbricklink_colour\tcolour_name\tmade\tseen_in");
  std::vector<TableRow> rows;
  while (std::getline(text, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    EXPECT_GE(fields.size(), 5u) << line;
    if (fields.size() < 5) continue;
    rows.push_back({fields[0], std::stoi(fields[2]), fields[4] == "1"});
  }
  return rows;
}

TEST(MadeTable, CompiledTableAnswersEveryRowOfTheCommittedFile) {
  const std::vector<TableRow> rows = ReadTable(TILEMOND_MADE_TSV);
  ASSERT_GT(rows.size(), 1600u);
  std::size_t notMade = 0;
  for (const TableRow& row : rows) {
    SCOPED_TRACE(row.part + " in " + std::to_string(row.colour));
    EXPECT_EQ(MadeInColour(row.part, row.colour), row.made);
    EXPECT_EQ(IsMade(row.part, row.colour), row.made);
    notMade += row.made ? 0 : 1;
  }
  EXPECT_GT(notMade, 100u) << "a table of parts made in every colour would deny nothing";
  // Known from the sources: no 1x1 tile in Olive Green or Dark Brown, a 2x6 tile in Black.
  EXPECT_EQ(MadeInColour("3070b", 155), false);
  EXPECT_EQ(MadeInColour("3070b", 120), false);
  EXPECT_EQ(MadeInColour("69729", 11), true);
  EXPECT_EQ(MadeInColour("98138", 1), true);
  EXPECT_EQ(MadeInColour("3811", 86), true);
  // Pairs the table does not list are not known as made.
  EXPECT_EQ(MadeInColour("3005", 24), std::nullopt) << "Purple is no colour of today";
  EXPECT_EQ(MadeInColour("3070", 1), std::nullopt) << "a part the table does not list";
  EXPECT_EQ(MadeInColour("", 1), std::nullopt);
  EXPECT_FALSE(IsMade("3005", 24));
}

TEST(MadeTable, CommittedFileIsTheSharedColourData) {
  if (!std::filesystem::exists(TILEMOND_SHARED_MADE_TSV)) {
    GTEST_SKIP() << "no shared colour data beside the repository";
  }
  EXPECT_EQ(test::ReadText(TILEMOND_SHARED_MADE_TSV), test::ReadText(TILEMOND_MADE_TSV));
}

TEST(MadeTable, BuiltInCataloguesOfferOnlyWhatIsMade) {
  // Colours kept, pairs denied: from the table of the committed file.
  const struct {
    const char* name;
    int colours;
    std::size_t denied;
    std::set<int> leftOut;  // BrickLink ids of today's colours without the 1x1
  } kinds[] = {{"bricks", 40, 43, {}}, {"plates", 40, 35, {}}, {"tiles", 38, 55, {120, 155}}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const Catalogue catalogue = BuiltInCatalogue(kind.name);
    EXPECT_EQ(catalogue.ColourCount, kind.colours);
    EXPECT_EQ(catalogue.Denied.size(), kind.denied);
    std::size_t denied = 0;
    for (int c = 0; c < catalogue.ColourCount; ++c) {
      const PaletteColour& colour = catalogue.Palette[c];
      EXPECT_EQ(kind.leftOut.count(colour.BrickLinkCode), 0u) << colour.Name;
      EXPECT_EQ(MadeInColour(catalogue.BrickTypes[0].PartNumber, colour.BrickLinkCode), true)
          << colour.Name << ": every colour has its 1x1";
      for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
        const std::string& part = catalogue.BrickTypes[t].PartNumber;
        ASSERT_TRUE(MadeInColour(part, colour.BrickLinkCode).has_value())
            << part << " in " << colour.Name << ": every pair is known";
        EXPECT_EQ(IsDenied(catalogue, c, t), !IsMade(part, colour.BrickLinkCode))
            << part << " in " << colour.Name;
        denied += IsDenied(catalogue, c, t) ? 1 : 0;
      }
    }
    EXPECT_EQ(denied, catalogue.Denied.size()) << "every denied pair names a cell, once";
  }
  EXPECT_TRUE(BuiltInCatalogue("classic").Denied.empty());
}

TEST(MadeTable, MadeCatalogueDropsColoursWithoutTheFirstTypeAndDeniesTheRest) {
  const auto colour = [](const char* name, int brickLink) {
    PaletteColour made;
    made.Name = name;
    made.BrickLinkCode = brickLink;
    return made;
  };
  // Round tile: not in Sand Green (48); 2x6 tile: not in Magenta (71), made in White (1).
  const Catalogue catalogue = MadeCatalogue(
      {{"Round 1x1", 1, 1, "98138"}, {"Tile 2x6", 2, 6, "69729"}},
      {colour("White", 1), colour("Sand Green", 48), colour("Magenta", 71), colour("Old", 999)});
  ASSERT_EQ(catalogue.ColourCount, 2) << "Sand Green has no round tile, colour 999 none known";
  EXPECT_EQ(catalogue.Palette[0].Name, "White");
  EXPECT_EQ(catalogue.Palette[1].Name, "Magenta");
  EXPECT_EQ(catalogue.Denied, (std::vector<DeniedPair>{{1, 1}}));
}

}  // namespace
}  // namespace tilemond
