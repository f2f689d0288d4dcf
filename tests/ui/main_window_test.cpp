// The main window as it starts, and the selection matrix's own handlers.
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

#include "core/base/size_limits.h"
#include "core/catalogue/catalogue.h"
#include "forms_fixture.h"
#include "ui/picture_view.h"
#include "ui/up_down.h"

namespace tilemond {
namespace {

using MainWindowTest = FormsTest;

// Each control is looked up by its object name, so a renamed control fails here just as a moved
// one does. The places are relative to the control's own parent: Image15 stands at (0, 0) because
// it lies inside a scroll box.
TEST_F(MainWindowTest, DesignedControlsHaveTheirNamesCaptionsAndPlaces) {
  struct Designed {
    const char* name;
    const char* caption;  // nullptr: no caption to check
    QRect geometry;       // an empty rect: a label sized to its text, only its corner checked
  };
  const Designed designed[] = {
      {"ScrollBox1", nullptr, {8, 8, 233, 233}},
      {"Image15", nullptr, {0, 0, 105, 105}},
      {"ScrollBox2", nullptr, {328, 8, 233, 233}},
      {"Image2", nullptr, {0, 0, 137, 49}},
      {"Image1", nullptr, {592, 256, 97, 89}},
      {"Button4", "Load...", {255, 12, 48, 25}},
      {"Button2", "Heller", {255, 45, 48, 25}},
      {"Button5", "Dunkler", {255, 77, 48, 25}},
      {"Button1", "Brickcolor ->", {248, 161, 75, 25}},
      {"Label1", "Bricksize", {576, 8, 0, 0}},
      {"TrackBar1", nullptr, {568, 24, 97, 33}},
      {"Edit1", "10", {664, 24, 33, 21}},
      {"Button3", "Calculate", {576, 64, 75, 25}},
      {"Button6", "Export CSV...", {576, 96, 75, 25}},
      {"Button9", "Export XML...", {576, 128, 75, 25}},
      {"Button7", "Export LDR...", {576, 160, 75, 25}},
      {"Button8", "Save Picture...", {576, 192, 75, 25}},
      {"Label7", "Name:", {8, 248, 0, 0}},
      {"Label8", "Height:", {8, 264, 0, 0}},
      {"Label9", "Width:", {8, 280, 0, 0}},
      {"Label6", "-", {48, 248, 0, 0}},
      {"Label4", "-", {48, 264, 0, 0}},
      {"Label5", "-", {48, 280, 0, 0}},
      {"Panel1", nullptr, {72, 336, 421, 336}},
      {"Image10", nullptr, {0, 344, 41, 33}},
      {"Image11", nullptr, {0, 384, 41, 33}},
      {"Image12", nullptr, {0, 424, 41, 33}},
      {"Image13", nullptr, {0, 464, 41, 33}},
      {"Image14", nullptr, {0, 504, 41, 33}},
      {"Image4", nullptr, {0, 543, 41, 33}},
      {"Image3", nullptr, {0, 582, 41, 33}},
      {"Image5", nullptr, {0, 622, 41, 33}},
  };
  for (const Designed& d : designed) {
    SCOPED_TRACE(d.name);
    auto* control = main->findChild<QWidget*>(QString::fromLatin1(d.name));
    // ASSERT ends the whole test at the first control that is missing, because the lines below use
    // the pointer.
    ASSERT_NE(control, nullptr);
    // QRect counts as empty when its width or height is zero. Label1 with {576, 8, 0, 0} therefore
    // has only its corner (576, 8) compared, and its size may follow the font.
    if (d.geometry.isEmpty()) {
      EXPECT_EQ(control->pos(), d.geometry.topLeft());
    } else {
      EXPECT_EQ(control->geometry(), d.geometry);
    }
    if (!d.caption) continue;
    // The text stays empty for a control that is none of the three kinds below, so giving such a
    // control a caption in the table would fail the comparison instead of passing unnoticed.
    QString text;
    if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
    EXPECT_EQ(text.toStdString(), d.caption);
  }
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Tilemond 1.40"));
  // The designed size is the client area's, below the menu bar.
  EXPECT_EQ(main->Client()->size(), QSize(705, 676));
  // QRect::bottom() is top + height - 1, the last row inside the rectangle, so the next free row
  // is one further down. The status bar check below needs the same + 1.
  EXPECT_EQ(main->Client()->geometry().top(), main->menuBar()->geometry().bottom() + 1);
  // Menu bar and status bar heights depend on the style and the font, so they are read from the
  // window. Only the client area has fixed numbers.
  EXPECT_EQ(main->size(),
            QSize(705, 676 + main->menuBar()->height() + main->statusBar()->height()));
  EXPECT_EQ(main->statusBar()->geometry().top(), main->Client()->geometry().bottom() + 1);
  EXPECT_EQ(main->minimumSize(), main->maximumSize()) << "the main window is not resizable";
  EXPECT_TRUE(main->Image1->isHidden());
  EXPECT_FALSE(main->Edit1->isEnabled());
  EXPECT_EQ(main->TrackBar1->minimum(), 5);
  EXPECT_EQ(main->TrackBar1->maximum(), 30);
  EXPECT_EQ(main->TrackBar1->value(), 10);
  for (QLabel* brick : main->BrickImages) EXPECT_FALSE(brick->pixmap().isNull());
}

// Measures every captioned button of both windows with its own font and style, so a longer caption
// or a narrower control fails here before it is cut off on the screen.
TEST_F(MainWindowTest, CaptionsFitTheirControlsInBothWindows) {
  for (QWidget* window : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(bild.get())}) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
      // The row boxes of the matrix carry a single space as caption. They have nothing to fit and
      // are passed over.
      if (button->text().trimmed().isEmpty()) continue;
      SCOPED_TRACE(button->objectName().toStdString());
      const QStyle* style = button->style();
      // The room for text is the control's width less what the style draws beside it: a frame for
      // push buttons, the indicator and its gap for the others. What is neither a push button nor
      // a radio button is measured as a check box.
      int room = button->width();
      if (qobject_cast<QPushButton*>(button)) {
        room -= 4;  // the frame
      } else if (qobject_cast<QRadioButton*>(button)) {
        room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
      } else {
        room -= style->pixelMetric(QStyle::PM_IndicatorWidth) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
      }
      // A trailing space (as in "Bitmap ") shows nothing, so only the visible text counts.
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text().trimmed()), room);
    }
  }
}

