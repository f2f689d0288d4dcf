/*
 * Checks the text form of a catalogue in both directions: CatalogueText prints it, ParseCatalogue
 * reads it, and a round trip must give an equal catalogue. Broken texts go through Refusal, which
 * turns the thrown Error into its message so that cause and line number can be compared.
 * ChooseCatalogue is tried with paths and with a built-in name. The built-in catalogues are then
 * checked for matching part names, unique colour codes and the same round trip.
 */
#include "core/catalogue/catalogue_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/error.h"
#include "tests/support/classic_catalogue.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

using test::TempDir;
using test::WriteText;

using test::Classic;

// The message of the Error that parsing `text` as "cat.txt" throws, or "" when none.
std::string Refusal(const std::string& text) {
  // Only Error is caught, so an exception of another type escapes to the calling test and fails it
  // instead of passing as a refusal.
  try {
    ParseCatalogue(text, "cat.txt");
  } catch (const Error& error) {
    return error.what();
  }
  return {};
}

TEST(CatalogueFile, ClassicPrintedAndReadBackIsTheClassicCatalogue) {
  const std::string text = CatalogueText(Classic());
  // The inner find gives the first line break and the outer one the second, so the substring is
  // the first two lines including their breaks.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "colour;White;#FFFFFF;1;15\ncolour;Blue;#0000FF;7;1\n");
  // The value of Orange is held as 0x0066FF, with red in the lowest byte. Printing that number
  // directly would give #0066FF, so the printer has to write the channels in the other order. The
  // line breaks around the pattern make it match a whole line only.
  EXPECT_NE(text.find("\ncolour;Orange;#FF6600;4;25\n"), std::string::npos) << "RGB, not BGR";
  EXPECT_NE(text.find("\ncolour;Gree;#00FF00;6;2\n"), std::string::npos);
  EXPECT_NE(text.find("\ntype;Brick 1x1;1;1;3005\n"), std::string::npos);
  EXPECT_EQ(ParseCatalogue(text, "classic.txt"), Classic());
}

TEST(CatalogueFile, RoundPartsAreMarkedAndReadBackRound) {
  const Catalogue art = BuiltInCatalogue("art");
  const std::string text = CatalogueText(art);
  EXPECT_NE(text.find("\ntype;Tile Round 1x1;1;1;98138;round\n"), std::string::npos) << text;
  EXPECT_EQ(ParseCatalogue(text, "art.txt"), art);
  // Square and round mixed: no catalogue of round parts.
  const Catalogue mixed = ParseCatalogue(
      "colour;A;#000000;1;1\ntype;T;1;1;98138;round\ntype;U;1;2;3004\n", "mixed.txt");
  EXPECT_TRUE(mixed.BrickTypes[0].Round);
  EXPECT_FALSE(mixed.BrickTypes[1].Round);
  // One square type is enough to make the answer false, even though the first type is round.
  EXPECT_FALSE(IsRoundCatalogue(mixed));
  // The sixth field of a type line is optional, but a word such as "square" in it is refused
  // rather than ignored.
  EXPECT_THROW(ParseCatalogue("colour;A;#000000;1;1\ntype;T;1;1;3005;square\n", "x.txt"), Error);
}

TEST(CatalogueFile, CommentsBlankLinesCrLfAndAByteOrderMarkAreReadAsTheirEntries) {
  // The byte order mark must be dropped before the first line is judged; otherwise that line would
  // not begin with # and would not count as a comment. The text also puts a type before the first
  // colour and leaves the last line without a break, and both are accepted.
  const Catalogue catalogue = ParseCatalogue(
      "\xEF\xBB\xBF# my palette\r\n"
      "\r\n"
      "type;Tile 1x1;1;1;3070b\r\n"
      "colour;Weiß;#f4f4f4;1;15",
      "x");
  ASSERT_EQ(catalogue.ColourCount, 1);
  ASSERT_EQ(catalogue.BrickTypeCount, 1);
  EXPECT_EQ(catalogue.Palette[0].Name, "Weiß") << "names are UTF-8 bytes as they stand";
  // The digits are lower case in the text, and as all three channels are equal the number is the
  // same in either channel order.
  EXPECT_EQ(catalogue.Palette[0].Value, 0xF4F4F4);
  EXPECT_EQ(catalogue.Palette[0].Red, 0xF4);
  EXPECT_EQ(catalogue.BrickTypes[0].PartNumber, "3070b");
}

