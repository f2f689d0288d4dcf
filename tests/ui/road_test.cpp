// The whole road of one picture through the two windows, checked against the core's own run.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "core/base/files.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/brightness.h"
#include "core/colour/reduction.h"
#include "core/export/exports.h"
#include "core/layout/layout.h"
#include "forms_fixture.h"
#include "imaging/picture_files.h"
#include "tests/support/classic_catalogue.h"
#include "ui/drawing_view.h"

namespace tilemond {
namespace {

// Exports run twice in the long test, once with the grid and once without, so the helpers take a
// suffix that keeps both sets of files side by side for comparison.
class RoadTest : public FormsTest {
 protected:
  // Exports the three text files and both pictures under names ending in `suffix`.
  void exportAll(const QString& suffix) {
    // The names are chosen without an extension and read back with one, so the export itself must
    // add ".TXT", ".XML", ".LDR" or ".BMP". Each answer is queued before the click that opens its
    // dialog.
    for (const char* button : {"Button6", "Button9", "Button7", "Button8"}) {
      dialogs.choose(path(QString::fromLatin1(button) + suffix));
      click(button);
    }
    // Both pictures leave through the same button, so the format has to be picked before each
    // click.
    bild->RadioButton1->click();
    dialogs.choose(path(QStringLiteral("result") + suffix + QStringLiteral(".bmp")));
    bild->Button1->click();
    bild->RadioButton2->click();
    dialogs.choose(path(QStringLiteral("result") + suffix + QStringLiteral(".jpg")));
    bild->Button1->click();
  }

  std::string exported(const char* button, const QString& suffix, const char* ext) {
    return fileContent(path(QString::fromLatin1(button) + suffix + QString::fromLatin1(ext)));
  }

