// The wanted list of only what is missing, and the summary of what is owned.

#include "core/export/owned_wanted.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/base/files.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

using test::Classic;

TEST(OwnedWanted, ListsNeedMinusOwnedWithMinQtyAndLeavesOutWhatIsCovered) {
  CountTexts counts;
  counts[0][0] = "12";  // White Brick 1x1: 5 owned, 7 to buy
  counts[4][7] = "3";   // Black Plate 4x6: 3 owned, none to buy
  counts[6][1] = "4";   // Gree Brick 1x2: 9 owned, more than needed
  counts[12][2] = "2";  // Medium Blue Brick 1x3: none owned
  OwnedParts owned;
  owned.Quantities[0][0] = 5;
  owned.Quantities[4][7] = 3;
  owned.Quantities[6][1] = 9;
  owned.Quantities[1][1] = 50;  // owned but not needed
  EXPECT_EQ(TextFileContent(MissingWantedListLines(Classic(), counts, owned)),
            "<INVENTORY>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3005</ITEMID>\r\n<COLOR>1</COLOR>\r\n"
            "<MINQTY>7</MINQTY>\r\n<REMARKS>7</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3622</ITEMID>\r\n<COLOR>42</COLOR>\r\n"
            "<MINQTY>2</MINQTY>\r\n<REMARKS>2</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "</INVENTORY>\r\n");
  const OwnedSummary summary = SummariseOwned(Classic(), counts, owned);
  EXPECT_EQ(summary, (OwnedSummary{21, 12, 9, 2}));
  EXPECT_EQ(OwnedSummaryText(summary), "owned 12 of 21 bricks (57 %); 9 to buy in 2 lots");
  // Nothing owned: the list holds the whole need, item for item.
  EXPECT_EQ(MissingWantedListLines(Classic(), counts, OwnedParts()).size(), 2u + 4 * 7);
}

TEST(OwnedWanted, SummaryGroupsThousandsRoundsTheShareDownAndSaysLotForOne) {
  EXPECT_EQ(OwnedSummaryText({1500, 1234, 266, 9}),
            "owned 1,234 of 1,500 bricks (82 %); 266 to buy in 9 lots");
  EXPECT_EQ(OwnedSummaryText({1000000, 999999, 1, 1}),
            "owned 999,999 of 1,000,000 bricks (99 %); 1 to buy in 1 lot");
  EXPECT_EQ(OwnedSummaryText({0, 0, 0, 0}), "owned 0 of 0 bricks (100 %); 0 to buy in 0 lots");
  EXPECT_EQ(OwnedSummaryText({120, 120, 0, 0}),
            "owned 120 of 120 bricks (100 %); 0 to buy in 0 lots");
}

TEST(OwnedWanted, ALabelWithoutANumberIsRefused) {
  CountTexts counts;
  counts[0][0] = "x";
  EXPECT_THROW(MissingWantedListLines(Classic(), counts, OwnedParts()), Error);
  EXPECT_THROW(SummariseOwned(Classic(), counts, OwnedParts()), Error);
}

}  // namespace
}  // namespace tilemond
