// The menu bar: its items run the buttons' handlers through the same guard and hold, its
// shortcuts reach them, and other options find their menus through Menu and AddCommand.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include "core/base/error.h"
#include "core/base/version.h"
#include "core/colour/colour_choice.h"
#include "core/colour/reduction.h"
#include "core/layout/layout.h"
#include "exact/cover_lp.h"
#include "forms_fixture.h"

namespace tilemond {
namespace {

class MenuTest : public FormsTest {
 protected:
  // Loads a picture of 48 x 36 pixels in small blocks of many colours.
  void loadBlocks() {
    // Whole-number division makes the blocks: x / 3 holds one value for three columns and y / 2
    // for two rows. The third part changes on another grid of 5 by 3, so the edges do not line up
    // and the layout gets many small areas.
    load(writeBmp(QStringLiteral("c.bmp"), MakePicture(48, 36, [](int x, int y) {
                    return MakeColour(10 * (x / 3), 13 * (y / 2), ((x / 5) * (y / 3) * 40) % 256);
                  })));
  }
  // The classic catalogue laid with the fewest bricks over the window's reduced picture, as the
  // batch tool lays it.
  std::unique_ptr<Workspace> fewestOfReduced() const {
    // A fresh workspace is filled and laid apart from the window, so its LDrawLines can be
    // compared with the window's. The ticks are a default MatrixTicks, so this holds only for
    // tests that leave the matrix as it starts.
    auto ws = std::make_unique<Workspace>();
    FillCatalogue(*ws);
    ResultDrawing drawing;
    RunLayout(*ws, main->ReducedPicture(), main->TrackBar1->value(), MatrixTicks(), drawing, {},
              LayoutStrategy::kFewest, SolveCoverDiving);
    return ws;
  }
  QStringList titles() const {
    QStringList list;
    // The & marks the access key in a Qt caption and is removed, so the tests compare the titles
    // as the user reads them.
    for (QAction* action : main->menuBar()->actions()) list << action->text().remove('&');
    return list;
  }
};

TEST_F(MenuTest, MenusHoldTheButtonsCommandsUnderTheirCaptions) {
  EXPECT_EQ(titles(),
            QStringList({"File", "Edit", "Picture", "Colours", "Bricks", "Catalogue", "Help"}));
  struct Entry {
    const char* menu;
    const char* item;
    const char* text;
  };
  const Entry entries[] = {
      {"File", "Button4Item", "Load..."},
      {"File", "Button6Item", "Export CSV..."},
      {"File", "Button9Item", "Export XML..."},
      {"File", "Button7Item", "Export LDR..."},
      {"File", "Button8Item", "Save Picture..."},
      {"File", "QuitItem", "Quit"},
      {"Picture", "Button2Item", "Heller"},
      {"Picture", "Button5Item", "Dunkler"},
      {"Picture", "Button1Item", "Brickcolor ->"},
      {"Picture", "Button3Item", "Calculate"},
      {"File", "ExportInstructionsItem", "Export instructions..."},
      {"File", "SavePreviewItem", "Save preview..."},
      {"Picture", "LoadPhotoAction", "Load photo..."},
      {"Colours", "MatchRgbItem", "Nearest by RGB"},
      {"Colours", "MatchPerceptualItem", "Nearest as the eye sees (CIEDE2000)"},
      {"Colours", "DitherItem", "Floyd-Steinberg dithering"},
      {"Bricks", "FewestBricksItem", "Fewest bricks"},
      {"Help", "AboutItem", "About"},
  };
  // Each item is found by its object name and must then be in the menu listed for it, so an item
  // with the right caption in the wrong menu still fails.
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.item);
    QAction* action = item(e.item);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), e.text);
    EXPECT_TRUE(main->Menu(QString::fromLatin1(e.menu))->actions().contains(action));
  }
}