  // The drawing as the saved BMP holds it.
  static Picture Rendered(const ResultDrawing& drawing, bool withGrid) {
    Picture picture(static_cast<int>(drawing.pixelWidth()),
                    static_cast<int>(drawing.pixelHeight()));
    // Each row is drawn straight into the picture's own memory, from x = 0 over the full width.
    for (int y = 0; y < picture.height(); ++y) {
      drawing.renderRow(y, 0, picture.width(), picture.row(y), withGrid);
    }
    return picture;
  }
};

// Every stage is compared with the core before the next one starts. The early checks are ASSERTs
// because a wrong source or reduction would make all later differences meaningless.
TEST_F(RoadTest, LoadBrightenReduceCalculateExportUntickReexport) {
  // Rows 0 to 5 are reddish, below them the left nine columns are blue, and the rest is grey with
  // white dots on the diagonals where x + y divides by 5, such as (9, 6).
  const Picture source = MakePicture(23, 17, [](int x, int y) {
    if (y < 6) return MakeColour(240, 10 + x, 5);                    // near red and orange
    if (x < 9) return MakeColour(20, 20, 180 + y);                   // near blue
    return (x + y) % 5 == 0 ? MakeColour(245, 245, 240) : 0x7F7F7F;  // white dots on grey
  });
  load(writeBmp(QStringLiteral("road.bmp"), source));
  click("Button2");  // "Heller"
  Picture brightened = source;
  ShiftPictureBrightness(brightened, kBrightenStep);
  ASSERT_EQ(main->SourcePicture(), brightened);

  // The colour is unticked before the reduction, because the reduction is where a disabled colour
  // is left out.
  box(QStringLiteral("CBoxcolor2"))->click();  // no orange
  click("Button1");
  Catalogue catalogue = test::Classic();
  for (int c = 0; c < catalogue.ColourCount; ++c) catalogue.Palette[c].Enabled = c != 2;
  const Picture reduced = ReducePicture(catalogue, brightened);
  ASSERT_EQ(main->ReducedPicture(), reduced);

  // These two unticks must match `ticks` below: "CBoxsteine5" is row[5], and "CBox30" is colour 3
  // with type 0, which is cell[3][0].
  box(QStringLiteral("CBoxsteine5"))->click();  // no "Brick 2x3"
  box(QStringLiteral("CBox30"))->click();       // no red "Brick 1x1"
  main->TrackBar1->setValue(7);
  bild->CheckBox1->click();
  click("Button3");

  // The same run through the core alone.
  Workspace ws;
  // Colour 2 stays enabled in this workspace: the layout gets the picture already reduced, so the
  // untick has done its work.
  FillCatalogue(ws);
  MatrixTicks ticks;
  ticks.row[5] = false;
  ticks.cell[3][0] = false;
  ResultDrawing drawing;
  RunLayout(ws, reduced, 7, ticks, drawing);
  drawing.setGrid({true, 4, 4});

  const CountTexts expected = CountTextsFromBrickCounts(ws);
  for (int c = 0; c < 13; ++c) {
    for (int t = 0; t < 8; ++t) {
      EXPECT_EQ(label(CountLabelName(c, t))->text().toStdString(), expected[c][t]) << c << t;
    }
  }
  EXPECT_EQ(main->workspace().LDrawLines, ws.LDrawLines);
  EXPECT_EQ(bild->drawing(), drawing);
  EXPECT_TRUE(bild->isVisible());
  EXPECT_EQ(bild->Image1->size(), QSize(23 * 7, 17 * 7));
  // At 7 pixels a stud the drawing is 161 x 119. The points are its first pixel, the corner of
  // stud (4, 2) at 4 * 7 and 2 * 7, one inside stud (4, 7), and the last pixel.
  for (const QPoint p : {QPoint(0, 0), QPoint(28, 14), QPoint(30, 50), QPoint(160, 118)}) {
    EXPECT_EQ(ShownPixel(bild->Image1, p.x(), p.y()), drawing.pixel(p.x(), p.y()));
  }

  const QString first = QStringLiteral("-grid");
  exportAll(first);
  EXPECT_EQ(exported("Button6", first, ".TXT"), TextFileContent(PartsListLines(ws, expected)));
  EXPECT_EQ(exported("Button9", first, ".XML"), TextFileContent(WantedListLines(ws, expected)));
  EXPECT_EQ(exported("Button7", first, ".LDR"), TextFileContent(ws.LDrawLines));
  EXPECT_EQ(LoadPicture(LocalPath(path(QStringLiteral("Button8-grid.BMP")))), reduced);
  EXPECT_EQ(LoadPicture(LocalPath(path(QStringLiteral("result-grid.bmp")))),
            Rendered(drawing, true));
  // JPEG is lossy, so only the size can be compared, not the pixels.
  const Picture jpeg = LoadPicture(LocalPath(path(QStringLiteral("result-grid.jpg"))));
  EXPECT_EQ(jpeg.width(), 23 * 7);
  EXPECT_EQ(jpeg.height(), 17 * 7);

  // The second click takes the grid away without a new layout, so the exports below must come from
  // the same bricks.
  bild->CheckBox1->click();
  const QString second = QStringLiteral("-clean");
  exportAll(second);
  EXPECT_EQ(LoadPicture(LocalPath(path(QStringLiteral("result-clean.bmp")))),
            Rendered(drawing, false));
  // The grid belongs to the pictures alone: lists and model must stay the same byte for byte.
  EXPECT_EQ(exported("Button6", second, ".TXT"), exported("Button6", first, ".TXT"));
  EXPECT_EQ(exported("Button9", second, ".XML"), exported("Button9", first, ".XML"));
  EXPECT_EQ(exported("Button7", second, ".LDR"), exported("Button7", first, ".LDR"));
  // No message appeared, and every queued answer was used up by a dialog.
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(RoadTest, HiddenColumnStillLaysItsColourAndEmptyRowsStayEmpty) {
  load(writeBmp(QStringLiteral("red.bmp"), Picture(7, 5, 0x0000FF)));
  click("Button1");
  // Here the colour is unticked after the reduction, so the reduced picture is still red and the
  // layout must cover it.
  box(QStringLiteral("CBoxcolor3"))->click();   // hides the red column, ticks kept
  box(QStringLiteral("CBoxsteine4"))->click();  // no "Brick 1x4"
  click("Button3");
  // Without 1x4 the 7 x 5 picture takes a plate, then 1x3, 1x2 and 1x1 bricks.
  EXPECT_EQ(label(QStringLiteral("CLabel37"))->text(), QStringLiteral("1"));
  // A count of zero is shown as an empty text, not as "0".
  EXPECT_EQ(label(QStringLiteral("CLabel34"))->text(), QString());
  int studs = 0;
  const Workspace& ws = main->workspace();
  for (int t = 0; t < 8; ++t) {
    // The counts are indexed by type first and colour second, the reverse of the label names. The
    // brick areas must add up to 7 * 5 = 35 studs.
    studs += ws.BrickCounts[t][3] * ws.BrickTypes[t].Rows * ws.BrickTypes[t].Columns;
  }
  EXPECT_EQ(studs, 35);
}

}  // namespace
}  // namespace tilemond
