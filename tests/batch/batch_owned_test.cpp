// The batch tool with owned parts: the wanted list of only what is missing, the summary and the
// warning on the standard error, and the refusal of a malformed inventory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "batch_process.h"
#include "core/base/files.h"
#include "core/catalogue/owned_parts.h"
#include "core/colour/reduction.h"
#include "core/export/exports.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "imaging/picture_files.h"
#include "tests/support/owned_field.h"

namespace tilemond::test {
namespace {

// The counts the layout gives Field with every colour and type, as the core makes them.
CountTexts FieldCounts() {
  auto ws = std::make_unique<Workspace>();
  FillCatalogue(*ws);
  // Every colour is enabled and the default ticks are used, to match a tool run without options
  // for colours or types.
  for (PaletteColour& colour : ws->Palette) colour.Enabled = 1;
  ResultDrawing drawing;
  RunLayout(*ws, ReducePicture(*ws, OwnedField()), 10, MatrixTicks(), drawing);
  return CountTextsFromBrickCounts(*ws);
}

TEST(BatchOwned, WantedListIsNeedMinusOwnedForBothFormatsAndThePartsListStaysWhole) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", OwnedField());
  // The baseline needs --xml-quantity, because a wanted list made with --owned carries quantities
  // without being asked and is compared with this one below.
  ASSERT_EQ(RunBatchTool({"pic.bmp", "--csv", "all.csv", "--xml", "all.xml", "--xml-quantity"},
                         folder.path())
                .status,
            0);
  const CountTexts counts = FieldCounts();
  // Owned: all the red 1x1 and one of the black 2x2, and a part no catalogue type is.
  ASSERT_EQ(counts[3][0], "1");
  ASSERT_EQ(counts[4][3], "1");
  // The colour numbers are those of the inventory, not palette indices: red is 5 here and 3 in the
  // palette. Four red parts are owned where one is needed, so a surplus must not count towards
  // other lots.
  WriteText(folder / "own.csv", "part,color,qty\n3005,5,4\n3003,11,1\n9999,1,2\n");
  // The same three lots as in the CSV file. The black one gives its number in MINQTY and the
  // others in QTY, so both tags have to be read.
  WriteText(folder / "own.xml",
            "<INVENTORY>\n<ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID><COLOR>5</COLOR>"
            "<QTY>4</QTY></ITEM>\n<ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3003</ITEMID><COLOR>11"
            "</COLOR><MINQTY>1</MINQTY></ITEM>\n<ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>9999</ITEMID>"
            "<COLOR>1</COLOR><QTY>2</QTY></ITEM>\n</INVENTORY>\n");
  std::string wanted;
  for (const char* inventory : {"own.csv", "own.xml"}) {
    SCOPED_TRACE(inventory);
    const BatchOutcome outcome = RunBatchTool(
        {"pic.bmp", "--owned", inventory, "--csv", "o.csv", "--xml", "o.xml"}, folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Owned parts shorten only the wanted list; the parts list still names every brick of the
    // picture.
    EXPECT_EQ(ReadText(folder / "o.csv"), ReadText(folder / "all.csv"));
    // The wanted list with quantities, less the red and black lots.
    std::string expected = ReadText(folder / "all.xml");
    for (const char* lot : {"<ITEMID>3005</ITEMID>\r\n<COLOR>5</COLOR>",
                            "<ITEMID>3003</ITEMID>\r\n<COLOR>11</COLOR>"}) {
      // The match lies inside an item, so the search goes back to the opening tag and on to the
      // closing one, and the whole item is erased with its line ends. Without the check below, a
      // lot not found would send the search on from npos.
      const std::size_t at = expected.find(lot);
      ASSERT_NE(at, std::string::npos);
      const std::size_t begin = expected.rfind("<ITEM>\r\n", at);
      const std::string end = "</ITEM>\r\n";
      expected.erase(begin, expected.find(end, at) + end.size() - begin);
    }
    EXPECT_EQ(ReadText(folder / "o.xml"), expected);
    wanted = expected;
    // 7 bricks in 6 lots (four of white, the black 2x2, the red 1x1), of which the red and the
    // black are owned.
    EXPECT_EQ(outcome.err,
              "tilemond-batch: warning: 1 lot matches no type and colour of the catalogue and is "
              "left out: part 9999 in colour 1.\n"
              "tilemond-batch: owned 2 of 7 bricks (28 %); 5 to buy in 4 lots\n");
  }
  EXPECT_EQ(wanted.find("<COLOR>5</COLOR>"), std::string::npos);
}

TEST(BatchOwned, AMalformedInventoryExitsOneNamingFileAndLineAndWritesNothing) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", OwnedField());
  WriteText(folder / "bad.csv", "part,color,qty\n3005,1,12\n3005;1;12\n");
  WriteText(folder / "bad.xml", "<INVENTORY>\n<ITEM><ITEMID>3005</ITEMID></ITEM>\n</INVENTORY>\n");
  // Taken after the inputs are written, so that any output of the failing runs shows up as a
  // difference.
  const std::vector<std::string> before = folder.names();
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"pic.bmp", "--owned", "bad.csv", "--xml", "w.xml"},
       "tilemond-batch: The inventory file \"bad.csv\", line 3: the line has 1 fields"},
      {{"pic.bmp", "--owned", "bad.xml", "--xml", "w.xml"},
       "tilemond-batch: The inventory file \"bad.xml\", line 2: the item has no <ITEMTYPE>."},
      {{"pic.bmp", "--owned", "none.csv"}, "tilemond-batch: Cannot open \"none.csv\""},
  };
  for (const auto& c : cases) {
    const BatchOutcome outcome = RunBatchTool(c.args, folder.path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // rfind from position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the rest open.
    EXPECT_EQ(outcome.err.rfind(c.message, 0), 0u) << outcome.err;
  }
  EXPECT_EQ(folder.names(), before);
  // The inventory is malformed as well, yet the status is 2 and not 1: the clash of names is found
  // before the file is read, and so before it could be overwritten.
  const BatchOutcome same =
      RunBatchTool({"pic.bmp", "--owned", "bad.csv", "--xml", "bad.csv"}, folder.path());
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(same.err.rfind("tilemond-batch: --xml names the --owned inventory 'bad.csv' itself", 0),
            0u);
}