TEST_F(MenuTest, ColoursAndBricksChoicesReachBrickcolorAndCalculate) {
  load(writeBmp(QStringLiteral("c.bmp"), MakePicture(24, 18, [](int x, int y) {
                  return MakeColour(10 * x, 13 * y, (x * y) % 256);
                })));
  // The source is kept as a copy, so both reductions below start from the same pixels as the
  // window's own.
  const Picture source = main->SourcePicture();
  EXPECT_TRUE(item("MatchRgbItem")->isChecked());
  trigger("MatchPerceptualItem");
  trigger("DitherItem");
  // The two matching items exclude each other: choosing one must take the tick from the other.
  EXPECT_FALSE(item("MatchRgbItem")->isChecked());
  click("Button1");
  const ColourChoice chosen{Matching::kPerceptual, Dithering::kFloydSteinberg};
  EXPECT_EQ(main->ReducedPicture(), ReducePictureAs(main->workspace(), source, chosen));
  // Without this check the one above could pass for a picture on which the chosen options make no
  // difference to the plain reduction.
  EXPECT_NE(main->ReducedPicture(), ReducePicture(main->workspace(), source));

  trigger("FewestBricksItem");
  click("Button3");
  // A copy is needed because the next Calculate changes the workspace's lines, and the last check
  // compares the two models.
  const std::vector<std::string> fewestModel = main->workspace().LDrawLines;
  Workspace expected;
  FillCatalogue(expected);
  ResultDrawing drawing;
  RunLayout(expected, main->ReducedPicture(), main->TrackBar1->value(), MatrixTicks(), drawing, {},
            LayoutStrategy::kFewest);
  EXPECT_EQ(fewestModel, expected.LDrawLines);

  // The item is a switch, so triggering it a second time goes back to the standard layout.
  // `expected` is laid again in the same workspace, just as the window reuses its own.
  trigger("FewestBricksItem");
  click("Button3");
  RunLayout(expected, main->ReducedPicture(), main->TrackBar1->value(), MatrixTicks(), drawing);
  EXPECT_EQ(main->workspace().LDrawLines, expected.LDrawLines);
  EXPECT_NE(main->workspace().LDrawLines, fewestModel);
}

// No failure of the solver ends the program, whichever thread of the search it fails on: it is
// shown by the standard error display, and the next "Calculate" runs as ever.
TEST_F(MenuTest, FewestBricksShowsASolverFailureAndCalculatesAgain) {
  loadBlocks();
  click("Button1");
  trigger("FewestBricksItem");
  // The counter is atomic because the search may call the solver from more than one thread.
  std::atomic<int> asked{0};
  // exactSolver() gives access to the solver the window uses, so the test can put a failing one in
  // its place. bad_alloc stands for a failure that can come from anywhere in the solver.
  main->exactSolver() = [&asked](const CoverProblem&) -> std::optional<std::vector<std::int32_t>> {
    ++asked;
    throw std::bad_alloc();
  };
  click("Button3");
  // Shows that the failing solver was really asked. On a picture that never needs it, the rest of
  // the test would say nothing.
  EXPECT_GT(asked.load(), 0);
  // One message, however many calls of the solver failed.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tilemond"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::kError);
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("There is not enough memory for this operation."));

  main->exactSolver() = SolveCoverDiving;
  click("Button3");
  // Messages are collected over the whole test, so a count still at 1 means that the second run
  // reported no failure.
  EXPECT_EQ(dialogs.messages.size(), 1u);
  const std::unique_ptr<Workspace> expected = fewestOfReduced();
  EXPECT_EQ(main->workspace().LDrawLines, expected->LDrawLines);
}

// "Calculate" with the fewest bricks shows the search's progress to its end; Cancel keeps the
// best layout found by then, which keeps every rule and has no more bricks than greedy, and the
// status bar says so.
TEST_F(MenuTest, FewestBricksCancelKeepsTheBestLayoutSoFarAndSaysSo) {
  loadBlocks();
  // Sums the bricks over all types and colours. Note the index order of BrickCounts, type first
  // and then colour, the reverse of the cell names.
  const auto total = [](const Workspace& ws) {
    int n = 0;
    for (int t = 0; t < ws.BrickTypeCount; ++t) {
      for (int c = 0; c < ws.ColourCount; ++c) n += ws.BrickCounts[t][c];
    }
    return n;
  };
  click("Button1");
  click("Button3");
  const int greedyBricks = total(main->workspace());
  trigger("FewestBricksItem");
  auto* bricks = main->findChild<QLabel*>(QStringLiteral("StatusBricks"));
  ASSERT_NE(bricks, nullptr);

  // The fake progress display asks to stop after the first step reported, the earliest point at
  // which a user could press Cancel.
  dialogs.stopAfter = 1;
  click("Button3");
  EXPECT_EQ(dialogs.progressTotal, 1000);
  const int cancelled = total(main->workspace());
  // Equal is allowed: the search may be stopped before it has found anything better than the
  // greedy layout.
  EXPECT_LE(cancelled, greedyBricks);
  EXPECT_EQ(bricks->text(),
            QStringLiteral("%1 bricks (cancelled: the best layout found so far)").arg(cancelled));

  // Without the reset the next run would be cancelled as well, and without clear() the steps of
  // the cancelled run would stand in front of its own and spoil the order check.
  dialogs.stopAfter.reset();
  dialogs.progress.clear();
  click("Button3");
  ASSERT_FALSE(dialogs.progress.empty());
  EXPECT_EQ(dialogs.progress.back(), 1000);
  // Progress may repeat a value but must not go back.
  EXPECT_TRUE(std::is_sorted(dialogs.progress.begin(), dialogs.progress.end()));
  const std::unique_ptr<Workspace> expected = fewestOfReduced();
  EXPECT_EQ(main->workspace().LDrawLines, expected->LDrawLines);
  // Strictly fewer, so the picture is one where the full search really gains something over
  // greedy.
  EXPECT_LT(total(*expected), greedyBricks);
  EXPECT_EQ(bricks->text(), QStringLiteral("%1 bricks").arg(total(*expected)));
}