// Only the relative order is pinned. The focus chain also holds widgets that are not listed, and
// these may stand anywhere between the listed ones.
TEST_F(MainWindowTest, TabOrderFollowsTheDesign) {
  const char* order[] = {"Button1", "TrackBar1", "Edit1",      "Button2",    "Button4", "Button5",
                         "Button3", "Button6",   "ScrollBox1", "ScrollBox2", "CBox00",  "CBox127",
                         "Button7", "Button8",   "Button9",    "CBoxcolor0"};
  QStringList chain;
  QWidget* w = main->Button1;
  // Qt's focus chain is a ring, so the walk ends when it comes back to Button1. The do-while form
  // records Button1 itself first, at index 0.
  do {
    chain << w->objectName();
    w = w->nextInFocusChain();
  } while (w != main->Button1);
  qsizetype last = -1;
  for (const char* name : order) {
    // indexOf gives -1 for a name that is not in the chain. As `last` starts at -1 and the test
    // asks for more than that, a missing control fails even in the first place.
    const qsizetype at = chain.indexOf(QString::fromLatin1(name));
    EXPECT_GT(at, last) << name;
    last = at;
  }
}

TEST_F(MainWindowTest, MatrixStartsFullTickedAndVisibleWithEmptyCounts) {
  // 13 colours times 8 types make 104 cells. The digits right after the prefix and the closing $
  // keep CBoxcolor0 and CBoxsteine0 out of this count.
  EXPECT_EQ(main->findChildren<QCheckBox*>(QRegularExpression("^CBox\\d+$")).size(), 104);
  EXPECT_EQ(main->findChildren<QLabel*>(QRegularExpression("^CLabel\\d+$")).size(), 104);
  EXPECT_EQ(main->findChildren<QCheckBox*>(QRegularExpression("^CBoxcolor\\d+$")).size(), 13);
  EXPECT_EQ(main->findChildren<QCheckBox*>(QRegularExpression("^CBoxsteine\\d+$")).size(), 8);
  // Without the $ the pattern takes cells, column boxes and row boxes together, 104 + 13 + 8 = 125
  // boxes.
  for (QCheckBox* cell : main->findChildren<QCheckBox*>(QRegularExpression("^CBox"))) {
    EXPECT_TRUE(cell->isChecked()) << cell->objectName().toStdString();
    // The window is not shown in this test, so isVisible() would be false for every box.
    // isHidden() tells only whether the box itself was hidden.
    EXPECT_FALSE(cell->isHidden()) << cell->objectName().toStdString();
  }
  for (const std::string& text : countLabelTexts()) EXPECT_EQ(text, "");
  const Workspace& ws = main->workspace();
  for (int c = 0; c < 13; ++c) {
    auto* swatch = main->findChild<PictureView*>(SwatchName(c));
    ASSERT_NE(swatch, nullptr);
    // Columns are 32 pixels apart, so the last swatch, c = 12, stands at x = 78 + 384 = 462 and
    // its column box two pixels further right at 464.
    EXPECT_EQ(swatch->geometry(), QRect(78 + 32 * c, 295, 17, 17));
    EXPECT_EQ(swatch->picture(), Picture(17, 17, ws.Palette[c].Value));
    EXPECT_EQ(main->HeaderBoxes[c], box(ColourBoxName(c)));
    EXPECT_EQ(box(ColourBoxName(c))->geometry(), QRect(80 + 32 * c, 315, 15, 17));
  }
  for (int t = 0; t < 8; ++t) {
    // HeaderBoxes keeps columns and rows in one array: columns at 0 to 12, rows from 20 on, so the
    // row box of type 7 is entry 27.
    EXPECT_EQ(main->HeaderBoxes[20 + t], box(RowBoxName(t)));
    EXPECT_EQ(box(RowBoxName(t))->geometry(), QRect(50, 350 + 40 * t, 15, 17));
    EXPECT_EQ(box(RowBoxName(t))->text(), QStringLiteral(" "));
  }
  EXPECT_EQ(main->Edit1->text(), QStringLiteral("10"));
  EXPECT_EQ(main->Panel1->size(), QSize(421, 336));
  EXPECT_EQ(main->workspace().LDrawLines.size(), 0u);
}

