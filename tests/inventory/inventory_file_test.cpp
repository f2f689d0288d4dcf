// The inventory readers: BrickLink XML, the choice between XML and CSV, and the file checks.

#include "inventory/inventory_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/catalogue/catalogue.h"
#include "core/export/exports.h"
#include "core/export/owned_wanted.h"
#include "tests/support/classic_catalogue.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

// The braces pick the vector's range constructor, since string iterators don't convert to bytes.
// Characters above 0x7F keep their bit pattern, which the byte order mark in the XML below relies
// on.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<InventoryLot> Parse(const std::string& text) {
  return ParseInventory(Bytes(text), "own.xml");
}

// "accepted" holds none of the texts the tests look for, so a file that is wrongly read fails its
// row and says so in the output.
std::string Refusal(const std::string& text) {
  try {
    Parse(text);
  } catch (const Error& error) {
    return error.what();
  }
  return "accepted";
}

constexpr char kInventory[] =
    "<?xml version=\"1.0\"?>\n"
    "<INVENTORY>\n"
    "  <ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID><COLOR>1</COLOR>\n"
    "    <QTY>12</QTY><CONDITION>N</CONDITION></ITEM>\n"
    "  <ITEM>\n"
    "    <ITEMTYPE>P</ITEMTYPE><ITEMID>3032</ITEMID><COLOR>42</COLOR><MINQTY>3</MINQTY>\n"
    "  </ITEM>\n"
    "  <ITEM><ITEMTYPE>S</ITEMTYPE><ITEMID>31197-1</ITEMID><COLOR>0</COLOR><QTY>1</QTY></ITEM>\n"
    "</INVENTORY>\n";

TEST(InventoryXml, ReadsQtyOrMinQtyOfEveryItemWithItsLine) {
  const std::vector<InventoryLot> lots = Parse(kInventory);
  ASSERT_EQ(lots.size(), 3u);
  EXPECT_EQ(lots[0], (InventoryLot{"P", "3005", 1, 12, 3}));
  EXPECT_EQ(lots[1], (InventoryLot{"P", "3032", 42, 3, 5}));
  EXPECT_EQ(lots[2], (InventoryLot{"S", "31197-1", 0, 1, 8}));
  // QTY, the count in hand, wins over MINQTY.
  EXPECT_EQ(Parse("<INVENTORY><ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID><COLOR>1</COLOR>"
                  "<MINQTY>2</MINQTY><QTY>5</QTY></ITEM></INVENTORY>")[0]
                .Quantity,
            5);
  // An inventory without items is valid and gives no lots; blanks before the root element do no
  // harm.
  EXPECT_TRUE(Parse("  <INVENTORY/>").empty());
}

