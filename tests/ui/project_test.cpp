// Projects in the windows: undo and redo of every step, saving and opening with the same state
// and outputs, the questions about unsaved changes, and projects whose picture is gone.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "core/project/project_file.h"
#include "core/project/steps.h"
#include "forms_fixture.h"
#include "imaging/picture_files.h"
#include "tests/batch/batch_process.h"
#include "ui/up_down.h"

namespace tilemond {
namespace {

// A small picture with three differing areas: a band whose second channel climbs from 10 to 32, a
// lower left block whose third channel runs from 186 to 196, and mid grey crossed by light
// diagonals where x + y is a multiple of 5.
Picture Road() {
  return MakePicture(23, 17, [](int x, int y) {
    if (y < 6) return MakeColour(240, 10 + x, 5);
    if (x < 9) return MakeColour(20, 20, 180 + y);
    return (x + y) % 5 == 0 ? MakeColour(245, 245, 240) : 0x7F7F7F;
  });
}

// What the windows show of the work.
struct Shown {
  Picture source;
  Picture reduced;
  bool orange = false;
  bool cell30 = false;
  bool fewest = false;
  int studSize = 0;
  bool grid = false;
  bool bitmap = false;
  // Compares all the fields, so a field added here takes part in the tests once shown() fills it.
  friend bool operator==(const Shown&, const Shown&) = default;
};

class ProjectTest : public FormsTest {
 protected:
  // The values are matched to the fields by position. Several neighbours are bool, so a swapped
  // pair would still compile and compare the wrong things.
  Shown shown() const {
    return {main->SourcePicture(),
            main->ReducedPicture(),
            box(QStringLiteral("CBoxcolor2"))->isChecked(),
            box(QStringLiteral("CBox30"))->isChecked(),
            item("FewestBricksItem")->isChecked(),
            main->TrackBar1->value(),
            bild->CheckBox1->isChecked(),
            bild->RadioButton1->isChecked()};
  }
  // Saves the project as `name` through "Save project" and its dialog.
  void saveAs(const QString& name) {
    // The file name is queued first, because the dialog takes it while the menu item runs.
    dialogs.choose(path(name));
    trigger("SaveProjectItem");
  }
  void open(const QString& name) {
    dialogs.choose(path(name));
    trigger("OpenProjectItem");
  }
  // Lays the bricks and writes every export under names ending in `suffix`.
  void calculateAndExport(const QString& suffix) {
    // The bricks are laid first, so that the exports describe the current project and not an
    // earlier run.
    click("Button3");
    for (const char* button : {"Button6", "Button9", "Button7", "Button8"}) {
      // One name is queued for one click, so a file is named after the button that wrote it, such
      // as "Button6.a".
      dialogs.choose(path(QString::fromLatin1(button) + suffix));
      click(button);
    }
    dialogs.choose(path(QStringLiteral("result") + suffix));
    bild->Button1->click();
    dialogs.choose(path(QStringLiteral("instructions") + suffix));
    trigger("ExportInstructionsItem");
    dialogs.choose(path(QStringLiteral("preview") + suffix));
    trigger("SavePreviewItem");
  }
  void expectSameExports(const QString& a, const QString& b) {
    for (const char* name :
         {"Button6", "Button9", "Button7", "Button8", "result", "instructions", "preview"}) {
      const std::string first = fileContent(path(QString::fromLatin1(name) + a));
      // Two empty files would compare equal, so the first is checked for content before the pair
      // is compared.
      EXPECT_FALSE(first.empty()) << name;
      EXPECT_EQ(first, fileContent(path(QString::fromLatin1(name) + b))) << name;
    }
  }
  // Some work on the road picture: a press, a colour, a reduction, choices.
  void work() {
    // Leaves a project of eight undoable steps that has not been saved and whose bricks are not
    // laid. Orange is ticked before "Button1" reduces the picture, so the colour is already chosen
    // at that point.
    load(writeBmp(QStringLiteral("road.bmp"), Road()));
    click("Button2");
    box(QStringLiteral("CBoxcolor2"))->click();
    click("Button1");
    box(QStringLiteral("CBox30"))->click();
    main->TrackBar1->setValue(15);
    bild->CheckBox1->click();
    bild->RadioButton1->click();
  }
};

TEST_F(ProjectTest, UndoAndRedoWalkThroughEveryStepByName) {
  // Both lists begin with the untouched window, so index k holds what stood after step k, and 11
  // steps give 12 entries. The walk back and the walk forward both compare against these records.
  std::vector<Shown> states = {shown()};
  std::vector<Project> projects = {main->project()};
  const auto step = [&](const std::function<void()>& act) {
    act();
    states.push_back(shown());
    projects.push_back(main->project());
  };
  step([&] { load(writeBmp(QStringLiteral("road.bmp"), Road())); });
  step([&] { click("Button2"); });
  step([&] { click("Button2"); });
  step([&] { box(QStringLiteral("CBoxcolor2"))->click(); });
  step([&] { click("Button1"); });
  step([&] { trigger("FewestBricksItem"); });
  step([&] {
    main->TrackBar1->setValue(12);
    main->TrackBar1->setValue(14);  // one drag, one step
  });
  step([&] { box(QStringLiteral("CBox30"))->click(); });
  step([&] { bild->CheckBox1->click(); });
  step([&] { bild->RadioButton1->click(); });
  step([&] { click("Button5"); });
  // Newest first, the order in which undo meets them: "Dunkler" is the press of Button5 above and
  // "Load..." the first step.
  const std::vector<QString> names = {
      "Dunkler",       "Bitmap", "Paint Grid", "Red Brick 1x1", "Bricksize", "Fewest bricks",
      "Brickcolor ->", "Orange", "Heller",     "Heller",        "Load..."};
  // Stops here if the lists do not match, since the index below would otherwise run out of range.
  ASSERT_EQ(states.size(), names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    // The text is read before the trigger, as it names the step that is about to be undone.
    EXPECT_EQ(item("UndoItem")->text(), QStringLiteral("Undo ") + names[i]);
    trigger("UndoItem");
    // With 12 states this is 10 - i: the first undo returns to state 10, just before "Dunkler",
    // and the last one to state 0.
    const std::size_t back = states.size() - 2 - i;
    EXPECT_TRUE(shown() == states[back]);
    // The project is compared as well as the windows, to catch a difference that no control shows.
    EXPECT_EQ(main->project(), projects[back]);
  }
  EXPECT_FALSE(item("UndoItem")->isEnabled());
  EXPECT_EQ(item("RedoItem")->text(), QStringLiteral("Redo Load..."));
  // Starts at 1 because state 0 is already on show; the first redo brings back the load.
  for (std::size_t i = 1; i < states.size(); ++i) {
    trigger("RedoItem");
    EXPECT_TRUE(shown() == states[i]) << "redo " << i;
  }
  EXPECT_FALSE(item("RedoItem")->isEnabled());
}

TEST_F(ProjectTest, ASavedProjectOpensWithTheSameStateAndOutputs) {
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Tilemond 1.40"));
  work();
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Tilemond 1.40")) << "no project yet";
  // Given without an ending; the path checked next shows that ".tilemond" is added.
  saveAs(QStringLiteral("art"));
  EXPECT_EQ(main->ProjectPath(), path(QStringLiteral("art.tilemond")));
  EXPECT_EQ(main->windowTitle(), QStringLiteral("art.tilemond - Tilemond 1.40"));
  // Exports come after the save and must not count as changes, or "New" below would ask about
  // saving.
  calculateAndExport(QStringLiteral(".a"));
  const Shown saved = shown();
  const Project project = main->project();

  trigger("NewItem");  // nothing unsaved: no question
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Tilemond 1.40"));
  // "New" lets go of the picture but keeps choices such as the ticked orange, so a ticked box
  // after opening proves little by itself; the comparison of whole projects does.
  EXPECT_FALSE(main->project().picture);
  EXPECT_TRUE(main->SourcePicture().empty());
  EXPECT_TRUE(box(QStringLiteral("CBoxcolor2"))->isChecked());

  open(QStringLiteral("art.tilemond"));
  EXPECT_EQ(main->project(), project);
  EXPECT_TRUE(shown() == saved);
  EXPECT_EQ(main->windowTitle(), QStringLiteral("art.tilemond - Tilemond 1.40"));
  // Saved and opened under the same path, the project is listed once.
  EXPECT_EQ(main->RecentProjects(), QStringList{path(QStringLiteral("art.tilemond"))});
  EXPECT_FALSE(item("UndoItem")->isEnabled()) << "an opened project starts without steps";
  calculateAndExport(QStringLiteral(".b"));
  expectSameExports(QStringLiteral(".a"), QStringLiteral(".b"));
  EXPECT_TRUE(dialogs.saveQuestions.empty());
}

// Exports the same saved project twice, from the windows under ".w" and from the batch tool under
// ".b". The tool's files carry the button names, so that expectSameExports can pair them.
TEST_F(ProjectTest, TheBatchToolWritesWhatTheWindowsExportForTheirProject) {
  work();
  saveAs(QStringLiteral("art.tilemond"));
  calculateAndExport(QStringLiteral(".w"));
  const auto out = [&](const char* name) { return LocalPath(path(QString::fromLatin1(name))); };
  const test::BatchOutcome batch = test::RunBatchTool(
      {"--project", out("art.tilemond"), "--csv", out("Button6.b"), "--xml", out("Button9.b"),
       "--ldr", out("Button7.b"), "--reduced", out("Button8.b"), "--result", out("result.b"),
       "--instructions", out("instructions.b"), "--preview", out("preview.b")},
      LocalPath(path(QString())));
  // Stops when the tool fails and shows its error text, rather than comparing files it may not
  // have written.
  ASSERT_EQ(batch.status, 0) << batch.err;
  expectSameExports(QStringLiteral(".w"), QStringLiteral(".b"));
}

TEST_F(ProjectTest, APhotoProjectOpensWithItsStudsAndCrop) {
  // The first two channels run from 0 to 255 over the full width and height, and the third flips
  // between 0 and 255 in tiles of 40 x 30. Another crop would therefore give another scaled
  // picture.
  const Picture photo = MakePicture(1200, 900, [](int x, int y) {
    return MakeColour(x * 255 / 1199, y * 255 / 899, (x / 40 + y / 30) % 2 * 255);
  });
  SaveBmp(LocalPath(path(QStringLiteral("photo.bmp"))), photo);
  // Both answers must be waiting before the action runs. The 900 and 600 of the crop have the same
  // 3 to 2 shape as 30 x 20 studs.
  dialogs.studAnswers.push_back(StudCount{30, 20});
  dialogs.cropAnswers.push_back(PhotoCrop{100, 50, 900, 600});
  dialogs.choose(path(QStringLiteral("photo.bmp")));
  trigger("LoadPhotoAction");
  click("Button5");
  click("Button1");
  saveAs(QStringLiteral("photo.tilemond"));
  const Project saved = main->project();
  // Guards the reads through the picture below, which need a value to be there.
  ASSERT_TRUE(saved.picture && saved.picture->studs);
  EXPECT_EQ(*saved.picture->crop, (PhotoCrop{100, 50, 900, 600}));
  const Picture source = main->SourcePicture();
  trigger("NewItem");
  open(QStringLiteral("photo.tilemond"));
  EXPECT_EQ(main->project(), saved);
  // The scaled picture is the source again, 30 wide and not 1200, so the studs and the crop were
  // applied on opening.
  EXPECT_EQ(main->SourcePicture(), source);
  EXPECT_EQ(main->SourcePicture().width(), 30);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The star follows the distance from the saved state, not the fact that something was done:
// undoing back to that state clears it, and saving moves that state to the present one.
TEST_F(ProjectTest, TheStarShowsUnsavedChangesUntilSavedOrUndone) {
  work();
  saveAs(QStringLiteral("art.tilemond"));
  click("Button2");
  EXPECT_EQ(main->windowTitle(), QStringLiteral("art.tilemond* - Tilemond 1.40"));
  trigger("UndoItem");
  EXPECT_EQ(main->windowTitle(), QStringLiteral("art.tilemond - Tilemond 1.40"));
  trigger("RedoItem");
  trigger("SaveProjectItem");  // to its file, without a dialog
  EXPECT_EQ(main->windowTitle(), QStringLiteral("art.tilemond - Tilemond 1.40"));
  // Read back from the file: one 10 from the press in work() and one from the press redone here.
  EXPECT_EQ(ReadProjectFile(LocalPath(path(QStringLiteral("art.tilemond")))).picture->brightness,
            (std::vector<std::int32_t>{10, 10}));
}

// Each case starts from the saved project with one unsaved step, then tries to leave it with the
// given answer. The question must come exactly once, and the work may be replaced only where the
// table says so.
TEST_F(ProjectTest, UnsavedChangesAreAskedAboutThroughTheDialogs) {
  work();
  saveAs(QStringLiteral("art.tilemond"));
  const Project saved = main->project();
  // An empty project to open, so that a change of project is plain to see.
  WriteProjectFile(LocalPath(path(QStringLiteral("other.tilemond"))), Project());

  struct Case {
    const char* what;
    std::function<void()> act;
    SaveAnswer answer;
    bool changed;  // the work is replaced
  };
  const std::vector<Case> cases = {
      {"New, cancelled", [&] { trigger("NewItem"); }, SaveAnswer::kCancel, false},
      {"New, discarded", [&] { trigger("NewItem"); }, SaveAnswer::kDiscard, true},
      {"Open, cancelled", [&] { open(QStringLiteral("other.tilemond")); }, SaveAnswer::kCancel,
       false},
      {"Open, saved first", [&] { open(QStringLiteral("other.tilemond")); }, SaveAnswer::kSave,
       true},
      {"Quit, cancelled", [&] { main->close(); }, SaveAnswer::kCancel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // What the case before left unsaved is let go.
    if (main->undoStack().modified()) dialogs.saveAnswers.push_back(SaveAnswer::kDiscard);
    // Resets to the saved project, so that a case does not depend on what the one before did.
    open(QStringLiteral("art.tilemond"));
    // A cancelled quit is recognised by the window still being visible, so it has to be shown
    // first.
    main->show();
    click("Button5");  // "Dunkler": unsaved
    const Project changed = main->project();
    // Queued only now, because the opening above may itself ask a question and would take this
    // answer.
    dialogs.saveAnswers.push_back(c.answer);
    // Counted from here, since the discards between cases add questions of their own.
    const std::size_t asked = dialogs.saveQuestions.size();
    c.act();
    ASSERT_EQ(dialogs.saveQuestions.size(), asked + 1);
    EXPECT_EQ(dialogs.saveQuestions.back().text,
              QStringLiteral("Save the changes to \"art.tilemond\"?"));
    EXPECT_EQ(main->project() == changed, !c.changed);
    EXPECT_TRUE(main->isVisible());
    // Saving first must put the changed work into the old file, not into the one being opened. The
    // file is then put back, as later cases open it and expect the saved project.
    if (c.answer == SaveAnswer::kSave) {
      EXPECT_EQ(ReadProjectFile(LocalPath(path(QStringLiteral("art.tilemond")))), changed);
      WriteProjectFile(LocalPath(path(QStringLiteral("art.tilemond"))), saved);
    }
  }
  // Quit with the changes discarded closes the window.
  dialogs.saveAnswers.push_back(SaveAnswer::kDiscard);
  // The last case was a cancelled quit and left its change unsaved, so this opening uses up the
  // first discard; the second one is for the close below.
  open(QStringLiteral("art.tilemond"));
  click("Button5");
  dialogs.saveAnswers.push_back(SaveAnswer::kDiscard);
  main->close();
  EXPECT_FALSE(main->isVisible());
}

// The work has steps but no project file. Closing then asks nothing, unlike the same close with a
// saved project that was changed.
TEST_F(ProjectTest, AUserWhoNeverSavesIsNeverAskedOnQuit) {
  work();
  main->show();
  main->close();  // an unanswered question would fail the test
  EXPECT_FALSE(main->isVisible());
  EXPECT_TRUE(dialogs.saveQuestions.empty());
}

// The project keeps the reduced picture on its own, so the mosaic can be shown, laid and exported
// without the source. A fresh reduction cannot, and is refused with a message that names the step.
TEST_F(ProjectTest, AProjectWhosePictureIsGoneShowsAndExportsItsMosaic) {
  work();
  saveAs(QStringLiteral("art.tilemond"));
  calculateAndExport(QStringLiteral(".a"));
  const Picture reduced = main->ReducedPicture();
  QFile::remove(path(QStringLiteral("road.bmp")));
  // Empties the window, so that what is shown afterwards can only come from the project file.
  trigger("NewItem");
  open(QStringLiteral("art.tilemond"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(
      dialogs.messages[0].text.contains(QStringLiteral("road.bmp\" of this project is missing")))
      << dialogs.messages[0].text.toStdString();
  EXPECT_EQ(main->ReducedPicture(), reduced);
  EXPECT_TRUE(main->SourcePicture().empty());
  calculateAndExport(QStringLiteral(".b"));
  expectSameExports(QStringLiteral(".a"), QStringLiteral(".b"));
  click("Button1");  // reducing needs the picture
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("\"Brickcolor ->\" needs it")));
  // The refused reduction leaves the old mosaic in place instead of an empty one.
  EXPECT_EQ(main->ReducedPicture(), reduced);
}

TEST_F(ProjectTest, APictureNamedAsAPipeIsNeverRead) {
  work();
  saveAs(QStringLiteral("art.tilemond"));
  Project project = ReadProjectFile(LocalPath(path(QStringLiteral("art.tilemond"))));
  const std::string pipe = LocalPath(path(QStringLiteral("pipe")));
  // Nobody writes to this pipe, so an ordinary open for reading would wait for ever and hang the
  // test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The rest of the project stays valid; just the picture's path now leads to the pipe.
  project.picture->path = pipe;
  WriteProjectFile(LocalPath(path(QStringLiteral("pipe.tilemond"))), project);
  open(QStringLiteral("pipe.tilemond"));  // would block on reading the pipe
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("is missing")));
}

TEST_F(ProjectTest, ARefusedProjectChangesNothing) {
  work();
  const Project before = main->project();
  QFile file(path(QStringLiteral("bad.tilemond")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The edit holds two numbers where one takes three, as in {0, 0, 4} in the pencil test, so the
  // file is well-formed JSON but no valid project.
  file.write("{\"tilemond-project\": 1, \"edits\": [[1, 2]]}");
  file.close();
  open(QStringLiteral("bad.tilemond"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("cannot be opened")));
  EXPECT_EQ(main->project(), before);
  // The work was never saved, so a path here would be that of the refused file.
  EXPECT_TRUE(main->ProjectPath().isEmpty());
  EXPECT_TRUE(dialogs.saveQuestions.empty()) << "refused before anything is asked";
}

TEST_F(ProjectTest, AnEditStrokeOnTheProjectShowsInTheReducedPictureAndUndoes) {
  work();
  const Picture reduced = main->ReducedPicture();
  // The two edits lie in the first and last cell of the 23 x 17 picture, so they also cover both
  // ends of the range. The 4 comes out as black in both cells.
  main->DoStep(EditStep("Pencil", main->project(), {{0, 0, 4}, {22, 16, 4}}));
  EXPECT_EQ(item("UndoItem")->text(), QStringLiteral("Undo Pencil"));
  EXPECT_EQ(main->ReducedPicture().pixel(0, 0), 0x000000);
  EXPECT_EQ(main->ReducedPicture().pixel(22, 16), 0x000000);
  // A new reduction keeps the edits over it.
  click("Button2");
  click("Button1");
  EXPECT_EQ(main->ReducedPicture().pixel(0, 0), 0x000000);
  // Three steps back: the reduction, the brightness press and the pencil stroke. The picture then
  // equals the one kept before the stroke.
  trigger("UndoItem");
  trigger("UndoItem");
  trigger("UndoItem");
  EXPECT_EQ(main->ReducedPicture(), reduced);
  EXPECT_TRUE(main->project().edits.empty());
}

// Changing the catalogue drops the reduced picture. Undo must therefore bring back the picture and
// the number of colours together with the name.
TEST_F(ProjectTest, AnotherCatalogueIsOneStepBack) {
  work();
  const Shown before = shown();
  trigger("CatalogueTilesItem");
  EXPECT_EQ(main->project().catalogue.builtIn, "tiles");
  EXPECT_TRUE(main->ReducedPicture().empty());
  trigger("UndoItem");
  EXPECT_EQ(main->project().catalogue.builtIn, "classic");
  EXPECT_TRUE(shown() == before);
  EXPECT_EQ(main->workspace().ColourCount, 13);
  trigger("RedoItem");
  EXPECT_EQ(main->project().catalogue.builtIn, "tiles");
  // Redo has to switch the workspace's colours too, not just the name in the project.
  EXPECT_NE(main->workspace().ColourCount, 13);
}

}  // namespace
}  // namespace tilemond
