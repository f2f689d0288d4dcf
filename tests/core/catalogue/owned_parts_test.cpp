// Owned parts: the CSV inventory, matching lots to a catalogue, and the warning for lots that
// match nothing.

#include "core/catalogue/owned_parts.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

using test::Classic;

// Gives the message of the Error, or "accepted" when the text parses. That word contains none of
// the expected messages, so a file that is wrongly accepted fails the check and shows why.
std::string Refusal(const std::string& text) {
  try {
    ParseInventoryCsv(text, "own.csv");
  } catch (const Error& error) {
    return error.what();
  }
  return "accepted";
}

TEST(InventoryCsv, ReadsLotsUnderTheHeaderWithQuotesBlankLinesAndCrLf) {
  const std::string text =
      "\xEF\xBB\xBFPart,Color,Quantity\r\n3005,1,12\r\n\r\n\"3001\", 42 ,\"7\"\n3069b,86,1";
  const std::vector<InventoryLot> lots = ParseInventoryCsv(text, "own.csv");
  ASSERT_EQ(lots.size(), 3u);
  EXPECT_EQ(lots[0], (InventoryLot{"P", "3005", 1, 12, 2}));
  EXPECT_EQ(lots[1], (InventoryLot{"P", "3001", 42, 7, 4}));
  EXPECT_EQ(lots[2], (InventoryLot{"P", "3069b", 86, 1, 5}));
  // The header may also be written in lower case with "qty", and a file with nothing but a header
  // is valid and gives no lots.
  EXPECT_TRUE(ParseInventoryCsv("part,color,qty\n", "own.csv").empty());
}

// Each row a valid file with one thing broken; every refusal names the file, the line and the
// fault.
TEST(InventoryCsv, RefusesAMalformedFileNamingFileLineAndFault) {
  using namespace std::string_view_literals;
  // The text is a string_view because one row contains a zero byte, at which a plain C string
  // would end. A quantity of 0 is read as a number and then found out of range, while 1000000001
  // is already refused as a number, hence the two wordings.
  const struct {
    std::string_view text;
    const char* message;
  } cases[] = {
      {""sv, "The inventory file \"own.csv\" is empty."},
      {"3005,1,12\n"sv, "\"own.csv\", line 1: it holds a lot, not the header line"},
      {"part,color,qty\n3005,1\n"sv, "line 2: the line has 2 fields, not the 3 of"},
      {"part,color,qty\n3005,1,2,3\n"sv, "line 2: the line has 4 fields"},
      {"part,color,qty\n3005,1,2\n3005,x,2\n"sv, "line 3: the BrickLink colour id 'x' is no whole"},
      {"part,color,qty\n3005,-1,2\n"sv, "line 2: the BrickLink colour id '-1' is no whole"},
      {"part,color,qty\n3005,1,0\n"sv, "line 2: the quantity 0 lies outside 1..1000000000"},
      {"part,color,qty\n3005,1,1000000001\n"sv, "line 2: the quantity '1000000001' is no whole"},
      {"part,color,qty\n3005,1,2.5\n"sv, "line 2: the quantity '2.5' is no whole"},
      {"part,color,qty\n,1,2\n"sv, "line 2: the part number is empty"},
      {"part,color,qty\n30<5,1,2\n"sv, "line 2: the part number '30<5' holds"},
      {"part,color,qty\n\"3005,1,2\n"sv, "line 2: a quoted field is not closed"},
      {"part,color,qty\n\"3005\"x,1,2\n"sv, "line 2: text follows a closing quote"},
      {"part,color,qty\n3005,1,2\0\n"sv, "line 2: the line holds a zero byte"},
  };
  for (const auto& row : cases) {
    const std::string text(row.text);
    SCOPED_TRACE(text);
    EXPECT_NE(Refusal(text).find(row.message), std::string::npos) << Refusal(text);
  }
}

TEST(OwnedParts, LotsMatchByPartAndBrickLinkColourAddUpAndTheRestAreNamed) {
  const std::vector<InventoryLot> lots = {
      {"P", "3005", 1, 12, 2},  // White Brick 1x1
      {"P", "3005", 1, 3, 3},   // the same lot again
      {"P", "3032", 42, 2, 4},  // Medium Blue Plate 4x6
      {"P", "3005", 99, 5, 5},  // no such colour
      {"P", "9999", 1, 5, 6},   // no such part
      {"S", "3005", 1, 1, 7},   // a set, not a part
      {"P", "3070b", 1, 4, 8},  // a tile the classic catalogue lacks
  };
  // The two lots of part 3005 in colour 1 add up to 12 + 3 = 15. Part 3032 in BrickLink colour 42
  // lands at colour index 12 and type index 7.
  const OwnedParts owned = MatchOwnedParts(Classic(), lots);
  EXPECT_EQ(owned.Quantities[0][0], 15);
  EXPECT_EQ(owned.Quantities[12][7], 2);
  EXPECT_EQ(owned.Quantities[0][7], 0);
  ASSERT_EQ(owned.Unmatched.size(), 4u);
  // The warning names the first three unmatched lots in file order and only counts the rest, here
  // the one of part 3070b.
  EXPECT_EQ(UnmatchedWarning(owned),
            "4 lots match no type and colour of the catalogue and are left out: part 3005 in "
            "colour 99, part 9999 in colour 1, item S 3005 in colour 1 and 1 more.");
  EXPECT_EQ(UnmatchedWarning(MatchOwnedParts(Classic(), {lots[4]})),
            "1 lot matches no type and colour of the catalogue and is left out: part 9999 in "
            "colour 1.");
  EXPECT_EQ(UnmatchedWarning(MatchOwnedParts(Classic(), {lots[0]})), "");
}

TEST(OwnedParts, StudsCountOnlyTheTypesTheMatrixAllowsAndNoDeniedPair) {
  Catalogue classic = Classic();
  classic.Denied = {{0, 3}};  // White Brick 2x2
  // The lots are 10 of Brick 1x1, 5 of Brick 2x2 and 2 of Brick 2x4, all in White.
  const OwnedParts owned = MatchOwnedParts(
      classic, {{"P", "3005", 1, 10, 1}, {"P", "3003", 1, 5, 2}, {"P", "3001", 1, 2, 3}});
  // A cell is addressed by colour and then type, a row by type alone. Both start as allowed, so at
  // first only the denied pair limits the count.
  IndexTable<bool> cells(true);
  IndexLine<bool> rows(true);
  EXPECT_EQ(OwnedStuds(classic, owned, cells, rows)[0], 10 + 2 * 8) << "the 2x2 is never laid";
  // This takes away the 2 * 8 = 16 studs of the 2x4 and leaves the ten 1x1.
  cells[0][6] = false;  // White Brick 2x4 unticked
  EXPECT_EQ(OwnedStuds(classic, owned, cells, rows)[0], 10);
  // The cell for White and Brick 1x1 is still true, so this shows that a type counts only if its
  // row and its cell both allow it.
  rows[0] = false;  // every Brick 1x1 unticked
  EXPECT_EQ(OwnedStuds(classic, owned, cells, rows)[0], 0);
}

}  // namespace
}  // namespace tilemond