TEST_F(MenuTest, ItemsWriteWhatTheirButtonsWrite) {
  load(writeBmp(QStringLiteral("p.bmp"),
                MakePicture(9, 7, [](int x, int y) { return MakeColour(30 * x, 35 * y, 90); })));
  trigger("Button2Item");
  const Picture brighter = main->SourcePicture();
  // The source goes brighter, back, and brighter again, mixing item and button. Ending at the same
  // picture shows that the item and the button work on the same state.
  click("Button5");
  trigger("Button2Item");
  EXPECT_EQ(main->SourcePicture(), brighter) << "Heller and Dunkler undo each other";
  trigger("Button1Item");
  trigger("Button3Item");
  const std::vector<std::string> counts = countLabelTexts();
  // Before a calculation all 104 count labels are empty, so being different from 104 empty texts
  // proves that the item calculated something.
  EXPECT_NE(counts, std::vector<std::string>(104));
  click("Button3");
  EXPECT_EQ(countLabelTexts(), counts);

  for (const char* command : {"Button6", "Button9", "Button7", "Button8"}) {
    SCOPED_TRACE(command);
    const QString byButton = path(QString::fromLatin1(command) + QStringLiteral(".button"));
    const QString byItem = path(QString::fromLatin1(command) + QStringLiteral(".item"));
    dialogs.choose(byButton);
    click(command);
    // Taken as a copy, because the item's request is appended to the same vector and could move
    // its elements.
    const FileDialogRequest asked = dialogs.requests.back();
    dialogs.choose(byItem);
    trigger((std::string(command) + "Item").c_str());
    EXPECT_EQ(dialogs.requests.back().filter, asked.filter);
    EXPECT_EQ(dialogs.requests.back().defaultExt, asked.defaultExt);
    // Two empty results would be equal too, so the content is checked before the comparison.
    EXPECT_FALSE(fileContent(byItem).empty());
    EXPECT_EQ(fileContent(byItem), fileContent(byButton));
  }
  EXPECT_TRUE(dialogs.messages.empty());

  // The name is only queued here. The file is copied into place before the item opens the dialog,
  // so the load finds it.
  dialogs.choose(path(QStringLiteral("loaded.bmp")));
  QFile::copy(path(QStringLiteral("p.bmp")), path(QStringLiteral("loaded.bmp")));
  trigger("Button4Item");
  EXPECT_EQ(main->Label6->text(), path(QStringLiteral("loaded.bmp")));
}

// Nothing has been loaded or reduced, so there is no picture to save. The item must report that
// like a button does, and must leave no file under the chosen name.
TEST_F(MenuTest, ItemFailuresShowTheStandardErrorDisplay) {
  dialogs.choose(path(QStringLiteral("reduced.bmp")));
  trigger("Button8Item");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tilemond"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::kError);
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("reduced.bmp"))));
}

TEST_F(MenuTest, HeldItemsWaitForTheRunAndCountOnceWithTheirButton) {
  main->gate().begin();
  // The item and the button stand for the same command. Both are held while the gate is closed,
  // and together they must lead to one export.
  trigger("Button7Item");
  click("Button7");
  // This answer is for Load, which asks at once and uses it up. The name for the export is queued
  // only afterwards, so the two dialogs cannot take each other's answer.
  dialogs.cancel();
  trigger("Button4Item");  // not held: asks at once
  EXPECT_EQ(dialogs.requests.size(), 1u);
  dialogs.choose(path(QStringLiteral("model.ldr")));
  main->gate().end();
  QCoreApplication::processEvents();
  // One request came from Load and one from the export. A third would mean that the item and the
  // button were held separately.
  EXPECT_EQ(dialogs.requests.size(), 2u) << "the held export ran once";
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("model.ldr"))));
}

