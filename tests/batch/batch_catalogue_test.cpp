// The batch tool with a chosen catalogue: built-in names, catalogue files, printing one, and the
// wanted list with quantities.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "batch_process.h"
#include "core/base/files.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/reduction.h"
#include "core/export/exports.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "imaging/picture_files.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond::test {
namespace {

// Runs the batch tool with built-in and file catalogues and holds its output against the core's
// own functions or against a second run. A printed catalogue is saved, read back through
// --catalogue and must lead to the same files as the built-in it came from. Other tests follow the
// chosen catalogue into the option parsing, the help text and the wanted list, and check that a
// faulty catalogue stops the run before anything is written.
constexpr int kFailed = 1;

// Two blocks in colours of today's catalogues, Light Bluish Gray and Reddish Brown, and one
// pure red cell.
Picture TodaysPicture() {
  // Colours are held with red in the lowest byte, so 0x0000FF is pure red. Columns 0 to 4 are gray
  // and 5 to 8 brown; with the red corner that makes 29 gray, 24 brown and 1 red cell, the numbers
  // the part counts below rest on.
  Picture picture(9, 6, 0x969696);
  for (int y = 0; y < 6; ++y)
    for (int x = 5; x < 9; ++x) picture.setPixel(x, y, MakeColour(0x5F, 0x31, 0x09));
  picture.setPixel(0, 0, 0x0000FF);
  return picture;
}

using test::Classic;

TEST(BatchCatalogue, PrintCatalogueNeedsNoPictureAndPrintsTheChosenOne) {
  TempDir folder;
  for (const char* name : {"classic", "bricks", "plates", "tiles"}) {
    SCOPED_TRACE(name);
    const BatchOutcome outcome =
        RunBatchTool({"--print-catalogue", "--catalogue", name}, folder.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, CatalogueText(BuiltInCatalogue(name)));
    // Stdout is the catalogue and nothing else, so that it can be redirected into a file and read
    // back.
    EXPECT_EQ(outcome.err, "");
  }
  // Without --catalogue the classic one is printed, which the next test relies on.
  EXPECT_EQ(RunBatchTool({"--print-catalogue"}, folder.path()).out, CatalogueText(Classic()));
}

TEST(BatchCatalogue, ClassicPrintedAndReadBackWritesTodaysFilesByteForByte) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", TodaysPicture());
  WriteText(folder / "classic.txt", RunBatchTool({"--print-catalogue"}, folder.path()).out);
  const std::vector<std::string> outputs = {"--csv", "a.csv", "--xml", "a.xml", "--ldr", "a.ldr"};
  std::vector<std::string> viaFile = {"pic.bmp", "--catalogue", "classic.txt", "--result",
                                      "b.jpg",   "--csv",       "b.csv",       "--xml",
                                      "b.xml",   "--ldr",       "b.ldr"};
  // Names no catalogue, while the other run reads the printed file. Apart from that the two differ
  // only in the output names, a.* and b.*, so any difference in content comes from the catalogue.
  std::vector<std::string> byDefault = {"pic.bmp", "--result", "a.jpg"};
  byDefault.insert(byDefault.end(), outputs.begin(), outputs.end());
  ASSERT_EQ(RunBatchTool(byDefault, folder.path()).status, 0);
  const BatchOutcome outcome = RunBatchTool(viaFile, folder.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  for (const char* ext : {".csv", ".xml", ".ldr", ".jpg"}) {
    EXPECT_EQ(ReadText(folder / (std::string("a") + ext)),
              ReadText(folder / (std::string("b") + ext)))
        << ext;
  }
  // Shows that the picture is large enough for a 4x6 plate to be laid, so the comparison covers
  // more than single studs.
  EXPECT_NE(ReadText(folder / "a.ldr").find(" 3032.dat"), std::string::npos);
}

// The built-ins deny their parts that are not made; printed, the denials are deny lines, and a
// printed catalogue read back lays what the built-in lays.
TEST(BatchCatalogue, TodaysPrintedWithTheirDenyLinesAndReadBackWriteTheSameFiles) {
  TempDir folder;
  // Nougat, which has no 2x6 tile and no 4x6 plate, beside Light Bluish Gray.
  Picture picture(14, 12, 0x969696);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, MakeColour(0xBB, 0x80, 0x5A));
  SaveBmp(folder / "pic.bmp", picture);
  for (const char* name : {"plates", "tiles"}) {
    for (const char* layout : {"greedy", "fewest"}) {
      SCOPED_TRACE(std::string(name) + " " + layout);
      const std::string printed =
          RunBatchTool({"--print-catalogue", "--catalogue", name}, folder.path()).out;
      // The line breaks on both sides make this match one whole line of the printed catalogue.
      EXPECT_NE(printed.find(std::string("\ndeny;Nougat;") +
                             (name == std::string("tiles") ? "Tile 2x6\n" : "Plate 4x6\n")),
                std::string::npos);
      WriteText(folder / "printed.txt", printed);
      // Runs one catalogue with the current layout and writes its three lists under the given base
      // name. The files of the previous round are replaced, so both runs are needed in each round
      // before the comparison.
      const auto run = [&](const std::string& catalogue, const std::string& out) {
        const BatchOutcome outcome =
            RunBatchTool({"pic.bmp", "--catalogue", catalogue, "--layout", layout, "--csv",
                          out + ".csv", "--xml", out + ".xml", "--ldr", out + ".ldr"},
                         folder.path());
        EXPECT_EQ(outcome.status, 0) << outcome.err;
      };
      run(name, "a");
      run("printed.txt", "b");
      for (const char* ext : {".csv", ".xml", ".ldr"}) {
        EXPECT_EQ(ReadText(folder / (std::string("a") + ext)),
                  ReadText(folder / (std::string("b") + ext)))
            << ext;
      }
      const std::string wanted = ReadText(folder / "a.xml");
      // Looks for the denied part's number directly followed by colour 28, Nougat. The closing '<'
      // keeps a longer colour number that begins with 28 from matching.
      EXPECT_EQ(wanted.find(name == std::string("tiles") ? "<ITEMID>69729</ITEMID>\r\n<COLOR>28<"
                                                         : "<ITEMID>3032</ITEMID>\r\n<COLOR>28<"),
                std::string::npos)
          << "nothing laid that is not made";
      // Nougat must still be laid in other parts; otherwise the check above would pass on a list
      // without that colour.
      EXPECT_NE(wanted.find("<COLOR>28</COLOR>"), std::string::npos);
    }
  }
}