// Each row breaks one thing of a valid inventory; each refusal names the file, the line and the
// fault.
TEST(InventoryXml, RefusesAMalformedFileNamingFileLineAndFault) {
  // The three fields before the quantity, all valid, so that the rows using them can fail only by
  // what they add.
  const std::string item = "<ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID><COLOR>1</COLOR>";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"<INVENTORY>\n<ITEM>", "\"own.xml\", line 2: the XML does not parse"},
      {"<WANTED>\n</WANTED>", "line 1: the root element is <WANTED>, not <INVENTORY>"},
      {"<INVENTORY>\n<LOT/></INVENTORY>", "line 2: <LOT> stands where an <ITEM> belongs"},
      {"<INVENTORY>\n<ITEM><ITEMID>3005</ITEMID><COLOR>1</COLOR><QTY>1</QTY></ITEM></INVENTORY>",
       "line 2: the item has no <ITEMTYPE>"},
      {"<INVENTORY><ITEM><ITEMTYPE>P</ITEMTYPE><COLOR>1</COLOR><QTY>1</QTY></ITEM></INVENTORY>",
       "line 1: the item has no <ITEMID>"},
      {"<INVENTORY><ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID><QTY>1</QTY></ITEM>"
       "</INVENTORY>",
       "the item has no <COLOR>"},
      {"<INVENTORY>\n<ITEM>" + item + "<REMARKS>5</REMARKS></ITEM></INVENTORY>",
       "line 2: the item has neither <QTY> nor <MINQTY>"},
      {"<INVENTORY><ITEM>" + item + "\n<QTY>1</QTY><QTY>2</QTY></ITEM></INVENTORY>",
       "line 2: the item holds a second <QTY>"},
      {"<INVENTORY><ITEM>" + item + "<QTY>-1</QTY></ITEM></INVENTORY>",
       "<QTY> holds '-1', no whole number in 0..1000000000"},
      {"<INVENTORY><ITEM>" + item + "<QTY>0</QTY></ITEM></INVENTORY>",
       "the quantity 0 lies outside 1..1000000000"},
      {"<INVENTORY><ITEM>" + item + "<QTY>99999999999999999999</QTY></ITEM></INVENTORY>",
       "<QTY> holds '99999999999999999999', no whole number"},
      {"<INVENTORY><ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID><COLOR>x</COLOR><QTY>1</QTY>"
       "</ITEM></INVENTORY>",
       "<COLOR> holds 'x'"},
      {"<INVENTORY><ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>30 05</ITEMID><COLOR>1</COLOR><QTY>1</QTY>"
       "</ITEM></INVENTORY>",
       "the part number '30 05' holds"},
      {"<INVENTORY><ITEM><ITEMTYPE>p</ITEMTYPE><ITEMID>3005</ITEMID><COLOR>1</COLOR><QTY>1</QTY>"
       "</ITEM></INVENTORY>",
       "the item type 'p' is not one to four capital letters"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    const std::string refusal = Refusal(row.text);
    // rfind with position 0 tries only the start of the string, so this asks whether the refusal
    // begins with the file's name and a line. The next check accepts the row's text anywhere.
    EXPECT_EQ(refusal.rfind("The inventory file \"own.xml\", line ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(row.message), std::string::npos) << refusal;
  }
}

TEST(Inventory, XmlAndCsvOfOneInventoryGiveTheSameWantedList) {
  // The quantity column is headed "quantity" here and "qty" in the tests below; the CSV reader
  // takes both.
  const std::string csv = "part,color,quantity\n3005,1,12\n3032,42,3\n";
  // The XML starts with a UTF-8 byte order mark, which must not keep it from being recognised as
  // XML. It gives one quantity as QTY and the other as MINQTY, so both have to count as owned.
  const std::string xml =
      "\xEF\xBB\xBF<INVENTORY><ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID><COLOR>1</COLOR>"
      "<QTY>12</QTY></ITEM><ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3032</ITEMID><COLOR>42</COLOR>"
      "<MINQTY>3</MINQTY></ITEM></INVENTORY>";
  Catalogue catalogue = test::Classic();
  CountTexts counts;
  // The first index is the colour and the second the part. Of 20 parts 3005 in colour 1, 12 are
  // owned, so 8 are missing. All 3 of part 3032 are owned, so it leaves the list. The single 3005
  // in colour 11 isn't owned at all and is listed in full.
  counts[0][0] = "20";
  counts[12][7] = "3";
  counts[4][0] = "1";
  const OwnedParts fromCsv = MatchOwnedParts(catalogue, ParseInventory(Bytes(csv), "a.csv"));
  const OwnedParts fromXml = MatchOwnedParts(catalogue, ParseInventory(Bytes(xml), "a.xml"));
  const std::vector<std::string> wanted = MissingWantedListLines(catalogue, counts, fromCsv);
  // Comparing the two lists alone would pass if both were wrong in the same way, so one of them is
  // also held against the written-out lines.
  EXPECT_EQ(wanted, MissingWantedListLines(catalogue, counts, fromXml));
  EXPECT_EQ(wanted, (std::vector<std::string>{
                        "<INVENTORY>", "<ITEM>", "<ITEMTYPE>P</ITEMTYPE>", "<ITEMID>3005</ITEMID>",
                        "<COLOR>1</COLOR>", "<MINQTY>8</MINQTY>", "<REMARKS>8</REMARKS>",
                        "<NOTIFY>N</NOTIFY></ITEM>", "<ITEM>", "<ITEMTYPE>P</ITEMTYPE>",
                        "<ITEMID>3005</ITEMID>", "<COLOR>11</COLOR>", "<MINQTY>1</MINQTY>",
                        "<REMARKS>1</REMARKS>", "<NOTIFY>N</NOTIFY></ITEM>", "</INVENTORY>"}));
}

TEST(Inventory, AFileThatIsNoRegularFileOrTooLargeIsRefusedUnread) {
  test::TempDir folder;
  EXPECT_THROW(ReadInventoryFile(folder.file("missing.csv")), Error);
  try {
    // The device never ends, so the kind of file has to be checked before the contents are read; a
    // reader that went on to its end would hang the test.
    ReadInventoryFile("/dev/zero");
    FAIL() << "accepted";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "The inventory file \"/dev/zero\" is no regular file.");
  }
  // One byte over the limit, the smallest size that must be refused.
  test::WriteText(folder / "big.csv", std::string(kMaxInventoryFileBytes + 1, ' '));
  EXPECT_THROW(ReadInventoryFile(folder.file("big.csv")), Error);
  // A small file in the same folder is read, so the refusals above aren't owed to the folder. Its
  // heading line doesn't count as a lot.
  test::WriteText(folder / "own.csv", "part,color,qty\n3005,1,2\n");
  EXPECT_EQ(ReadInventoryFile(folder.file("own.csv")).size(), 1u);
}

TEST(Inventory, OwnedLotsAreTheFilesLotsWithoutTheirLines) {
  test::TempDir folder;
  test::WriteText(folder / "own.csv", "part,color,qty\n3005,1,2\n3001,5,1\n");
  std::vector<InventoryLot> expected = ReadInventoryFile(folder.file("own.csv"));
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_NE(expected[1].Line, 0);
  // Comparing lots takes in their lines, so these are cleared to match the 0 that ReadOwnedLots
  // leaves.
  for (InventoryLot& lot : expected) lot.Line = 0;
  EXPECT_EQ(ReadOwnedLots(folder.file("own.csv")), expected);
  EXPECT_THROW(ReadOwnedLots(folder.file("missing.csv")), Error);
}

}  // namespace
}  // namespace tilemond
