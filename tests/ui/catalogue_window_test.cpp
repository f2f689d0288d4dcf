// The main window with another catalogue: the matrix built anew for it, its names, the scroll
// bars, and the road of a picture through it.
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

#include "core/catalogue_file.h"
#include "core/error.h"
#include "core/exports.h"
#include "core/files.h"
#include "core/layout.h"
#include "core/reduction.h"
#include "forms_fixture.h"
#include "ui/picture_view.h"

namespace tilemond {
namespace {

class CatalogueWindowTest : public FormsTest {
 protected:
  int count(const char* pattern) const {
    return static_cast<int>(
        main->findChildren<QWidget*>(QRegularExpression(QString::fromLatin1(pattern))).size());
  }

  // A catalogue of `colours` greys and `types` plates 1xN, N = 1..types.
  static Catalogue Plates(int colours, int types) {
    std::vector<PaletteColour> palette(colours);
    for (int c = 0; c < colours; ++c) {
      palette[c].Name = "Grey " + std::to_string(c);
      palette[c].Value = MakeColour(c * 3, c * 3, c * 3);
    }
    std::vector<BrickType> list(types);
    for (int t = 0; t < types; ++t) {
      list[t] = BrickType{"Plate 1x" + std::to_string(t + 1), 1, t + 1, "p" + std::to_string(t)};
    }
    return MakeCatalogue(std::move(list), std::move(palette));
  }
};

TEST_F(CatalogueWindowTest, TodaysTilesGetAWholeMatrixWithScrollBarsAndNothingOfTheOldRun) {
  const Picture source = MakePicture(12, 8, [](int x, int) { return x < 6 ? 0x969696 : kBlack; });
  load(writeBmp(QStringLiteral("pic.bmp"), source));
  click("Button1");
  click("Button3");
  ASSERT_FALSE(countLabelTexts().empty());

  main->UseCatalogue(BuiltInCatalogue("tiles"));
  const int colours = main->workspace().ColourCount;
  EXPECT_EQ(count("^CImage\\d+$"), colours);
  EXPECT_EQ(count("^CBoxcolor\\d+$"), colours);
  EXPECT_EQ(count("^CBoxsteine\\d+$"), 10);
  EXPECT_EQ(count("^CBox\\d+$"), colours * 10);
  EXPECT_EQ(count("^CLabel\\d+$"), colours * 10);
  EXPECT_EQ(main->BrickImages.size(), 10u);
  for (QLabel* picture : main->BrickImages) EXPECT_FALSE(picture->pixmap().isNull());
  for (const std::string& text : countLabelTexts()) EXPECT_EQ(text, "");
  for (QCheckBox* cell : main->findChildren<QCheckBox*>(QRegularExpression("^CBox"))) {
    EXPECT_TRUE(cell->isChecked());
  }
  EXPECT_EQ(main->Panel1->size(), QSize(32 * colours + 5, 42 * 10));
  ASSERT_NE(main->ScrollBox3, nullptr);
  EXPECT_GT(main->ScrollBox3->horizontalScrollBar()->maximum(), 0) << "wider than the window";
  EXPECT_TRUE(main->ScrollBox3->geometry().bottom() < main->height());
  // The loaded picture stays; the reduced picture, the model and the result are gone.
  EXPECT_EQ(main->SourcePicture(), source);
  EXPECT_TRUE(main->ReducedPicture().empty());
  EXPECT_TRUE(main->workspace().LDrawLines.empty());
  EXPECT_TRUE(bild->drawing().bricks().empty());
  EXPECT_EQ(main->findChild<PictureView*>(SwatchName(23))->picture(), Picture(17, 17, 0x969696));

  // The road through the new matrix: the exports name today's tiles, with quantities asked for.
  click("Button1");
  click("Button3");
  main->setWantedQuantity(WantedQuantity::kMinQty);
  dialogs.choose(path(QStringLiteral("wanted.xml")));
  click("Button9");
  const std::string wanted = fileContent(path(QStringLiteral("wanted.xml")));
  EXPECT_NE(wanted.find("<ITEMID>87079</ITEMID>\r\n<COLOR>86</COLOR>\r\n<MINQTY>"),
            std::string::npos)
      << wanted;
  EXPECT_NE(wanted.find("<COLOR>11</COLOR>"), std::string::npos) << "Black";
}

TEST_F(CatalogueWindowTest, NamesStayUniqueWithMoreThanTenTypes) {
  main->UseCatalogue(Plates(12, 12));
  std::set<QString> names;
  int made = 0;
  for (QWidget* control : main->findChildren<QWidget*>(QRegularExpression("^C(Box|Label)"))) {
    names.insert(control->objectName());
    ++made;
  }
  EXPECT_EQ(made, 12 * 12 * 2 + 12 + 12);
  EXPECT_EQ(static_cast<int>(names.size()), made);
  EXPECT_NE(box(QStringLiteral("CBox1_12")), box(QStringLiteral("CBox11_2")));
  EXPECT_EQ(label(QStringLiteral("CLabel11_11"))->parentWidget(), main->Panel1);
  // Higher than the window: the matrix scrolls down as well.
  ASSERT_NE(main->ScrollBox3, nullptr);
  EXPECT_GT(main->ScrollBox3->verticalScrollBar()->maximum(), 0);

  box(QStringLiteral("CBoxsteine11"))->click();
  EXPECT_TRUE(box(QStringLiteral("CBox3_11"))->isHidden());
  EXPECT_FALSE(box(QStringLiteral("CBox3_1"))->isHidden());
}

TEST_F(CatalogueWindowTest, BackToClassicTheMatrixIsAsAtStart) {
  main->UseCatalogue(BuiltInCatalogue("bricks"));
  Catalogue classic;
  FillCatalogue(classic);
  main->UseCatalogue(classic);
  EXPECT_EQ(main->ScrollBox3, nullptr);
  EXPECT_EQ(count("^CBox\\d+$"), 104);
  EXPECT_EQ(main->findChild<PictureView*>(SwatchName(12))->geometry(),
            QRect(78 + 32 * 12, 295, 17, 17));
  EXPECT_EQ(main->findChild<PictureView*>(SwatchName(12))->parentWidget(), main.get());
  EXPECT_EQ(box(RowBoxName(7))->geometry(), QRect(50, 350 + 40 * 7, 15, 17));
  EXPECT_EQ(main->HeaderBoxes[20 + 7], box(RowBoxName(7)));
  EXPECT_EQ(main->Panel1->geometry(), QRect(72, 336, 421, 336));
  EXPECT_EQ(main->Panel1->parentWidget(), main.get());
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Image5"))->geometry(), QRect(0, 622, 41, 33));

  // A run with it writes what a run at start writes.
  const Picture source =
      MakePicture(9, 5, [](int x, int y) { return (x + y) % 3 ? kBlack : kWhite; });
  load(writeBmp(QStringLiteral("pic.bmp"), source));
  click("Button1");
  click("Button3");
  dialogs.choose(path(QStringLiteral("parts.txt")));
  click("Button6");
  Workspace ws;
  FillCatalogue(ws);
  for (PaletteColour& colour : ws.Palette) colour.Enabled = 1;
  ResultDrawing drawing;
  RunLayout(ws, ReducePicture(ws, source), 10, MatrixTicks(), drawing);
  EXPECT_EQ(fileContent(path(QStringLiteral("parts.txt"))),
            TextFileContent(PartsListLines(ws, CountTextsFromBrickCounts(ws))));
}

TEST_F(CatalogueWindowTest, OpenCatalogueFileUsesAGoodFileAndARefusedOneChangesNothing) {
  const QString good = path(QStringLiteral("mine.txt"));
  WriteFileAtomically(LocalPath(good), "colour;Red;#B40000;5;4\ntype;Tile 1x1;1;1;3070b\n");
  dialogs.choose(good);
  main->OpenCatalogueFile();
  EXPECT_EQ(count("^CBox\\d+$"), 1);
  EXPECT_EQ(main->workspace().Palette[0].Name, "Red");

  const QString bad = path(QStringLiteral("bad.txt"));
  WriteFileAtomically(LocalPath(bad), "colour;Red;#B40000;5;4\ntype;Tile 1x1;1;1;3070/b\n");
  dialogs.choose(bad);
  EXPECT_THROW(main->OpenCatalogueFile(), Error);
  EXPECT_EQ(count("^CBox\\d+$"), 1);
  EXPECT_EQ(main->workspace().BrickTypes[0].PartNumber, "3070b");
}

}  // namespace
}  // namespace tilemond