TEST_F(MenuTest, ShortcutsReachTheirItems) {
  struct Case {
    QKeyCombination key;
    const char* item;
  };
  const Case cases[] = {
      {Qt::CTRL | Qt::Key_O, "Button4Item"},
      {Qt::CTRL | Qt::ALT | Qt::Key_S, "Button8Item"},
      {Qt::CTRL | Qt::Key_S, "SaveProjectItem"},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "SaveProjectAsItem"},
      {Qt::CTRL | Qt::Key_N, "NewItem"},
      {Qt::CTRL | Qt::ALT | Qt::Key_O, "OpenProjectItem"},
      {Qt::CTRL | Qt::Key_Plus, "Button2Item"},
      {Qt::CTRL | Qt::Key_Minus, "Button5Item"},
      {QKeyCombination(Qt::Key_F5), "Button3Item"},
      {Qt::CTRL | Qt::Key_Return, "Button3Item"},
      {Qt::CTRL | Qt::Key_Q, "QuitItem"},
  };
  main->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    // "Calculate" brings the result window to the front.
    QApplication::setActiveWindow(main.get());
    // Qt delivers shortcuts only to the active window, so every case waits until the main window
    // is active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // A new spy for each case, so the count starts at zero. Calculate appears twice, once for each
    // of its keys.
    QSignalSpy triggered(item(c.item), &QAction::triggered);
    // Quit would close the window the other cases need.
    if (std::string(c.item) == "QuitItem") {
      EXPECT_TRUE(item(c.item)->shortcuts().contains(QKeySequence(c.key)));
      continue;
    }
    dialogs.cancel();  // for the dialogs of Load, Save Picture and the project
    // The key goes to an ordinary button in the window, so it has to reach the item through Qt's
    // shortcut handling. The cast names the QWidget overload of keyClick.
    QTest::keyClick(static_cast<QWidget*>(main->Button1), c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(triggered.count(), 1);
    // Commands such as Heller open no dialog and leave their cancelled answer in the queue. It is
    // removed so that it does not add up for later cases.
    dialogs.answers.clear();
  }
}

TEST_F(MenuTest, NoTwoItemsShareAShortcut) {
  std::map<QString, QString> taken;
  for (QAction* action : main->findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      const QString text = key.toString();
      // emplace leaves an existing entry alone and returns false, so after a clash taken[text]
      // still names the first item and the message shows both owners.
      EXPECT_TRUE(taken.emplace(text, action->text()).second)
          << text.toStdString() << ": " << action->text().toStdString() << " and "
          << taken[text].toStdString();
    }
  }
  // Guards against passing because hardly any shortcuts were found.
  EXPECT_GE(taken.size(), 14u);
}

TEST_F(MenuTest, QuitClosesTheMainWindow) {
  // The window has to be visible first, or the check after Quit would hold without Quit doing
  // anything.
  main->show();
  trigger("QuitItem");
  EXPECT_FALSE(main->isVisible());
}

TEST_F(MenuTest, NewMenusComeBeforeHelpAndCommandsRunGuarded) {
  // Menu ignores the access key mark when it looks for a title, so both spellings give the same
  // menu. The title list below shows that these calls added no second one.
  QMenu* colours = main->Menu(QStringLiteral("&Colours"));
  EXPECT_EQ(main->Menu(QStringLiteral("Colours")), colours);
  QMenu* bricks = main->Menu(QStringLiteral("Bricks"));
  EXPECT_EQ(main->Menu(QStringLiteral("File")), item("Button4Item")->parent());
  EXPECT_EQ(titles(),
            QStringList({"File", "Edit", "Picture", "Colours", "Bricks", "Catalogue", "Help"}));
  EXPECT_NE(bricks, colours);

  int ran = 0;
  // The comma counts the run before the throw, so `ran` shows how often the command was started
  // even though it never ends normally.
  QAction* failing = main->AddCommand(
      colours, QStringLiteral("Fail"), [&] { ++ran, throw Error("It went wrong."); }, true,
      QKeySequence(Qt::Key_F9));
  EXPECT_EQ(failing->shortcut(), QKeySequence(Qt::Key_F9));
  main->gate().begin();
  failing->trigger();
  failing->trigger();
  EXPECT_EQ(ran, 0) << "held while a run goes";
  main->gate().end();
  QCoreApplication::processEvents();
  // Two triggers during the hold give one run, and its error arrives in the message display even
  // though it is thrown later, from the event loop.
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("It went wrong."));
}

TEST_F(MenuTest, AboutNamesTheProgramItsVersionAndTheLicences) {
  trigger("AboutItem");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const QString text = dialogs.messages[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("Tilemond ") + QString::fromLatin1(kVersion)));
  for (const char* part :
       {"General Public License", "Qt ", "libjpeg-turbo ", "Independent JPEG Group"}) {
    // The space at the end of some parts makes the name stand as a word of its own.
    EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
  }
}

}  // namespace
}  // namespace tilemond
