// The result window: its start, its export controls, the spin buttons and the grid.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "core/base/colour.h"
#include "documents/preview.h"
#include "forms_fixture.h"
#include "ui/drawing_view.h"
#include "ui/up_down.h"

namespace tilemond {
namespace {

class ResultWindowTest : public FormsTest {
 protected:
  // Loads, reduces and lays a one-colour picture `width` x `height` at stud size `stud`.
  void layOut(int width, int height, int stud) {
    load(writeBmp(QStringLiteral("plain.bmp"), Picture(width, height, 0x0000FF)));
    click("Button1");
    main->TrackBar1->setValue(stud);
    click("Button3");
  }
};

TEST_F(ResultWindowTest, StartsHiddenWithItsDesignedState) {
  EXPECT_TRUE(bild->isHidden());
  EXPECT_EQ(bild->windowTitle(), QStringLiteral("Ergebnis"));
  EXPECT_EQ(bild->Edit1->text(), QStringLiteral("80"));
  EXPECT_EQ(bild->Edit2->text(), QStringLiteral("4"));
  EXPECT_EQ(bild->Edit3->text(), QStringLiteral("4"));
  EXPECT_TRUE(bild->RadioButton2->isChecked());
  EXPECT_FALSE(bild->RadioButton1->isChecked());
  EXPECT_EQ(bild->RadioButton1->text(), QStringLiteral("Bitmap "));
  EXPECT_TRUE(bild->Label1->isEnabled());
  EXPECT_TRUE(bild->TrackBar1->isEnabled());
  EXPECT_FALSE(bild->CheckBox1->isChecked());
  EXPECT_EQ(bild->CheckBox1->text(), QStringLiteral("Paint Grid"));
  EXPECT_EQ(bild->GroupBox1->title(), QStringLiteral("Export"));
  EXPECT_EQ(bild->GroupBox1->geometry(), QRect(8, 8, 497, 57));
  EXPECT_EQ(bild->Button1->geometry(), QRect(208, 24, 75, 25));
  EXPECT_EQ(bild->UpDownX->geometry(), QRect(456, 16, 33, 16));
  EXPECT_EQ(bild->UpDownY->geometry(), QRect(456, 32, 33, 16));
  EXPECT_EQ(bild->Image1->geometry(), QRect(8, 72, 497, 281));
  EXPECT_TRUE(bild->Image2->isHidden());
  for (QLineEdit* edit : {bild->Edit1, bild->Edit2, bild->Edit3}) EXPECT_FALSE(edit->isEnabled());
}

TEST_F(ResultWindowTest, ExportFrameRunsAboveTheControlsItHolds) {
  // The controls stand from 8 pixels below the box's top; its frame must enclose them, not cut
  // through them. Column 290 lies between "Save..." and "Paint Grid", so only the frame and the
  // ground show there.
  const QImage box = bild->GroupBox1->grab().toImage();
  const QRgb ground = box.pixel(290, 0);
  int frameTop = 1;
  while (frameTop < box.height() && box.pixel(290, frameTop) == ground) ++frameTop;
  int controlsTop = box.height();
  for (QWidget* control : bild->GroupBox1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    controlsTop = std::min(controlsTop, control->y());
  }
  EXPECT_EQ(controlsTop, 8);
  EXPECT_LT(frameTop, controlsTop);
}

TEST_F(ResultWindowTest, BitmapChoiceDisablesTheQualityButKeepsIt) {
  bild->TrackBar1->setValue(35);
  bild->RadioButton1->click();
  EXPECT_FALSE(bild->Label1->isEnabled());
  EXPECT_FALSE(bild->TrackBar1->isEnabled());
  EXPECT_EQ(bild->TrackBar1->value(), 35);
  EXPECT_EQ(bild->Edit1->text(), QStringLiteral("35"));
  bild->RadioButton2->click();
  EXPECT_TRUE(bild->Label1->isEnabled());
  EXPECT_TRUE(bild->TrackBar1->isEnabled());
}

TEST_F(ResultWindowTest, SpinButtonsStopAtTheirLimitsWithoutCallingTheHandler) {
  struct Case {
    UpDown* upDown;
    QLineEdit* edit;
  };
  for (const Case& c : {Case{bild->UpDownX, bild->Edit2}, Case{bild->UpDownY, bild->Edit3}}) {
    SCOPED_TRACE(c.upDown->objectName().toStdString());
    QSignalSpy handled(c.upDown, &UpDown::clicked);
    c.upDown->downButton()->click();
    c.upDown->downButton()->click();
    EXPECT_EQ(c.edit->text(), QStringLiteral("2"));
    EXPECT_EQ(handled.count(), 2);
    c.edit->setText(QStringLiteral("untouched"));
    c.upDown->downButton()->click();
    EXPECT_EQ(c.upDown->position(), 2) << "no wrap-around to 100";
    EXPECT_EQ(handled.count(), 2);
    EXPECT_EQ(c.edit->text(), QStringLiteral("untouched"));

    c.upDown->setPosition(99);
    c.upDown->upButton()->click();
    EXPECT_EQ(c.edit->text(), QStringLiteral("100"));
    c.upDown->upButton()->click();
    EXPECT_EQ(c.upDown->position(), 100);
    EXPECT_EQ(handled.count(), 3);
  }
}

TEST_F(ResultWindowTest, GridLinesFallOnEveryStepthStudBoundary) {
  const int s = 6;
  struct Case {
    int widthStuds;
    std::vector<int> studsWithLine;
    std::vector<int> studsWithout;
  };
  // With a drawing 8 studs wide the line of stud 8 lies outside the picture.
  const Case cases[] = {{10, {0, 4, 8}, {1, 2, 3, 5, 9}}, {8, {0, 4}, {2, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widthStuds);
    layOut(c.widthStuds, 3, s);
    if (!bild->CheckBox1->isChecked()) bild->CheckBox1->click();
    EXPECT_EQ(bild->Image1->width(), c.widthStuds * s);
    // Row 2 * s + 2 lies inside a brick, away from silver edges, on an even pixel row.
    const int y = s + 2;
    for (int stud : c.studsWithLine) EXPECT_EQ(ShownPixel(bild->Image1, stud * s, y), kBlack);
    for (int stud : c.studsWithout) EXPECT_NE(ShownPixel(bild->Image1, stud * s, y), kBlack);
    EXPECT_EQ(ShownPixel(bild->Image1, 2 * s + 2, 0), kBlack) << "the horizontal line at y 0";
  }
}

TEST_F(ResultWindowTest, UntickingOrChangingTheStepLeavesNoOldLines) {
  layOut(10, 5, 5);
  const QImage clean = bild->Image1->grab().toImage();
  bild->CheckBox1->click();
  const QImage withGrid = bild->Image1->grab().toImage();
  EXPECT_NE(withGrid, clean);
  EXPECT_EQ(bild->drawing().grid(), (GridSettings{true, 4, 4}));

  bild->UpDownX->upButton()->click();  // step 5 across: the line at stud 4 goes
  EXPECT_EQ(bild->Edit2->text(), QStringLiteral("5"));
  EXPECT_EQ(ShownPixel(bild->Image1, 4 * 5, 6), bild->drawing().cleanPixel(4 * 5, 6));
  EXPECT_EQ(ShownPixel(bild->Image1, 5 * 5, 6), kBlack);
  bild->CheckBox1->click();
  EXPECT_EQ(bild->Image1->grab().toImage(), clean);

  // A step change while the grid is off changes only the edit; the next tick uses it.
  bild->UpDownY->upButton()->click();
  EXPECT_EQ(bild->Image1->grab().toImage(), clean);
  bild->CheckBox1->click();
  EXPECT_EQ(bild->drawing().grid(), (GridSettings{true, 5, 5}));
}

TEST_F(ResultWindowTest, StudsShowTheBricksAsBuiltUnderTheGridAndUntickingRestoresTheDrawing) {
  EXPECT_FALSE(bild->CheckBoxStuds->isChecked());
  EXPECT_EQ(bild->CheckBoxStuds->text(), QStringLiteral("Studs"));
  const QRect studs = bild->CheckBoxStuds->geometry();
  EXPECT_TRUE(bild->GroupBox1->rect().contains(studs));
  EXPECT_FALSE(studs.intersects(bild->CheckBox1->geometry()));

  layOut(6, 4, 12);
  const QImage clean = bild->Image1->grab().toImage();
  bild->CheckBoxStuds->click();
  const StudPreview preview(bild->drawing(), 12);
  for (const int y : {3, 6, 17, 30}) {
    std::vector<Colour> row(72);
    preview.renderRow(y, 0, 72, row.data());
    for (const int x : {3, 6, 11, 40})
      EXPECT_EQ(ShownPixel(bild->Image1, x, y), row[x]) << x << "," << y;
  }
  bild->CheckBox1->click();
  EXPECT_EQ(ShownPixel(bild->Image1, 0, 6), kBlack) << "the grid's dots over the studs";
  bild->CheckBox1->click();
  bild->CheckBoxStuds->click();
  EXPECT_EQ(bild->Image1->grab().toImage(), clean);
}

TEST_F(ResultWindowTest, ClosingHidesAndTheNextRunShowsItAgain) {
  layOut(3, 3, 5);
  EXPECT_TRUE(bild->isVisible());
  bild->close();
  EXPECT_TRUE(bild->isHidden());
  click("Button3");
  EXPECT_TRUE(bild->isVisible());
  bild->showMinimized();
  click("Button3");
  EXPECT_FALSE(bild->isMinimized());
}

TEST_F(ResultWindowTest, HugeDrawingShowsScrollsAndTakesItsGridWithoutARaster) {
  // 999 x 999 studs at 30 pixels: 29970 x 29970 pixels, never held as one picture.
  bild->PrepareForRun(30, 999, 999);
  bild->drawing().addBrick({997, 998, 2, 1, 0x00FFFF});
  bild->show();
  EXPECT_EQ(bild->Image1->size(), QSize(29970, 29970));
  bild->Scroller->horizontalScrollBar()->setValue(bild->Scroller->horizontalScrollBar()->maximum());
  bild->Scroller->verticalScrollBar()->setValue(bild->Scroller->verticalScrollBar()->maximum());
  QWidget* viewport = bild->Scroller->viewport();
  const QPoint brickInside = bild->Image1->mapTo(viewport, QPoint(997 * 30 + 5, 998 * 30 + 7));
  const QPoint uncovered = bild->Image1->mapTo(viewport, QPoint(996 * 30 + 5, 998 * 30 + 7));
  ASSERT_TRUE(viewport->rect().contains(brickInside));
  EXPECT_EQ(ShownPixel(viewport, brickInside.x(), brickInside.y()), 0x00FFFF);
  EXPECT_EQ(ShownPixel(viewport, uncovered.x(), uncovered.y()), kUsedMarker);

  bild->CheckBox1->click();  // 999 is no multiple of 4: the last line is at stud 996
  const QPoint onLine = bild->Image1->mapTo(viewport, QPoint(996 * 30, 998 * 30 + 8));
  EXPECT_EQ(ShownPixel(viewport, onLine.x(), onLine.y()), kBlack);
  bild->CheckBox1->click();
  EXPECT_EQ(ShownPixel(viewport, onLine.x(), onLine.y()), kUsedMarker);
}

// What the result window has on the screen where the drawing is.
QImage ShownDrawing(TBildForm& bild) {
  const QPoint origin = bild.Image1->mapTo(&bild, QPoint(0, 0));
  return bild.screen()
      ->grabWindow(bild.winId(), origin.x(), origin.y(), bild.Image1->width(),
                   bild.Image1->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The drawing as shown on the screen, pixel by pixel against the drawing's own pixels: how many
// differ.
int WrongPixels(TBildForm& bild) {
  const QImage screen = ShownDrawing(bild);
  int wrong = 0;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      const QRgb rgb = screen.pixel(x, y);
      if (MakeColour(qRed(rgb), qGreen(rgb), qBlue(rgb)) != bild.drawing().pixel(x, y)) ++wrong;
    }
  }
  return wrong;
}

// What the screen shows after a quick run is the whole drawing, not the empty one shown when the
// run started.
TEST_F(ResultWindowTest, ScreenShowsTheFinishedDrawingAfterAQuickRun) {
  const Picture picture = MakePicture(
      13, 9, [](int x, int y) { return (x / 3 + y / 2) % 2 == 0 ? 0x0000FF : 0xFFFFFF; });
  load(writeBmp(QStringLiteral("p.bmp"), picture));
  click("Button1");
  main->TrackBar1->setValue(5);
  click("Button3");
  QCoreApplication::processEvents();

  ASSERT_EQ(ShownDrawing(*bild).size(), QSize(65, 45));
  EXPECT_EQ(WrongPixels(*bild), 0);

  // A run that may lay no brick at all leaves the empty colour all over, with the grid's dots
  // when it is on.
  for (int t = 0; t < 8; ++t) main->HeaderBoxes[20 + t]->setChecked(false);
  for (const bool grid : {false, true}) {
    if (bild->CheckBox1->isChecked() != grid) bild->CheckBox1->click();
    click("Button3");
    QCoreApplication::processEvents();
    ASSERT_TRUE(bild->drawing().bricks().empty());
    EXPECT_EQ(WrongPixels(*bild), 0) << (grid ? "grid" : "plain");
  }
}

// After each brick type only the bricks just laid are repainted. A run over an earlier result,
// plain or with studs, must still leave on the screen exactly the view of the new drawing:
// nothing of the earlier bricks, nothing missed between the pieces.
TEST_F(ResultWindowTest, ScreenAfterARunOverAnEarlierOneIsTheNewDrawing) {
  for (const bool studs : {false, true}) {
    SCOPED_TRACE(studs ? "studs" : "plain");
    if (bild->CheckBoxStuds->isChecked() != studs) bild->CheckBoxStuds->click();
    const Picture first = MakePicture(
        17, 11, [](int x, int y) { return (x / 4 + y / 3) % 2 == 0 ? 0x0000FF : 0xFFFFFF; });
    const Picture second = MakePicture(
        17, 11, [](int x, int y) { return (x * 7 + y * 3) % 5 < 2 ? 0x00FF00 : 0x000000; });
    for (const Picture* picture : {&first, &second}) {
      load(writeBmp(QStringLiteral("p.bmp"), *picture));
      click("Button1");
      main->TrackBar1->setValue(6);
      click("Button3");
      QCoreApplication::processEvents();
    }
    const QImage screen = ShownDrawing(*bild);
    ASSERT_EQ(screen.size(), QSize(17 * 6, 11 * 6));
    EXPECT_EQ(screen, bild->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace
}  // namespace tilemond
