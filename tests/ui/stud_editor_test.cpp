// The stud editor through its real widgets: the tools as strokes, one undo step each, the
// colours it offers, the zoom and the grid.
#include "ui/stud_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "core/catalogue/catalogue.h"
#include "core/project/steps.h"
#include "core/project/undo.h"
#include "forms_fixture.h"
#include "ui/editor_view.h"

namespace tilemond {
namespace {

// A project of its own with its undo stack, as the main window holds one.
class TestHost : public EditorHost {
 public:
  TestHost() {
    FillCatalogue(catalogue_);
    project_.picture = ProjectPicture{};
    // 12 x 8 studs of White (0) with a Black (4) band in rows 2 and 3.
    Mosaic mosaic{12, 8, std::vector<std::uint8_t>(96, 0)};
    // Cells are stored row by row, so row 2 takes indices 24 to 35 and row 3 takes 36 to 47.
    for (int x = 0; x < 12; ++x) mosaic.cells[2 * 12 + x] = mosaic.cells[3 * 12 + x] = 4;
    project_.mosaic = mosaic;
    // The project's mosaic and this copy start out equal. Steps change only the project's, so the
    // copy stays as the state that clearing the edits must bring back.
    unedited_ = mosaic;
    project_.choices.colours[5] = false;  // Yellow not enabled
  }
  const Project& project() const override { return project_; }
  const Catalogue& catalogue() const override { return catalogue_; }
  // The stack applies the step to the project before the editor is told to show it, or the view
  // would draw the old state. The stack takes over ownership of the step.
  void takeStep(std::unique_ptr<ProjectStep> step) override {
    undo.apply(project_, std::move(step));
    if (editor) editor->ShowProject();
  }
  Mosaic uneditedMosaic() const override { return unedited_; }
  // Undoing changes the project behind the editor's back, so it has to be refreshed here. The
  // editor must be set by then.
  void undoOnce() {
    undo.undo(project_);
    editor->ShowProject();
  }
  // The project must hold a mosaic, and x and y must lie within 12 x 8: neither is checked.
  int cell(int x, int y) const { return project_.mosaic->cells[y * 12 + x]; }

  UndoStack undo;
  // Not owned. It stays null until the fixture has built the editor, which itself needs a host
  // first.
  TStudEditor* editor = nullptr;

 private:
  Catalogue catalogue_;
  Project project_;
  Mosaic unedited_;
};

class StudEditorTest : public testing::Test {
 protected:
  StudEditorTest() : editor(host) {
    host.editor = &editor;
    editor.show();
    // At() relies on this zoom of 10 pixels a stud, under which stud (4, 2) has its centre at (45,
    // 25).
    editor.view()->setZoom(10);
  }
  // The centre of stud (x, y) in the view.
  QPoint At(int x, int y) const { return {x * 10 + 5, y * 10 + 5}; }
  // A press and a release on the same stud, which makes a whole stroke of its own.
  void Click(int x, int y) { QTest::mouseClick(editor.view(), Qt::LeftButton, {}, At(x, y)); }