TEST(BatchCatalogue, OptionsTakeTheChosenCataloguesIndicesAndNames) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", TodaysPicture());
  // Mixes the two ways of naming things: colours by name, with the case ignored, and types by
  // their index in the tiles catalogue. Index 9 would be out of range in the classic one, which
  // ends at 7.
  const BatchOutcome outcome =
      RunBatchTool({"pic.bmp", "--catalogue=tiles", "--colours", "light bluish gray,Reddish Brown",
                    "--deny", "Reddish Brown:9", "--types", "0,9"},
                   folder.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The red cell goes to the nearer brown. Gray: the other 29 of its 5 x 6 cells, two 2x6 tiles
  // (index 9) where they fit, 1x1 for the rest; brown 4 x 6 and the red cell of 1x1 only, its
  // 2x6 being denied.
  EXPECT_EQ(outcome.out,
            "Light Bluish Gray Tile 1x1: 5\n"
            "Light Bluish Gray Tile 2x6: 2\n"
            "Reddish Brown Tile 1x1: 25\n"
            "Total: 32\n");

  // The help lists the chosen catalogue's entries, so the plates' type 12 appears here, and 13 is
  // refused below with the range 0..12.
  const BatchOutcome help = RunBatchTool({"--catalogue", "plates", "--help"}, folder.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find(" 23 Light Bluish Gray"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find(" 12 Plate 4x6"), std::string::npos);
  EXPECT_EQ(RunBatchTool({"pic.bmp", "--catalogue", "plates", "--types", "13"}, folder.path())
                .err.rfind("tilemond-batch: --types: '13' is out of range 0..12", 0),
            0u);
}

TEST(BatchCatalogue, XmlQuantityAddsMinQtyToTheWantedList) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", TodaysPicture());
  const BatchOutcome outcome =
      RunBatchTool({"pic.bmp", "--xml", "w.xml", "--xml-quantity"}, folder.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  // Builds the expected list with the core alone. The layout has to run before the count texts are
  // made, because these are taken from the brick counts it leaves in the workspace.
  auto ws = std::make_unique<Workspace>();
  FillCatalogue(*ws);
  for (PaletteColour& colour : ws->Palette) colour.Enabled = 1;
  ResultDrawing drawing;
  RunLayout(*ws, ReducePicture(*ws, TodaysPicture()), 10, MatrixTicks(), drawing);
  const std::string expected = TextFileContent(
      WantedListLines(*ws, CountTextsFromBrickCounts(*ws), WantedQuantity::kMinQty));
  EXPECT_EQ(ReadText(folder / "w.xml"), expected);
  // Without this, an expected list that lacked the quantities would go unnoticed, as the tool
  // would be compared with the same omission.
  EXPECT_NE(expected.find("</COLOR>\r\n<MINQTY>"), std::string::npos);
  // The option is a plain switch, so a value given to it is a usage error.
  EXPECT_EQ(RunBatchTool({"pic.bmp", "--xml-quantity=1"}, folder.path()).status, 2);
}

TEST(BatchCatalogue, ABadCatalogueExitsOneNamingFileAndLineAndWritesNothing) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", TodaysPicture());
  WriteText(folder / "bad.txt",
            "colour;White;#FFFFFF;1;15\ntype;Brick 2x2;2;2;3003\ntype;x;1;1;1\n");
  const std::vector<std::string> before = folder.names();
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"pic.bmp", "--catalogue", "bad.txt", "--csv", "a.csv"},
       "tilemond-batch: The catalogue file \"bad.txt\", line 3: 'x' covers 1 studs"},
      {{"pic.bmp", "--catalogue", "nope", "--csv", "a.csv"},
       "tilemond-batch: Cannot open \"nope\""},
      {{"--print-catalogue", "--catalogue=bad.txt"}, "tilemond-batch: The catalogue file"},
  };
  // A name that is no built-in is opened as a file, which is why 'nope' fails with the message for
  // a missing file. Empty stdout matters most for the printing case, where half a catalogue could
  // be taken for a whole one.
  for (const auto& c : cases) {
    const BatchOutcome outcome = RunBatchTool(c.args, folder.path());
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind(c.message, 0), 0u) << outcome.err;
  }
  EXPECT_EQ(folder.names(), before);
}

}  // namespace
}  // namespace tilemond::test