TEST_F(MainWindowTest, MatrixNamesPlacesAndMakingOrder) {
  // Colour first, then type, without separator: colour 11 type 2 and colour 1 type 2 differ.
  QCheckBox* cell112 = box(QStringLiteral("CBox112"));
  EXPECT_EQ(cell112->parentWidget(), main->Panel1);
  // Worked out, colour 11 and type 2 give x = 352 + 8 = 360 and y = 80 + 14 = 94. CBox12 in the
  // next check shares the row but stands at x = 40.
  EXPECT_EQ(cell112->geometry(), QRect(32 * 11 + 8, 40 * 2 + 14, 15, 17));
  EXPECT_EQ(box(QStringLiteral("CBox12"))->pos(), QPoint(32 + 8, 40 * 2 + 14));
  EXPECT_EQ(label(QStringLiteral("CLabel00"))->pos(), QPoint(8, 34));
  EXPECT_EQ(label(QStringLiteral("CLabel00"))->parentWidget(), main->Panel1);

  // children() lists widgets in the order they were added to their parent, which makes the making
  // order visible. The filter keeps the matrix's own names, which begin with a capital C, and
  // drops the other controls of the window.
  QStringList onWindow;
  for (QObject* child : main->Client()->children()) {
    if (child->objectName().startsWith(QStringLiteral("C"))) onWindow << child->objectName();
  }
  // Colour 0 gets its swatch and column box before the row boxes, and the other twelve colours
  // follow after them. A change in the building loops that moves the row boxes shows up here.
  QStringList expectedOnWindow = {"CImage0", "CBoxcolor0"};
  for (int t = 0; t < 8; ++t) expectedOnWindow << RowBoxName(t);
  for (int c = 1; c < 13; ++c) expectedOnWindow << SwatchName(c) << ColourBoxName(c);
  EXPECT_EQ(onWindow, expectedOnWindow);

  // No filter here: the panel may hold the cells and count labels and nothing else, each box
  // directly followed by its label, so a further child of the panel fails the comparison.
  QStringList onPanel;
  for (QObject* child : main->Panel1->children()) onPanel << child->objectName();
  QStringList expectedOnPanel;
  for (int c = 0; c < 13; ++c) {
    for (int t = 0; t < 8; ++t) expectedOnPanel << CellBoxName(c, t) << CountLabelName(c, t);
  }
  EXPECT_EQ(onPanel, expectedOnPanel);
  // The working references hold what was made last; building ran no click handler.
  EXPECT_EQ(main->CurrentBox, box(QStringLiteral("CBox127")));
  EXPECT_EQ(main->CurrentLabel, label(QStringLiteral("CLabel127")));
  EXPECT_EQ(main->CurrentSwatch, main->findChild<PictureView*>(QStringLiteral("CImage12")));
}

