// The batch tool with the LEGO Art style catalogue: round tiles matched as they are seen on the
// backing, --backing, and the baseplates of --baseplate in the lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/backing.h"
#include "core/colour/reduction.h"
#include "imaging/picture_files.h"

namespace tilemond::test {
namespace {

// Checks the art catalogue's runs against the core: the expected picture is made by reducing with
// SeenCatalogue's colours for the chosen backing and turning the result into parts with
// PartsOfSeen. Every palette colour is enabled first, so that the direct calls choose among the
// same colours as the tool does. The other tests follow the baseplates through the lists, the
// warnings and the owned lots, on a picture of 40 x 20 studs that needs six plates of 16 x 16.
Catalogue Art() {
  Catalogue art = BuiltInCatalogue("art");
  for (PaletteColour& colour : art.Palette) colour.Enabled = 1;
  return art;
}

// 40 x 20 studs of a gradient.
Picture Gradient() {
  // The size fixes the plate counts expected below, and the largest products, 39 * 6 = 234 and 19
  // * 12 = 228, still fit a byte.
  Picture picture(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) picture.setPixel(x, y, MakeColour(x * 6, y * 12, 255 - x * 6));
  return picture;
}

TEST(BatchArt, RoundTilesAreMatchedAsSeenOnTheBackingAndTheBaseplatesListed) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", Gradient());
  const Catalogue art = Art();
  // The empty text stands for leaving --backing out; the other two name one colour by its name, in
  // another case, and by its palette index. Each run writes over r.bmp and p.csv, so after the
  // loop they are those of the last one.
  for (const char* backing : {"", "white", "0"}) {
    SCOPED_TRACE(backing);
    std::vector<std::string> args = {"pic.bmp", "--catalogue", "art",         "--reduced", "r.bmp",
                                     "--csv",   "p.csv",       "--baseplate", "16"};
    if (*backing) args.insert(args.end(), {"--backing", backing});
    const BatchOutcome outcome = RunBatchTool(args, folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const int index = *backing ? 0 : 7;  // White, or Black by default
    const Catalogue seen = SeenCatalogue(art, art.Palette[index].Value);
    EXPECT_EQ(LoadPicture(folder.file("r.bmp")),
              PartsOfSeen(art, seen, ReducePicture(seen, Gradient())));
    const std::string csv = ReadText(folder / "p.csv");
    // ceil(40 / 16) x ceil(20 / 16) plates after the 40 colours' lines.
    const std::string plates = std::string("41;6;") + (*backing ? "1" : "11") + ";91405;" +
                               (*backing ? "White" : "Black") + " Plate 16x16\r\n";
    // Comparing the tail pins the plates' line as the last one: 3 x 2 = 6 plates, numbered 41.
    EXPECT_EQ(csv.substr(csv.size() - plates.size()), plates);
  }
  // The plain match differs: the tiles are seen darker on black.
  EXPECT_NE(LoadPicture(folder.file("r.bmp")), ReducePicture(art, Gradient()));
}

TEST(BatchArt, ABaseplateNotMadeInTheBackingIsNamedAndBadValuesAreRefused) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", Gradient());
  const BatchOutcome outcome = RunBatchTool(
      {"pic.bmp", "--catalogue", "art", "--baseplate", "32", "--csv", "p.csv"}, folder.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The whole of stderr is compared, so a second warning would fail the test. The run itself still
  // succeeds.
  EXPECT_EQ(outcome.err,
            "tilemond-batch: warning: Baseplate 32x32 (3811) is not known to be made in Black; "
            "the lists name it all the same.\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"pic.bmp", "--baseplate", "24"},
        std::vector<std::string>{"pic.bmp", "--catalogue", "art", "--backing", "Mauve"}}) {
    EXPECT_EQ(RunBatchTool(args, folder.path()).status, 2);
  }
}

TEST(BatchArt, OwnedBaseplatesAreCountedAgainstTheirLotAndNotCalledUnmatched) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", Gradient());
  // Four of the six black plates are owned, which leaves 2 to be wanted. The second lot is there
  // to be the unmatched one.
  WriteText(folder / "own.csv", "part,color,qty\n91405,11,4\n3005,1,1\n");
  const BatchOutcome outcome = RunBatchTool({"pic.bmp", "--catalogue", "art", "--baseplate", "16",
                                             "--owned", "own.csv", "--xml", "w.xml"},
                                            folder.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // A search by rfind from position 0 can match only at the start. The count of 1 lot shows that
  // the baseplates' lot is not among the unmatched.
  EXPECT_EQ(outcome.err.rfind("tilemond-batch: warning: 1 lot matches no type and colour of the "
                              "catalogue and is left out: part 3005 in colour 1.\n",
                              0),
            0u)
      << outcome.err;
  const std::string xml = ReadText(folder / "w.xml");
  EXPECT_NE(xml.find("<ITEMID>91405</ITEMID>\r\n<COLOR>11</COLOR>\r\n<MINQTY>2</MINQTY>"),
            std::string::npos)
      << xml;
}

}  // namespace
}  // namespace tilemond::test