TEST(CatalogueFile, EveryBrokenRuleIsRefusedWithFileLineAndCause) {
  const std::string good = "colour;White;#FFFFFF;1;15\ntype;Brick 1x1;1;1;3005\n";
  struct Case {
    std::string text;
    std::string message;
  };
  // Several rows sit just past a limit: 2147483648 is one above the largest 32-bit int, and 1000
  // columns is one above 999. A size of 0 passes the number check of 0..999 and is caught by the
  // separate check for 1..999. The bytes C2 85 are valid UTF-8 for a control character, while E9
  // followed by "d" is no valid sequence; that literal is split because the escape would otherwise
  // take the "d" as another hex digit.
  const Case cases[] = {
      {"", "The catalogue file \"cat.txt\": it lists no colour."},
      {"type;Brick 1x1;1;1;3005\n", "The catalogue file \"cat.txt\": it lists no colour."},
      {"colour;White;#FFFFFF;1;15\n# no type\n",
       "The catalogue file \"cat.txt\": it lists no type."},
      {good + "brick;Brick 1x2;1;2;3004\n", "line 3: 'brick' is neither colour, type nor deny."},
      {good + "Colour;Red;#FF0000;5;4\n", "line 3: 'Colour' is neither colour, type nor deny."},
      {good + " colour;Red;#FF0000;5;4\n", "line 3: ' colour' is neither colour, type nor deny."},
      {good + "colour;Red;#FF0000;5\n", "line 3: the line has 4 fields, not the 5 of colour;"},
      {good + "colour;Red;#FF0000;5;4;x\n", "line 3: the line has 6 fields, not the 5 of colour;"},
      {good + "type;Brick 1x2;1;2\n", "line 3: the line has 4 fields, not the 5 of type;"},
      {good + "colour;;#FF0000;5;4\n", "line 3: the name is empty."},
      {good + "colour;Re\td;#FF0000;5;4\n", "line 3: the name holds a control character"},
      {good + "colour;Re\xC2\x85;#FF0000;5;4\n", "line 3: the name holds a control character"},
      {good + "colour;R\xE9"
              "d;#FF0000;5;4\n",
       "line 3: the name holds a control character or is no valid UTF-8"},
      {good + "colour;Red;FF0000;5;4\n",
       "line 3: the colour value 'FF0000' is not of the form #RRGGBB."},
      {good + "colour;Red;#FF000;5;4\n", "line 3: the colour value '#FF000' is not of the form"},
      {good + "colour;Red;#FF00G0;5;4\n", "line 3: the colour value '#FF00G0' is not of the form"},
      {good + "colour;Red;#FF0000;-5;4\n",
       "line 3: the BrickLink colour id '-5' is no whole number in 0..2147483647."},
      {good + "colour;Red;#FF0000;5;2147483648\n",
       "line 3: the LDraw colour code '2147483648' is no whole number"},
      {good + "colour;Red;#FF0000; 5;4\n",
       "line 3: the BrickLink colour id ' 5' is no whole number"},
      {good + "type;Brick 1x0;1;0;3004\n", "line 3: the size 0 is outside 1..999."},
      {good + "type;Brick 1x1000;1;1000;3004\n",
       "line 3: the number of columns '1000' is no whole number in 0..999."},
      {good + "type;Brick 1xA;1;A;3004\n", "line 3: the number of columns 'A' is no whole number"},
      {"colour;White;#FFFFFF;1;15\ntype;Brick 2x2;2;2;3003\ntype;Brick 1x3;1;3;3622\n",
       "line 3: 'Brick 1x3' covers 3 studs, fewer than the 4 of the type before it; types are "
       "listed by non-decreasing area."},
      {good + "type;Brick 1x2;1;2;\n", "line 3: the part number is empty."},
      {good + "type;Brick 1x2;1;2;30/04\n", "line 3: the part number '30/04' holds a character"},
      {good + "type;Brick 1x2;1;2;3004<\n", "line 3: the part number '3004<' holds a character"},
      {good + "type;Brick 1x2;1;2;3004 \n", "line 3: the part number '3004 ' holds a character"},
      {good + "deny;White\n", "line 3: the line has 2 fields, not the 3 of deny;COLOUR;TYPE."},
      {good + "deny;White;0;0\n", "line 3: the line has 4 fields, not the 3 of deny;COLOUR;TYPE."},
      {"deny;Red;0\n" + good,
       "line 1: 'Red' is no colour index 0..0 and no colour name of the file."},
      {good + "deny;white;0\n", "line 3: 'white' is no colour index 0..0 and no colour name"},
      {good + "deny;1;0\n", "line 3: the colour index '1' is no whole number in 0..0."},
      {good + "deny;0;Brick 1x2\n",
       "line 3: 'Brick 1x2' is no type index 0..0 and no type name of the file."},
      {good + "deny;0;\n", "line 3: '' is no type index 0..0 and no type name of the file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = Refusal(c.text);
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the file name. An accepted text gives "" and fails here as well.
    EXPECT_EQ(message.rfind("The catalogue file \"cat.txt\"", 0), 0u) << message;
    // The expected message is looked for as a part of the whole, so a row may give just the line
    // number and the start of the cause.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(CatalogueFile, DenyLinesNameColoursAndTypesByNameOrIndexAnywhereInTheFile) {
  // Names in deny lines can be resolved only once all entries are known, as the first line names a
  // colour and a type that follow later.
  const Catalogue catalogue = ParseCatalogue(
      "deny;Red;Plate 1x2\n"  // before the entries it names
      "colour;White;#FFFFFF;1;15\n"
      "colour;Red;#FF0000;5;4\n"
      "type;Plate 1x1;1;1;3024\n"
      "deny;0;1\n"
      "type;Plate 1x2;1;2;3023\n"
      "deny;1;Plate 1x2\n",  // the first line's pair again
      "cat.txt");
  // The lines give (1,1), (0,1) and (1,1) again, each as colour index and type index. The result
  // is sorted and holds the repeated pair once.
  EXPECT_EQ(catalogue.Denied, (std::vector<DeniedPair>{{0, 1}, {1, 1}}));
  EXPECT_TRUE(IsDenied(catalogue, 0, 1));
  EXPECT_TRUE(IsDenied(catalogue, 1, 1));
  EXPECT_FALSE(IsDenied(catalogue, 0, 0));
  EXPECT_FALSE(IsDenied(catalogue, 1, 0));
  // Pairs given as indices are printed by name here, because each name belongs to one entry and
  // does not look like an index.
  EXPECT_EQ(CatalogueText(catalogue).substr(CatalogueText(catalogue).find("deny")),
            "deny;White;Plate 1x2\ndeny;Red;Plate 1x2\n");
}

TEST(CatalogueFile, DeniedPairsPrintedAndReadBackAreTheSamePairs) {
  // Names that would read back as another entry or as an index are printed as indices.
  const Catalogue catalogue = ParseCatalogue(
      "colour;12;#000001;1;1\n"
      "colour;Red;#FF0000;5;4\n"
      "colour;Red;#EE0000;6;5\n"
      "colour;Grün;#00FF00;7;6\n"
      "type;0;1;1;3024\n"
      "type;Tile 1x1;1;1;3070b\n"
      "type;Tile 1x1;1;1;3070\n"
      "deny;0;2\ndeny;2;0\ndeny;1;1\ndeny;3;2\ndeny;3;1\n",
      "cat.txt");
  const std::string text = CatalogueText(catalogue);
  // Colour "12" and type "0" would be read as numbers, so their indices are printed instead. The
  // second "Red" (2) and the second "Tile 1x1" (2) are also printed as indices, since the name
  // would lead back to the first entry. Thus the pair (1,1) becomes "deny;Red;Tile 1x1", while
  // (3,2) becomes "deny;Grün;2".
  EXPECT_EQ(text.substr(text.find("deny")),
            "deny;0;2\ndeny;Red;Tile 1x1\ndeny;2;0\ndeny;Grün;Tile 1x1\ndeny;Grün;2\n");
  EXPECT_EQ(ParseCatalogue(text, "printed.txt"), catalogue);
  // A second printing must give the same text, so the choice between name and index does not
  // change from one save to the next.
  EXPECT_EQ(CatalogueText(ParseCatalogue(text, "printed.txt")), text);
}

TEST(CatalogueFile, LimitsOfCountsAndSizeAreRefused) {
  std::string colours;
  // The loop includes its bound and so writes one colour too many: 256 lines for a limit of 255.
  // The refusal names the first line beyond the limit.
  for (int c = 0; c <= kMaxColours; ++c) colours += "colour;C;#000000;0;0\n";
  EXPECT_NE(Refusal(colours + "type;T;1;1;1\n").find("line 256: more than 255 colours."),
            std::string::npos);
  std::string types = "colour;C;#000000;0;0\n";
  for (int t = 0; t <= kMaxTypes; ++t) types += "type;T;1;1;1\n";
  EXPECT_NE(Refusal(types).find("line 66: more than 64 types."), std::string::npos);
  // The text is one long comment, which at a permitted size would be refused for listing no
  // colour. The wording searched for shows that the size was the cause.
  EXPECT_NE(Refusal(std::string(kMaxCatalogueFileBytes + 1, '#')).find("is larger than"),
            std::string::npos);
}

TEST(CatalogueFile, FilesAreReadAndAFolderOrMissingFileIsRefusedByName) {
  TempDir folder;
  WriteText(folder / "mine.txt", "colour;Red;#B40000;5;4\ntype;Plate 1x1;1;1;3024\n");
  const Catalogue mine = ChooseCatalogue(folder.file("mine.txt"));
  // MakeColour takes red first, so this also checks that #B40000 is read as red and not as blue.
  EXPECT_EQ(mine.Palette[0].Value, MakeColour(0xB4, 0, 0));
  EXPECT_THROW(ChooseCatalogue(folder.file("missing.txt")), Error);
  EXPECT_THROW(ChooseCatalogue(folder.path().string()), Error);
  EXPECT_THROW(ChooseCatalogue("/dev/zero"), Error) << "a device is never read without end";
  EXPECT_EQ(ChooseCatalogue("classic"), Classic());
}

TEST(BuiltInCatalogues, HoldTodaysColoursAndOneKindOfPartEach) {
  EXPECT_EQ(BuiltInCatalogue("classic"), Classic());
  EXPECT_THROW(BuiltInCatalogue("lego"), Error);
  const struct {
    const char* name;
    const char* kind;
    const char* oneByOne;
  } kinds[] = {
      {"bricks", "Brick ", "3005"}, {"plates", "Plate ", "3024"}, {"tiles", "Tile ", "3070b"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const Catalogue catalogue = BuiltInCatalogue(kind.name);
    EXPECT_GE(catalogue.ColourCount, 35);
    EXPECT_EQ(catalogue.BrickTypes[0].PartNumber, kind.oneByOne);
    // A set drops duplicates, so a set as large as the palette proves that no two colours share
    // that code or value.
    std::set<int> brickLink, ldraw;
    std::set<Colour> values;
    for (const PaletteColour& colour : catalogue.Palette) {
      brickLink.insert(colour.BrickLinkCode);
      ldraw.insert(colour.LDrawCode);
      values.insert(colour.Value);
    }
    EXPECT_EQ(brickLink.size(), catalogue.Palette.size());
    EXPECT_EQ(ldraw.size(), catalogue.Palette.size());
    EXPECT_EQ(values.size(), catalogue.Palette.size());
    // The classic catalogue uses 8, 9 and 10 for Brown, Light Grey and Dark Grey; the three
    // catalogues tested here must carry the successor ids instead.
    for (const int retired : {8, 9, 10}) EXPECT_EQ(brickLink.count(retired), 0u) << retired;
    for (const int successor : {88, 86, 85}) EXPECT_EQ(brickLink.count(successor), 1u);
    for (const BrickType& type : catalogue.BrickTypes) {
      EXPECT_EQ(type.Name.rfind(kind.kind, 0), 0u) << type.Name << ": one kind, one height";
      // The name is rebuilt from the size, so 2 rows and 4 columns in the bricks catalogue must be
      // called "Brick 2x4". This catches a name whose numbers disagree with the size or stand in
      // the wrong order.
      EXPECT_EQ(type.Name,
                kind.kind + std::to_string(type.Rows) + "x" + std::to_string(type.Columns));
    }
    EXPECT_EQ(ParseCatalogue(CatalogueText(catalogue), "x"), catalogue);
  }
  // Spot checks against the LDraw colour table: Light Bluish Gray, Reddish Brown.
  const Catalogue tiles = BuiltInCatalogue("tiles");
  // An id that is not in the palette gives a default colour, so the checks below compare against
  // default values instead of reading past the end.
  const auto byBrickLink = [&tiles](int id) {
    for (const PaletteColour& colour : tiles.Palette) {
      if (colour.BrickLinkCode == id) return colour;
    }
    return PaletteColour();
  };
  EXPECT_EQ(byBrickLink(86).Value, 0x969696);
  EXPECT_EQ(byBrickLink(86).LDrawCode, 71);
  EXPECT_EQ(byBrickLink(88).Value, MakeColour(0x5F, 0x31, 0x09));
  EXPECT_EQ(byBrickLink(88).LDrawCode, 70);
}

}  // namespace
}  // namespace tilemond