// The boxes start ticked, so one click unticks a header and hides its cells. The cells' own ticks
// must survive that, because hiding and choosing are separate states.
TEST_F(MainWindowTest, ColumnAndRowBoxesShowAndHideCellsAndKeepTheirTicks) {
  box(QStringLiteral("CBoxcolor3"))->click();
  for (int t = 0; t < 8; ++t) {
    EXPECT_TRUE(box(CellBoxName(3, t))->isHidden());
    EXPECT_TRUE(box(CellBoxName(3, t))->isChecked());
  }
  EXPECT_FALSE(box(CellBoxName(4, 0))->isHidden());

  box(QStringLiteral("CBoxsteine2"))->click();
  for (int c = 0; c < 13; ++c) EXPECT_TRUE(box(CellBoxName(c, 2))->isHidden()) << c;
  // The cell shows the state of whichever of its boxes was clicked last.
  box(QStringLiteral("CBoxcolor5"))->click();
  // The first click hides column 5 and the second shows it again. That brings back CBox52 although
  // the box of row 2 is still unticked, while CBox62, whose column was not touched, stays hidden.
  box(QStringLiteral("CBoxcolor5"))->click();
  EXPECT_FALSE(box(QStringLiteral("CBox52"))->isHidden());
  EXPECT_FALSE(box(QStringLiteral("CBoxsteine2"))->isChecked());
  EXPECT_TRUE(box(QStringLiteral("CBox62"))->isHidden());
  // A click on a header leaves CurrentBox at the last cell it handled: colour 5, type 7 after the
  // clicks on column 5.
  EXPECT_EQ(main->CurrentBox, box(QStringLiteral("CBox57")));
}

// A control whose range or start drifts from core's limits would let the windows offer what the
// batch tool refuses, or the reverse.
TEST_F(MainWindowTest, ControlsTakeTheirRangesAndStartsFromCoreLimits) {
  struct Control {
    const char* name;
    int low, high, value;
    Limit limit;
  };
  // Each row pairs what a control really offers with the core limit it must follow, so a changed
  // limit needs no new numbers here. The grid steps share one limit for both directions.
  const Control controls[] = {
      {"stud size", main->TrackBar1->minimum(), main->TrackBar1->maximum(),
       main->TrackBar1->value(), kStudSize},
      {"JPEG quality", bild->TrackBar1->minimum(), bild->TrackBar1->maximum(),
       bild->TrackBar1->value(), kJpegQuality},
      {"grid step across", bild->UpDownX->minimum(), bild->UpDownX->maximum(),
       bild->UpDownX->position(), kGridStep},
      {"grid step down", bild->UpDownY->minimum(), bild->UpDownY->maximum(),
       bild->UpDownY->position(), kGridStep},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.low, c.limit.low);
    EXPECT_EQ(c.high, c.limit.high);
    EXPECT_EQ(c.value, c.limit.initial);
  }
  // The edit fields beside the sliders must show the start value too, before any slider has moved.
  EXPECT_EQ(main->Edit1->text(), QString::number(kStudSize.initial));
  EXPECT_EQ(bild->Edit1->text(), QString::number(kJpegQuality.initial));
}

// Covers both ways a position changes, by program and by key. 30 is the slider's highest value, so
// the Left key has room to go one step down to 29.
TEST_F(MainWindowTest, SliderShowsItsPositionAtOnce) {
  main->TrackBar1->setValue(30);
  EXPECT_EQ(main->Edit1->text(), QStringLiteral("30"));
  QTest::keyClick(main->TrackBar1, Qt::Key_Left);
  EXPECT_EQ(main->Edit1->text(), QStringLiteral("29"));
}

TEST_F(MainWindowTest, DoubleClicksOpenTheLoadDialog) {
  main->show();
  // The scroll box's own area at (150, 150) lies outside the 105 x 105 picture view.
  const std::pair<QWidget*, QPoint> targets[] = {{main->ScrollBox1->viewport(), {150, 150}},
                                                 {main->Image15, {50, 50}}};
  for (const auto& [target, point] : targets) {
    // One cancelled answer is queued for each double click, so the dialog is asked for but no
    // picture is loaded between the two targets.
    dialogs.cancel();
    QTest::mouseDClick(target, Qt::LeftButton, {}, point);
  }
  // Exactly two requests: a double click on the picture view that was handled again by the scroll
  // box around it would add a third.
  ASSERT_EQ(dialogs.requests.size(), 2u);
  for (const FileDialogRequest& request : dialogs.requests) {
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.filter.toStdString(),
              "Alle (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg|"
              "JPEG-Grafikdatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
  }
}

}  // namespace
}  // namespace tilemond
