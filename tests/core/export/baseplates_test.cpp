// The baseplates that carry a mosaic, in the parts list and the wanted list.

#include "core/export/baseplates.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

// A started plate counts as a whole one on each side by itself: 96 / 16 is 6 and 72 / 16 is 4.5,
// so 5 rows; 999 / 48 is just over 20, so 21 each way.
TEST(Baseplates, CountIsCeilOfEachSideAndThePartsAreNamed) {
  EXPECT_EQ(BaseplateCount(16, 96, 72), 6 * 5);
  EXPECT_EQ(BaseplateCount(16, 16, 16), 1);
  EXPECT_EQ(BaseplateCount(32, 33, 1), 2);
  EXPECT_EQ(BaseplateCount(48, 999, 999), 21 * 21);
  EXPECT_EQ(BaseplateOfSide(16).PartNumber, "91405");
  EXPECT_EQ(BaseplateOfSide(32).PartNumber, "3811");
  EXPECT_EQ(BaseplateOfSide(48).Name, "Baseplate 48x48");
  EXPECT_THROW(BaseplateOfSide(24), Error);
}

TEST(Baseplates, ComeAfterTheCellsInBothListsAndOnlyWhatIsMissingIsWanted) {
  Catalogue cat = test::Classic();
  // Colour index 4 is Black, written as 11 in both lists, and 6 plates are needed. The running
  // number 105 follows the 13 x 8 = 104 cells of colour and part.
  const BaseplateLot lot{BaseplateOfSide(16), 4, 6};
  std::vector<std::string> parts{"1;5;1;3005;White Brick 1x1"};
  AppendBaseplateLine(parts, cat, lot);
  EXPECT_EQ(parts.back(), "105;6;11;91405;Black Plate 16x16");
  std::vector<std::string> wanted{"<INVENTORY>", "</INVENTORY>"};
  AppendBaseplateItem(wanted, cat, lot, WantedQuantity::kRemarksOnly, false, 0);
  EXPECT_EQ(wanted, (std::vector<std::string>{"<INVENTORY>", "<ITEM>", "<ITEMTYPE>P</ITEMTYPE>",
                                              "<ITEMID>91405</ITEMID>", "<COLOR>11</COLOR>",
                                              "<REMARKS>6</REMARKS>", "<NOTIFY>N</NOTIFY></ITEM>",
                                              "</INVENTORY>"}));
  std::vector<std::string> missing{"<INVENTORY>", "</INVENTORY>"};
  // With 4 of the 6 owned, MINQTY 2 is written although kRemarksOnly is asked for. The item goes
  // in before the closing tag.
  AppendBaseplateItem(missing, cat, lot, WantedQuantity::kRemarksOnly, true, 4);
  EXPECT_EQ(missing[5], "<MINQTY>2</MINQTY>");
  std::vector<std::string> none{"<INVENTORY>", "</INVENTORY>"};
  // Owning all 6 leaves the two list lines untouched.
  AppendBaseplateItem(none, cat, lot, WantedQuantity::kMinQty, true, 6);
  EXPECT_EQ(none.size(), 2u);
}

}  // namespace
}  // namespace tilemond
