// Catalogue > "Backing" and "Baseplates" in the windows: the same files as the batch tool's
// --backing and --baseplate for the same choices, steps that undo one by one, the choices kept
// in the project, and the status bar.
#include <QAction>
#include <QLabel>

#include "core/base/files.h"
#include "core/catalogue/catalogue_file.h"
#include "forms_fixture.h"
#include "tests/batch/batch_process.h"
#include "ui/adjustments_panel.h"
#include "ui/picture_view.h"

namespace tilemond {
namespace {

// 40 x 20 studs of a gradient with a black block.
Picture Gradient() {
  // 40 x 20 studs keep the ramps within a byte: x * 6 reaches 234 and y * 12 reaches 228. The
  // lambda names no return type, so both returns must have the same one.
  return MakePicture(40, 20, [](int x, int y) {
    if (x < 6 && y < 6) return kBlack;
    return MakeColour(x * 6, y * 12, 255 - x * 6);
  });
}

// The classic catalogue with its Black 1x1 brick denied.
std::string DenyingCatalogue() {
  Catalogue classic = BuiltInCatalogue("classic");
  classic.Denied = {{4, 0}};
  return CatalogueText(classic);
}

class BackingTest : public FormsTest {
 protected:
  // The same file as path() names, but as a std::string, which the batch tool's arguments and the
  // file functions take.
  std::string local(const char* name) const { return LocalPath(path(QString::fromLatin1(name))); }
  QString status() const {
    return main->findChild<QLabel*>(QStringLiteral("StatusBacking"))->text();
  }
};

// The windows' outputs ".w" and the batch tool's ".b", under the names of the windows' buttons.
constexpr const char* kOutputs[] = {"Button6", "Button9", "Button8", "instructions", "preview"};

// One set of choices told twice: as menu items and files for the windows, and as options for the
// batch tool. Both sides must be changed together, or the outputs differ for no fault of the
// program.
struct Case {
  const char* name;
  std::string catalogueFile;  // the catalogue's text where it is read from a file
  const char* builtIn;        // else the built-in catalogue's item, nullptr for classic
  int backing;                // -1 for the catalogue's Black
  int baseplate;
  std::string owned;  // an inventory's CSV, empty for none
  bool limit;
  std::vector<std::string> options;  // the same choices for the batch tool
};

TEST_F(BackingTest, TheWindowsWriteWhatTheBatchToolWritesForTheSameChoices) {
  // The backing is given to the batch tool once by number and once by name, and left out where the
  // windows keep their default. Each stock used as a limit holds enough for the 800 studs: 3 x 300
  // round tiles, or 1000 white bricks without the denied black ones.
  const std::vector<Case> cases = {
      {"round tiles on white with plates",
       "",
       "CatalogueArtItem",
       0,
       16,
       "",
       false,
       {"--catalogue", "art", "--backing", "0", "--baseplate", "16"}},
      {"round tiles on black within stock",
       "",
       "CatalogueArtItem",
       -1,
       0,
       "part,color,qty\n98138,11,300\n98138,1,300\n98138,85,300\n",
       true,
       {"--catalogue", "art", "--owned", "own.csv", "--limit-colours", "owned"}},
      {"owned blue baseplates",
       "",
       nullptr,
       1,
       32,
       "part,color,qty\n3811,7,1\n3005,1,10\n",
       false,
       {"--backing", "Blue", "--baseplate", "32", "--owned", "own.csv"}},
      // Owned bricks of a denied pair cover no stud: no layout lays them.
      {"a denied pair within stock",
       DenyingCatalogue(),
       nullptr,
       -1,
       0,
       "part,color,qty\n3005,11,100\n3005,1,1000\n",
       true,
       {"--catalogue", "cat.txt", "--owned", "own.csv", "--limit-colours", "owned"}},
  };
  const QString picture = writeBmp(QStringLiteral("pic.bmp"), Gradient());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts a new project, so that the choices of the case before don't reach this one.
    trigger(QStringLiteral("NewItem"));
    load(picture);
    // The catalogue comes before the backing, because choosing a catalogue puts the backing back
    // to its default.
    if (!c.catalogueFile.empty()) {
      WriteFileAtomically(local("cat.txt"), c.catalogueFile);
      // The answer is set before the trigger, since the file dialog asks for it while the trigger
      // runs. The same order holds for the dialogs below.
      dialogs.choose(path(QStringLiteral("cat.txt")));
      trigger(QStringLiteral("OpenCatalogueItem"));
    } else {
      trigger(QString::fromLatin1(c.builtIn ? c.builtIn : "CatalogueClassicItem"));
    }
    if (c.backing >= 0) trigger(BackingItemName(c.backing));
    trigger(BaseplateItemName(c.baseplate));
    if (!c.owned.empty()) {
      // The file's name is the one the options give to --owned; a later case writes over it.
      WriteFileAtomically(local("own.csv"), c.owned);
      dialogs.choose(path(QStringLiteral("own.csv")));
      trigger(QStringLiteral("OwnedPartsItem"));
    }
    if (c.limit) trigger(QStringLiteral("LimitColoursItem"));
    // Button1 makes the mosaic, so it has to be clicked before anything is exported.
    click("Button1");
    click("Button3");
    for (const char* button : {"Button6", "Button9", "Button8"}) {
      dialogs.choose(path(QString::fromLatin1(button) + QStringLiteral(".w")));
      click(button);
    }
    dialogs.choose(path(QStringLiteral("instructions.w")));
    trigger(QStringLiteral("ExportInstructionsItem"));
    dialogs.choose(path(QStringLiteral("preview.w")));
    trigger(QStringLiteral("SavePreviewItem"));
    dialogs.choose(path(QStringLiteral("p.tilemond")));
    trigger(QStringLiteral("SaveProjectItem"));
    // The text after << is evaluated only when the check fails, so messages[0] isn't touched while
    // the list is empty.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    // After a failed check the loop goes on, and a message left here would be counted against the
    // next case.
    dialogs.messages.clear();

    const std::vector<std::string> outputs = {
        "--csv",     local("Button6.b"), "--xml",          local("Button9.b"),
        "--reduced", local("Button8.b"), "--instructions", local("instructions.b"),
        "--preview", local("preview.b")};
    // Once with the options, once from the project the windows saved.
    std::vector<std::string> withOptions = {"pic.bmp"};
    withOptions.insert(withOptions.end(), c.options.begin(), c.options.end());
    // Gets none of the options, so the picture and the choices must all come from the saved
    // project.
    std::vector<std::string> fromProject = {"--project", "p.tilemond"};
    // args is a copy for each run, and both runs write the same ".b" files.
    for (std::vector<std::string> args : {withOptions, fromProject}) {
      SCOPED_TRACE(args[0]);
      args.insert(args.end(), outputs.begin(), outputs.end());
      const test::BatchOutcome batch = test::RunBatchTool(args, LocalPath(path(QString())));
      // Stops the whole test, as the comparisons would otherwise read ".b" files left by an
      // earlier run.
      ASSERT_EQ(batch.status, 0) << batch.err;
      for (const char* name : kOutputs) {
        const std::string windows = fileContent(path(QString::fromLatin1(name) + ".w"));
        // Two empty files would count as equal below.
        EXPECT_FALSE(windows.empty()) << name;
        // Compared whole, not printed: the documents are binary.
        EXPECT_TRUE(windows == fileContent(path(QString::fromLatin1(name) + ".b"))) << name;
      }
    }
  }
}

TEST_F(BackingTest, EachChoiceIsAStepOfTheProjectShownInTheMenuAndTheStatusBar) {
  trigger(QStringLiteral("CatalogueArtItem"));
  const Catalogue art = BuiltInCatalogue("art");
  const int black = DefaultBacking(art);
  EXPECT_TRUE(item(BackingItemName(black))->isChecked()) << "Black until another is chosen";
  EXPECT_TRUE(item(BaseplateItemName(0))->isChecked());
  EXPECT_EQ(status(), QStringLiteral("Backing: Black"));

  trigger(BackingItemName(0));
  trigger(BackingItemName(2));
  trigger(BaseplateItemName(32));
  EXPECT_EQ(main->project().choices.backing, 2);
  EXPECT_EQ(main->project().choices.baseplate, 32);
  EXPECT_EQ(status(), QStringLiteral("Backing: %1; Baseplate 32x32")
                          .arg(QString::fromStdString(art.Palette[2].Name)));
  // The message is a warning only: the baseplate of 32 has been taken into the project all the
  // same.
  ASSERT_EQ(dialogs.messages.size(), 1u) << "the 32 x 32 baseplate is not made in that colour";

  // The steps in the order they are undone, the newest first. The two backings are separate steps,
  // so undoing the second brings back the first and not the default.
  const std::vector<std::string> undone = {"Baseplates 32 x 32 studs (Baseplate 32x32)",
                                           "Backing " + art.Palette[2].Name,
                                           "Backing " + art.Palette[0].Name};
  for (const std::string& name : undone) {
    EXPECT_EQ(item(QStringLiteral("UndoItem"))->text().toStdString(), "Undo " + name);
    trigger(QStringLiteral("UndoItem"));
  }
  EXPECT_TRUE(item(BackingItemName(black))->isChecked());
  EXPECT_TRUE(item(BaseplateItemName(0))->isChecked());
  EXPECT_FALSE(main->project().choices.backing);
  // Redoes one step only, the oldest of the three, which chose backing 0.
  trigger(QStringLiteral("RedoItem"));
  EXPECT_TRUE(item(BackingItemName(0))->isChecked());

  // Black chosen again is the default: the project names no backing.
  trigger(BackingItemName(black));
  EXPECT_FALSE(main->project().choices.backing);
  // Another catalogue starts on its own Black.
  trigger(BackingItemName(1));
  trigger(QStringLiteral("CatalogueClassicItem"));
  EXPECT_FALSE(main->project().choices.backing);
  EXPECT_TRUE(item(BackingItemName(DefaultBacking(BuiltInCatalogue("classic"))))->isChecked());
  // isVisibleTo asks whether the label would show if the window did, so the answer doesn't depend
  // on the window being on screen.
  EXPECT_FALSE(main->findChild<QLabel*>(QStringLiteral("StatusBacking"))->isVisibleTo(main.get()))
      << "square parts without baseplates";
}

TEST_F(BackingTest, TheAdjustmentsPreviewShowsWhatBrickcolorMakesOfRoundPartsWithinStock) {
  load(writeBmp(QStringLiteral("pic.bmp"), Gradient()));
  trigger(QStringLiteral("CatalogueArtItem"));
  trigger(BackingItemName(0));
  // 900 tiles for 800 studs: the stock covers the picture, but no colour may take more than 300
  // studs. The preview has to keep to the same limits to match.
  WriteFileAtomically(local("own.csv"), "part,color,qty\n98138,11,300\n98138,1,300\n98138,7,300\n");
  dialogs.choose(path(QStringLiteral("own.csv")));
  trigger(QStringLiteral("OwnedPartsItem"));
  trigger(QStringLiteral("LimitColoursItem"));
  click("Button1");
  trigger(QStringLiteral("AdjustmentsItem"));
  // The preview shows four pixels a stud.
  const Picture& shown = main->AdjustmentsPanel->Preview->picture();
  const Picture& reduced = main->ReducedPicture();
  // Stops the test when the widths don't fit, before the loop reads pixels at four times the
  // stud's column.
  ASSERT_EQ(shown.width(), 4 * reduced.width());
  Picture studs(reduced.width(), reduced.height());
  for (int y = 0; y < studs.height(); ++y) {
    for (int x = 0; x < studs.width(); ++x) studs.setPixel(x, y, shown.pixel(4 * x, 4 * y));
  }
  EXPECT_EQ(studs, reduced);
}

TEST_F(BackingTest, RoundPartsWithoutABlackNeedABackingChosen) {
  Catalogue art = BuiltInCatalogue("art");
  // Takes Black out of the palette, and the count is lowered with it so that the two still agree
  // before the text is written.
  art.Palette.erase(art.Palette.begin() + DefaultBacking(art));
  art.ColourCount -= 1;
  WriteFileAtomically(local("round.txt"), CatalogueText(art));
  load(writeBmp(QStringLiteral("pic.bmp"), Gradient()));
  dialogs.choose(path(QStringLiteral("round.txt")));
  trigger(QStringLiteral("OpenCatalogueItem"));
  EXPECT_EQ(status(), QStringLiteral("No backing chosen"));
  click("Button1");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text.toStdString(),
            "The catalogue has no colour named Black for the backing; Catalogue > Backing "
            "chooses one.");
  // The refusal must leave the project without a mosaic, not with one on some other backing.
  EXPECT_FALSE(main->project().mosaic);
  trigger(BackingItemName(0));
  click("Button1");
  // Still the one message from the first click: with a backing chosen, the second click adds none.
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(main->project().mosaic);
}

}  // namespace
}  // namespace tilemond
