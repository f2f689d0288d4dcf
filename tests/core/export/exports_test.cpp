/*
 * Checks the text of the parts list and the wanted list made from a table of count labels, indexed
 * by colour and then by part. The labels are set by hand or come from brick counts, in one case
 * after a whole layout run. PartsListLines and WantedListLines turn them into lines, and
 * TextFileContent joins these with CRLF. The two lists treat a label differently: the parts list
 * needs an integer, while the wanted list copies the text unless MINQTY is asked for.
 */
#include "core/export/exports.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/layout/layout.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

Catalogue Filled() {
  Catalogue cat = test::Classic();
  return cat;
}

TEST(PartsList, RunningNumberCountsEveryCell) {
  CountTexts texts;
  texts[1][0] = "5";
  // Eight parts per colour, so colour 1, part 0 is number 1 * 8 + 0 + 1 = 9. Empty cells write no
  // line but still use up their number.
  EXPECT_EQ(PartsListLines(Filled(), texts), std::vector<std::string>{"9;5;7;3005;Blue Brick 1x1"});
}

TEST(Exports, EmptyLabelsGiveAnEmptyPartsListAndATwoLineWantedList) {
  EXPECT_EQ(TextFileContent(PartsListLines(Filled(), CountTexts())), "");
  EXPECT_EQ(TextFileContent(WantedListLines(Filled(), CountTexts())),
            "<INVENTORY>\r\n</INVENTORY>\r\n");
}

// A tiny mosaic: 7 x 5 with a Gree column at the right and a Medium Blue cell, all types allowed.
TEST(Exports, GoldenTextOfATinyMosaic) {
  Workspace ws;
  FillCatalogue(ws);
  Picture picture(7, 5, ws.Palette[0].Value);
  for (int y = 0; y < 5; ++y) picture.setPixel(6, y, ws.Palette[6].Value);
  picture.setPixel(0, 4, ws.Palette[12].Value);
  ResultDrawing drawing;
  // The bricks must cover all 35 cells: 24 under the plate, 4 under each of the two 1x4 and 3
  // singles. Of the 29 white cells the plate takes 24 and the 1x4 four, which leaves one.
  RunLayout(ws, picture, 10, MatrixTicks(), drawing);
  const CountTexts texts = CountTextsFromBrickCounts(ws);

  // Plate at (0, 0); 1x4 along row 4 and down the Gree column; three single cells left.
  EXPECT_EQ(TextFileContent(PartsListLines(ws, texts)),
            "1;1;1;3005;White Brick 1x1\r\n"
            "5;1;1;3010;White Brick 1x4\r\n"
            "8;1;1;3032;White Plate 4x6\r\n"
            "49;1;6;3005;Gree Brick 1x1\r\n"
            "53;1;6;3010;Gree Brick 1x4\r\n"
            "97;1;42;3005;Medium Blue Brick 1x1\r\n");
  EXPECT_EQ(TextFileContent(WantedListLines(ws, texts)),
            "<INVENTORY>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3005</ITEMID>\r\n<COLOR>1</COLOR>\r\n"
            "<REMARKS>1</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3010</ITEMID>\r\n<COLOR>1</COLOR>\r\n"
            "<REMARKS>1</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3032</ITEMID>\r\n<COLOR>1</COLOR>\r\n"
            "<REMARKS>1</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3005</ITEMID>\r\n<COLOR>6</COLOR>\r\n"
            "<REMARKS>1</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3010</ITEMID>\r\n<COLOR>6</COLOR>\r\n"
            "<REMARKS>1</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3005</ITEMID>\r\n<COLOR>42</COLOR>\r\n"
            "<REMARKS>1</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "</INVENTORY>\r\n");
}

TEST(Exports, CountTextsAreEmptyForZeroAndDecimalOtherwise) {
  Workspace ws;
  FillCatalogue(ws);
  // BrickCounts is indexed by part and then colour, the texts the other way round, so [1][3] must
  // turn up at [3][1]. The empty texts[1][3] below would catch a missing swap.
  ws.BrickCounts[1][3] = 1;
  ws.BrickCounts[7][12] = 1234;
  const CountTexts texts = CountTextsFromBrickCounts(ws);
  EXPECT_EQ(texts[3][1], "1");
  EXPECT_EQ(texts[12][7], "1234");
  EXPECT_EQ(texts[1][3], "");
}

TEST(PartsList, QuantityIsReadAsIntegerAndWrittenAgainWhileRemarksCopyTheLabel) {
  CountTexts texts;
  texts[0][0] = "+12";
  EXPECT_EQ(PartsListLines(Filled(), texts)[0], "1;12;1;3005;White Brick 1x1");
  EXPECT_EQ(WantedListLines(Filled(), texts)[5], "<REMARKS>+12</REMARKS>");
}

TEST(WantedList, MinQtyFollowsEachColourLineAndLeavesEveryOtherLine) {
  CountTexts texts;
  texts[0][0] = "+12";
  // Colour index 3 is written as 5 and part index 7 as 3032; the lists carry catalogue numbers,
  // not indices.
  texts[3][7] = "2";
  EXPECT_EQ(TextFileContent(WantedListLines(Filled(), texts, WantedQuantity::kMinQty)),
            "<INVENTORY>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3005</ITEMID>\r\n<COLOR>1</COLOR>\r\n"
            "<MINQTY>12</MINQTY>\r\n<REMARKS>+12</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "<ITEM>\r\n<ITEMTYPE>P</ITEMTYPE>\r\n<ITEMID>3032</ITEMID>\r\n<COLOR>5</COLOR>\r\n"
            "<MINQTY>2</MINQTY>\r\n<REMARKS>2</REMARKS>\r\n<NOTIFY>N</NOTIFY></ITEM>\r\n"
            "</INVENTORY>\r\n");
  // One bad label refuses the whole list, though the other two are good.
  texts[2][5] = "x";
  EXPECT_THROW(WantedListLines(Filled(), texts, WantedQuantity::kMinQty), Error)
      << "a quantity BrickLink would read must be a number";
  EXPECT_NO_THROW(WantedListLines(Filled(), texts)) << "without MINQTY the label is copied";
}

TEST(PartsList, RefusesALabelThatHoldsNoInteger) {
  // Text after the number, a value beyond 32 bits, a second sign and a sign alone are all refused.
  // An empty label is not among them, since it means no bricks and is skipped.
  for (const char* bad : {"x", "1 2", "12a", "99999999999", "+-1", "+"}) {
    SCOPED_TRACE(bad);
    CountTexts texts;
    texts[2][5] = bad;
    EXPECT_THROW(PartsListLines(Filled(), texts), Error);
  }
}

}  // namespace
}  // namespace tilemond