TEST(BatchOwned, LimitColoursOwnedReducesWithinTheStudsTheOwnedPartsCover) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", OwnedField());
  WriteText(folder / "own.csv", kOwnedFieldStock);
  const BatchOutcome outcome = RunBatchTool(
      {"pic.bmp", "--owned", "own.csv", "--limit-colours", "owned", "--reduced", "r.bmp"},
      folder.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Picture expected = OwnedFieldWithinStock();
  EXPECT_EQ(LoadPicture(folder.file("r.bmp")), expected);
  int black = 0;
  // Black is the colour value 0, and each comparison adds 0 or 1. The picture asks for four black
  // studs, but the stock covers three, so one stud takes another colour.
  for (const Colour c : expected.pixels()) black += c == 0;
  EXPECT_EQ(black, 3);

  // One red 1x1 denied: the red stud is gone and the 48 studs are not covered.
  const BatchOutcome denied = RunBatchTool({"pic.bmp", "--owned", "own.csv", "--limit-colours",
                                            "owned", "--deny", "3:0", "--reduced", "d.bmp"},
                                           folder.path());
  EXPECT_EQ(denied.status, 1);
  EXPECT_EQ(denied.err,
            "tilemond-batch: The owned parts cannot cover the picture: in the enabled colours they "
            "cover 47 studs, and the picture has 48.\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "d.bmp"));
  // Without an inventory the option is a usage error with status 2, unlike the stock that falls
  // short, which is a failed run with status 1.
  const BatchOutcome usage = RunBatchTool({"pic.bmp", "--limit-colours", "owned"}, folder.path());
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.rfind("tilemond-batch: --limit-colours owned needs the parts you own", 0),
            0u);
}

TEST(BatchOwned, AProjectKeepsTheOwnedPartsWithoutTheirFile) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", OwnedField());
  WriteText(folder / "own.csv", kOwnedFieldStock);
  const std::vector<std::string> outputs = {"--xml", "a.xml", "--reduced", "a.bmp"};
  std::vector<std::string> args = {"pic.bmp", "--owned",        "own.csv",   "--limit-colours",
                                   "owned",   "--save-project", "p.tilemond"};
  args.insert(args.end(), outputs.begin(), outputs.end());
  const BatchOutcome first = RunBatchTool(args, folder.path());
  ASSERT_EQ(first.status, 0) << first.err;
  // With the file gone, the second run can take the stock only from the project.
  std::filesystem::remove(folder / "own.csv");
  // Neither --owned nor --limit-colours is given, so equal files show that the project keeps the
  // limit as well as the parts. The outputs have new names so that the first ones remain for the
  // comparison.
  const BatchOutcome again = RunBatchTool(
      {"--project", "p.tilemond", "--xml", "b.xml", "--reduced", "b.bmp"}, folder.path());
  ASSERT_EQ(again.status, 0) << again.err;
  // The messages include the summary of owned parts, so equal text means the same stock was
  // counted.
  EXPECT_EQ(again.err, first.err);
  EXPECT_EQ(ReadText(folder / "b.xml"), ReadText(folder / "a.xml"));
  EXPECT_EQ(ReadText(folder / "b.bmp"), ReadText(folder / "a.bmp"));
  // The limits turned off for this run: black gets its four studs.
  const BatchOutcome unlimited = RunBatchTool(
      {"--project", "p.tilemond", "--limit-colours", "none", "--reduced", "c.bmp"}, folder.path());
  ASSERT_EQ(unlimited.status, 0) << unlimited.err;
  EXPECT_EQ(LoadPicture(folder.file("c.bmp")), ReducePicture(ClassicAllEnabled(), OwnedField()));
}

}  // namespace
}  // namespace tilemond::test