  // The host must be declared before the editor: the editor is built from it, and members are
  // destroyed in reverse order, so the host outlives the editor.
  TestHost host;
  TStudEditor editor;
};

TEST_F(StudEditorTest, TheColoursOfferedAreTheEnabledOnesByName) {
  const Catalogue& catalogue = host.catalogue();
  // One fewer than the catalogue has, because the host disabled Yellow.
  EXPECT_EQ(editor.ColourBox->count(), catalogue.ColourCount - 1);
  EXPECT_EQ(editor.ColourBox->findText(QStringLiteral("Yellow")), -1);
  EXPECT_GE(editor.ColourBox->findText(QStringLiteral("Red")), 0);
  // The number is the colour's index in the catalogue, not its row in the box, where the disabled
  // colour has no row.
  editor.setCurrentColour(3);
  EXPECT_EQ(editor.ColourBox->currentText(), QStringLiteral("Red"));
}

TEST_F(StudEditorTest, APencilDragIsOneStepThatUndoTakesBackWhole) {
  editor.setCurrentColour(3);  // Red
  // The mouse jumps from stud 1 to 4 and then to (9, 6), with no events between, so the editor has
  // to fill in the studs it skipped.
  QTest::mousePress(editor.view(), Qt::LeftButton, {}, At(1, 5));
  QTest::mouseMove(editor.view(), At(4, 5));
  QTest::mouseMove(editor.view(), At(9, 6));
  QTest::mouseRelease(editor.view(), Qt::LeftButton, {}, At(9, 6));
  EXPECT_EQ(host.undo.undoCount(), 1u);
  EXPECT_EQ(host.undo.undoName(), "Pencil");
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(host.cell(x, 5), 3) << x;  // no gaps
  EXPECT_EQ(host.cell(9, 6), 3);
  EXPECT_EQ(host.cell(0, 5), 0);
  // The view holds colour values where the project holds indices, so this shows that the change
  // has reached the screen too.
  EXPECT_EQ(editor.view()->mosaic().pixel(9, 6), host.catalogue().Palette[3].Value);
  host.undoOnce();
  for (int x = 0; x < 12; ++x) EXPECT_EQ(host.cell(x, 5), 0) << x;
  // Undoing takes back the list of edits as well as the cells.
  EXPECT_TRUE(host.project().edits.empty());
}

TEST_F(StudEditorTest, APencilStrokeSetsEveryStudItCrossesOnceInTheOrderDrawn) {
  editor.setCurrentColour(3);  // Red, a colour no stud has yet
  // Along every row, turning at the ends, then back across the whole mosaic twice: the
  // crossings set nothing again.
  std::vector<StudEdit> expected;
  QTest::mousePress(editor.view(), Qt::LeftButton, {}, At(0, 0));
  for (int y = 0; y < 8; ++y) {
    // Even rows run from 0 to 11 and odd rows from 11 to 0, so each turn is a step of one stud
    // straight down.
    const int from = y % 2 == 0 ? 0 : 11;
    const int to = 11 - from;
    // The loop has no condition of its own: it stops after the stud at `to` has been added, so
    // both ends of the row are included.
    for (int x = from;; x += to > from ? 1 : -1) {
      expected.push_back({x, y, 3});
      if (x == to) break;
    }
    QTest::mouseMove(editor.view(), At(from, y));
    QTest::mouseMove(editor.view(), At(to, y));
  }
  // The last row ends at (0, 7). From there the stroke crosses to the opposite corner and back,
  // over studs that are all set already.
  QTest::mouseMove(editor.view(), At(11, 0));
  QTest::mouseMove(editor.view(), At(0, 7));
  QTest::mouseRelease(editor.view(), Qt::LeftButton, {}, At(0, 7));
  EXPECT_EQ(host.undo.undoCount(), 1u);
  // Comparing the whole list checks the order and that no stud appears twice: 96 edits for 12 x 8
  // studs.
  EXPECT_EQ(host.project().edits, expected);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(host.cell(x, y), 3) << x << ", " << y;
  }

