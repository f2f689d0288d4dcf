// "Edit studs..." and "Adjustments..." on the main window's project: the edits are a layer over
// the reduction, kept by a new "Brickcolor ->", laid by "Calculate", one undo step a stroke; the
// adjustments change the source and the next reduction, one undo step a slider drag.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "core/catalogue/catalogue.h"
#include "core/colour/adjustments.h"
#include "core/colour/brightness.h"
#include "forms_fixture.h"
#include "ui/adjustments_panel.h"
#include "ui/editor_view.h"
#include "ui/picture_view.h"
#include "ui/stud_editor.h"

namespace tilemond {
namespace {

using EditorCommandsTest = FormsTest;

void Trigger(TMainForm& main, const char* name) {
  main.findChild<QAction*>(QString::fromLatin1(name))->trigger();
}

// Clicks stud (x, y) in the editor with its tool.
void ClickStud(TStudEditor& editor, int x, int y) {
  const int zoom = editor.view()->zoom();
  QTest::mouseClick(editor.view(), Qt::LeftButton, {},
                    QPoint(x * zoom + zoom / 2, y * zoom + zoom / 2));
}

Picture Gradient() {
  return MakePicture(16, 12, [](int x, int y) { return MakeColour(x * 16, y * 20, 128); });
}

TEST_F(EditorCommandsTest, QuitAsksBeforePaintedStudsOfNoProjectAreLost) {
  load(writeBmp(QStringLiteral("g.bmp"), Gradient()));
  click("Button1");
  main->show();
  Trigger(*main, "EditStudsItem");
  main->StudEditor->setCurrentColour(8);
  ClickStud(*main->StudEditor, 3, 4);

  dialogs.saveAnswers.push_back(SaveAnswer::kCancel);
  main->close();
  ASSERT_EQ(dialogs.saveQuestions.size(), 1u);
  EXPECT_EQ(dialogs.saveQuestions[0].text,
            QStringLiteral("The mosaic has changes that are saved in no project. Save them?"));
  EXPECT_TRUE(main->isVisible());

  dialogs.saveAnswers.push_back(SaveAnswer::kDiscard);
  main->close();
  EXPECT_FALSE(main->isVisible());
}

TEST_F(EditorCommandsTest, EditsLieOverEveryReductionAndCalculateLaysThem) {
  Trigger(*main, "EditStudsItem");
  ASSERT_EQ(dialogs.messages.size(), 1u) << "nothing reduced yet: it says so";
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Brickcolor ->")));

  load(writeBmp(QStringLiteral("g.bmp"), Gradient()));
  click("Button1");
  const Picture reduced = main->ReducedPicture();
  Trigger(*main, "EditStudsItem");
  TStudEditor* editor = main->StudEditor;
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  const Colour purple = main->workspace().Palette[8].Value;
  editor->setCurrentColour(8);
  ClickStud(*editor, 3, 4);
  EXPECT_EQ(main->ReducedPicture().pixel(3, 4), purple);
  EXPECT_EQ(main->project().edits, (std::vector<StudEdit>{{3, 4, 8}}));

  // Another matching: a new reduction, the edit over it.
  Trigger(*main, "MatchPerceptualItem");
  click("Button1");
  EXPECT_EQ(main->ReducedPicture().pixel(3, 4), purple);
  EXPECT_NE(main->ReducedPicture(), reduced);
  EXPECT_EQ(editor->view()->mosaic(), main->ReducedPicture()) << "the editor shows it too";

  click("Button3");
  EXPECT_EQ(bild->drawing().pixel(3 * 10 + 5, 4 * 10 + 5), purple) << "laid as edited";

  // One stroke, one step: undo takes the stud back to the reduction's colour.
  Trigger(*main, "MatchRgbItem");
  click("Button1");
  while (main->undoStack().canUndo() && main->undoStack().undoName() != "Pencil") main->Undo();
  ASSERT_EQ(main->undoStack().undoName(), "Pencil");
  EXPECT_EQ(main->ReducedPicture().pixel(3, 4), purple);
  main->Undo();  // the stroke
  EXPECT_EQ(main->ReducedPicture(), reduced);
  EXPECT_TRUE(main->project().edits.empty());
  EXPECT_EQ(editor->view()->mosaic(), reduced);
  main->Redo();
  EXPECT_EQ(main->ReducedPicture().pixel(3, 4), purple);

  editor->ClearEditsButton->click();
  EXPECT_EQ(main->ReducedPicture(), reduced);
  EXPECT_TRUE(main->project().edits.empty());
  EXPECT_TRUE(dialogs.messages.size() == 1u) << dialogs.messages.back().text.toStdString();
}

TEST_F(EditorCommandsTest, AdjustmentsChangeTheSourceAndTheNextReductionOneStepADrag) {
  Trigger(*main, "AdjustmentsItem");
  ASSERT_EQ(dialogs.messages.size(), 1u) << "no picture yet";
  dialogs.messages.clear();

  const Picture picture = Gradient();
  load(writeBmp(QStringLiteral("g.bmp"), picture));
  click("Button2");  // "Heller": the adjustments follow the presses
  Trigger(*main, "AdjustmentsItem");
  TAdjustmentsPanel* panel = main->AdjustmentsPanel;
  ASSERT_NE(panel, nullptr);
  const std::size_t steps = main->undoStack().undoCount();
  for (int v : {10, 20, 35}) panel->Sliders[1]->setValue(v);  // one drag of "Contrast"
  panel->Sliders[2]->setValue(-100);
  EXPECT_EQ(main->undoStack().undoCount(), steps + 2);
  EXPECT_EQ(main->project().picture->adjustments, (Adjustments{0, 35, -100}));

  Picture want = picture;
  ShiftPictureBrightness(want, 10);
  AdjustPicture(want, {0, 35, -100});
  EXPECT_EQ(main->SourcePicture(), want);
  click("Button1");
  Catalogue all = main->workspace();
  for (int c = 0; c < all.ColourCount; ++c) all.Palette[c].Enabled = 1;
  EXPECT_EQ(main->ReducedPicture(), ReducePictureAs(all, want, ColourChoice{}));

  click("Button2");  // pressed after the adjustments, still under them
  ShiftPictureBrightness(want = picture, 20);
  AdjustPicture(want, {0, 35, -100});
  EXPECT_EQ(main->SourcePicture(), want);

  main->Undo();  // the press
  main->Undo();  // the reduction
  main->Undo();  // the saturation
  EXPECT_EQ(panel->Sliders[2]->value(), 0) << "the panel shows the project";
  main->Undo();  // the contrast, whole
  EXPECT_EQ(main->project().picture->adjustments, Adjustments{});
  ShiftPictureBrightness(want = picture, 10);
  EXPECT_EQ(main->SourcePicture(), want);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Edits made on the mosaic of one picture name no studs of another's: the reduction of a picture
// of another size drops them in its own step, where laying them over it would fail.
TEST_F(EditorCommandsTest, ClearEditsGivesWhatBrickcolorMakesOfRoundPartsOnTheirBacking) {
  Trigger(*main, "CatalogueArtItem");
  load(writeBmp(QStringLiteral("g.bmp"), Gradient()));
  click("Button1");
  const Picture reduced = main->ReducedPicture();
  Trigger(*main, "EditStudsItem");
  main->StudEditor->setCurrentColour(0);
  ClickStud(*main->StudEditor, 3, 4);
  ASSERT_FALSE(main->ReducedPicture() == reduced);
  main->StudEditor->findChild<QPushButton*>(QStringLiteral("ClearEdits"))->click();
  EXPECT_TRUE(main->ReducedPicture() == reduced);
  EXPECT_TRUE(main->project().edits.empty());
}

TEST_F(EditorCommandsTest, AReductionOfAnotherSizeDropsTheEditsInItsStep) {
  load(writeBmp(QStringLiteral("g.bmp"), Gradient()));
  click("Button1");
  Trigger(*main, "EditStudsItem");
  main->StudEditor->setCurrentColour(8);
  ClickStud(*main->StudEditor, 15, 11);  // the last stud, outside the next picture
  const Project edited = main->project();
  ASSERT_EQ(edited.edits.size(), 1u);

  load(writeBmp(QStringLiteral("small.bmp"), Picture(6, 5, 0x0000FF)));
  click("Button1");
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.back().text.toStdString();
  EXPECT_TRUE(main->project().edits.empty());
  EXPECT_EQ(main->ReducedPicture(), Picture(6, 5, main->workspace().Palette[3].Value));
  main->Undo();  // the reduction and the dropped edits, in one step
  EXPECT_EQ(main->project().edits, edited.edits);
  EXPECT_EQ(main->project().mosaic, edited.mosaic);
}

// A layout run lets events run while it reads the reduced picture: a stroke that comes then is
// refused with its reason and changes nothing, and the run lays the mosaic it started with.
TEST_F(EditorCommandsTest, AStrokeDuringALayoutRunIsRefused) {
  load(writeBmp(QStringLiteral("g.bmp"), Gradient()));
  click("Button1");
  const Picture reduced = main->ReducedPicture();
  Trigger(*main, "EditStudsItem");
  TStudEditor* editor = main->StudEditor;
  editor->setCurrentColour(8);
  bool ran = false;
  QMetaObject::invokeMethod(
      main.get(),
      [&] {
        ran = main->gate().running();
        ClickStud(*editor, 3, 4);
      },
      Qt::QueuedConnection);
  click("Button3");
  ASSERT_TRUE(ran);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("while \"Calculate\"")));
  EXPECT_EQ(main->ReducedPicture(), reduced);
  EXPECT_EQ(editor->view()->mosaic(), reduced);
  EXPECT_TRUE(main->project().edits.empty());
  EXPECT_EQ(bild->drawing().pixel(3 * 10 + 5, 4 * 10 + 5), reduced.pixel(3, 4));
}

}  // namespace
}  // namespace tilemond