  // The next stroke starts afresh: it sets studs the one before set, once more.
  editor.setCurrentColour(1);
  // The stroke goes out to stud 4 and back to 2, and the way back adds nothing, so three edits
  // follow the 96 of the first stroke.
  QTest::mousePress(editor.view(), Qt::LeftButton, {}, At(2, 3));
  QTest::mouseMove(editor.view(), At(4, 3));
  QTest::mouseMove(editor.view(), At(2, 3));
  QTest::mouseRelease(editor.view(), Qt::LeftButton, {}, At(2, 3));
  expected.insert(expected.end(), {{2, 3, 1}, {3, 3, 1}, {4, 3, 1}});
  EXPECT_EQ(host.project().edits, expected);
}

TEST_F(StudEditorTest, FillReplaceAndTheEyedropper) {
  editor.setTool(TStudEditor::Tool::kFill);
  editor.setCurrentColour(1);  // Blue
  Click(5, 2);                 // the black band
  // The fill started in row 2 and has to reach the other row of the band, but stop at the White
  // studs of row 4.
  EXPECT_EQ(host.cell(0, 3), 1);
  EXPECT_EQ(host.cell(0, 4), 0);
  EXPECT_EQ(host.undo.undoName(), "Fill");

  editor.setTool(TStudEditor::Tool::kReplace);
  editor.setCurrentColour(6);  // Gree
  Click(0, 0);                 // every White stud
  // The band separates this stud from the clicked one, so a fill from (0, 0) would not have
  // reached it. Replacing works on the colour wherever it lies.
  EXPECT_EQ(host.cell(11, 7), 6);
  EXPECT_EQ(host.cell(3, 2), 1);
  EXPECT_EQ(host.undo.undoCount(), 2u);

  editor.setTool(TStudEditor::Tool::kEyedropper);
  Click(3, 3);
  EXPECT_EQ(editor.currentColour(), 1);
  EXPECT_EQ(editor.ColourBox->currentText(), QStringLiteral("Blue"));
  EXPECT_EQ(host.undo.undoCount(), 2u) << "the eyedropper changes no stud";

  EXPECT_TRUE(editor.ClearEditsButton->isEnabled());
  // Clearing brings back the unedited mosaic and empties the edits, which leaves the button
  // nothing to do.
  editor.ClearEditsButton->click();
  EXPECT_EQ(*host.project().mosaic, host.uneditedMosaic());
  EXPECT_TRUE(host.project().edits.empty());
  EXPECT_FALSE(editor.ClearEditsButton->isEnabled());
  // Clearing is a step of its own, so one undo restores both the fill and the replacement.
  host.undoOnce();
  EXPECT_EQ(host.cell(11, 7), 6);
}

TEST_F(StudEditorTest, TheStudUnderTheMouseIsNamed) {
  QTest::mouseMove(editor.view(), At(4, 2));
  // The label counts studs from 1, while the code counts from 0: (4, 2) reads "5, 3".
  EXPECT_EQ(editor.StudLabel->text(), QStringLiteral("Stud 5, 3: Black"));
  QTest::mouseMove(editor.view(), At(11, 7));
  EXPECT_EQ(editor.StudLabel->text(), QStringLiteral("Stud 12, 8: White"));
}

TEST_F(StudEditorTest, ZoomWithCtrlWheelKeysAndFitAndAGridWhenZoomedIn) {
  EditorView* view = editor.view();
  EXPECT_EQ(view->size(), QSize(120, 80));
  // An angle of 120 is one notch of an ordinary mouse wheel, and it is sent with Ctrl held down.
  QWheelEvent in(At(2, 2), view->mapToGlobal(At(2, 2)), {}, {0, 120}, Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view, &in);
  EXPECT_EQ(view->zoom(), 12);
  // Zooming moves between fixed steps. The 10 set by the fixture is not one of them: one step in
  // gives 12, and one step out from there gives 8.
  editor.findChild<QPushButton*>(QStringLiteral("ZoomOut"))->click();
  EXPECT_EQ(view->zoom(), 8);
  editor.activateWindow();
  // Key presses go to the active window, so the test must wait until the editor is that window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  QTest::keyClick(&editor, Qt::Key_Minus);
  EXPECT_EQ(view->zoom(), 6);
  EXPECT_FALSE(view->gridShown());
  QTest::keyClick(&editor, Qt::Key_Plus);
  EXPECT_EQ(editor.ZoomLabel->text(), QStringLiteral("8 pixels a stud"));

  editor.findChild<QPushButton*>(QStringLiteral("ZoomFit"))->click();
  const QSize room = editor.findChild<QScrollArea*>()->viewport()->size();
  // The fitted mosaic must lie wholly within the visible part of the scroll area, in both
  // directions.
  EXPECT_LE(view->width(), room.width());
  EXPECT_LE(view->height(), room.height());
  // One step more would not fit.
  EXPECT_TRUE(12 * (view->zoom() + 1) > room.width() || 8 * (view->zoom() + 1) > room.height());

  view->setZoom(16);
  ASSERT_TRUE(view->gridShown());
  const QImage shown = view->grab().toImage();
  // At 16 pixels a stud, x = 16 is the first column of the second stud, where the line is drawn.
  // The pixel at x = 8 lies in the middle of the first stud.
  EXPECT_EQ(shown.pixel(16, 5), qRgb(0x80, 0x80, 0x80)) << "a grid line between two studs";
  EXPECT_EQ(shown.pixel(8, 5), qRgb(0xFF, 0xFF, 0xFF)) << "inside a White stud";
}

}  // namespace
}  // namespace tilemond
