// The main window with another catalogue: the Catalogue menu, the matrix built anew for the
// chosen catalogue, its names, its scrolling heads, and the road of a picture through it.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <set>

#include "core/base/files.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/backing.h"
#include "core/colour/reduction.h"
#include "core/export/exports.h"
#include "core/layout/layout.h"
#include "forms_fixture.h"
#include "ui/picture_view.h"

namespace tilemond {
namespace {

// Drives the main window as a user would, by menu items, buttons and dialog answers queued
// beforehand, and checks controls, pictures and written files against what the core functions give
// for the same catalogue. The usual path is to choose a catalogue, load a picture, reduce it with
// Button1, lay it with Button3, and then read counts, model or export. Some helpers read the
// window back (menu ticks, control counts, positions), others make input (text files, synthetic
// catalogues). ReferenceWantedList repeats the layout in a workspace of its own, so expected text
// does not come from the window under test.
class CatalogueWindowTest : public FormsTest {
 protected:
  // The pattern may match anywhere in an object name, so callers anchor it. "^CBox\\d+$" takes
  // cells such as CBox00 but neither the heads CBoxcolor3 and CBoxsteine3 nor names with a
  // separator such as CBox1_11.
  int count(const char* pattern) const {
    return static_cast<int>(
        main->findChildren<QWidget*>(QRegularExpression(QString::fromLatin1(pattern))).size());
  }
  // The object names of the Catalogue menu's ticked items.
  QStringList ticked() const {
    // A list rather than one name, so that a comparison with a single item also fails when two
    // items are ticked or none is.
    QStringList names;
    for (QAction* action : main->Menu(QStringLiteral("Catalogue"))->actions()) {
      if (action->isChecked()) names << action->objectName();
    }
    return names;
  }
  // Where `control` lies on the client area.
  QPoint onClient(const QWidget* control) const {
    // Controls sit in different parents once the matrix scrolls, so their own positions cannot be
    // compared. Mapping to the client area includes the scroll offset; it requires `control` to be
    // a descendant of that area.
    return control->mapTo(main->Client(), QPoint(0, 0));
  }
  QString writeText(const QString& name, const std::string& text) const {
    // Writing to a name already used replaces the content, which the catalogue file test needs to
    // change a file between two readings.
    WriteFileAtomically(LocalPath(path(name)), text);
    return path(name);
  }

  // A catalogue of `colours` greys and `types` plates 1xN, N = 1..types.
  static Catalogue Plates(int colours, int types) {
    std::vector<PaletteColour> palette(colours);
    for (int c = 0; c < colours; ++c) {
      palette[c].Name = "Grey " + std::to_string(c);
      // Steps of 3 keep the greys distinct: 12 colours run from 0 to 33, and colour 85 is the last
      // that fits a channel, at 255.
      palette[c].Value = MakeColour(c * 3, c * 3, c * 3);
    }
    std::vector<BrickType> list(types);
    for (int t = 0; t < types; ++t) {
      // The index is one less than the length: t = 11 gives "Plate 1x12" with part number "p11".
      // The values are given by position, so they must follow the order of BrickType's fields.
      list[t] = BrickType{"Plate 1x" + std::to_string(t + 1), 1, t + 1, "p" + std::to_string(t)};
    }
    return MakeCatalogue(std::move(list), std::move(palette));
  }

  static int ColourIndex(const Catalogue& catalogue, const std::string& name) {
    for (int c = 0; c < catalogue.ColourCount; ++c) {
      if (catalogue.Palette[c].Name == name) return c;
    }
    // A missing name fails the test without ending it. Returning 0 lets the caller go on with a
    // valid index, as ASSERT cannot be used in a function that returns a value.
    ADD_FAILURE() << name;
    return 0;
  }

  // The wanted list core makes of `source` laid whole with `catalogue` at 10 pixels per stud.
  static std::string ReferenceWantedList(const Catalogue& catalogue, const Picture& source,
                                         WantedQuantity quantity) {
    Workspace ws;
    // Assigning through the base reference replaces the catalogue part of the workspace and leaves
    // its other members as constructed.
    static_cast<Catalogue&>(ws) = catalogue;
    // The window is compared with all its colour heads ticked, so each colour must take part here
    // too. This has to come before ReducePicture, which reads the palette.
    for (PaletteColour& colour : ws.Palette) colour.Enabled = 1;
    ResultDrawing drawing;
    // Fills ws.BrickCounts, from which the next line takes the count texts, so the two cannot
    // change places.
    RunLayout(ws, ReducePicture(ws, source), 10, MatrixTicks(), drawing);
    return TextFileContent(WantedListLines(ws, CountTextsFromBrickCounts(ws), quantity));
  }
};

TEST_F(CatalogueWindowTest, TodaysTilesGetAWholeMatrixWithScrollingHeadsAndNothingOfTheOldRun) {
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  // Two halves of 6 x 8 pixels. The left one is the grey that the swatch check further down
  // expects for Light Bluish Gray.
  const Picture source = MakePicture(12, 8, [](int x, int) { return x < 6 ? 0x969696 : kBlack; });
  load(writeBmp(QStringLiteral("pic.bmp"), source));
  // A full run with the catalogue in use at start, so that there are counts, a model and a drawing
  // for the change of catalogue to clear.
  click("Button1");
  click("Button3");
  ASSERT_FALSE(countLabelTexts().empty());
  const QSize window = main->size();

  trigger(QStringLiteral("CatalogueTilesItem"));
  EXPECT_EQ(ticked(), QStringList({"CatalogueTilesItem"}));
  const Catalogue tiles = BuiltInCatalogue("tiles");
  const int colours = tiles.ColourCount;
  const int types = tiles.BrickTypeCount;
  // The cast limits the comparison to the catalogue, since the workspace also holds the results of
  // runs.
  EXPECT_EQ(static_cast<const Catalogue&>(main->workspace()), tiles);
  EXPECT_EQ(count("^CImage\\d+$"), colours);
  EXPECT_EQ(count("^CBoxcolor\\d+$"), colours);
  EXPECT_EQ(count("^CBoxsteine\\d+$"), types);
  EXPECT_EQ(count("^CBox\\d+$"), colours * types);
  EXPECT_EQ(count("^CLabel\\d+$"), colours * types);
  // Fatal on failure, because BrickImages is indexed with the last type below.
  ASSERT_EQ(main->BrickImages.size(), static_cast<std::size_t>(types));
  for (QLabel* picture : main->BrickImages) EXPECT_FALSE(picture->pixmap().isNull());
  for (const std::string& text : countLabelTexts()) EXPECT_EQ(text, "");
  // Every cell is ticked but those of parts not made in their colour, which cannot be ticked
  // and say why.
  ASSERT_FALSE(tiles.Denied.empty());
  // A non-digit after "CBox" picks the colour and type heads and leaves out the cells, whose names
  // go on with a digit.
  for (QCheckBox* head : main->findChildren<QCheckBox*>(QRegularExpression("^CBox\\D"))) {
    EXPECT_TRUE(head->isChecked());
  }
  for (int c = 0; c < colours; ++c) {
    for (int t = 0; t < types; ++t) {
      const QCheckBox* cell = box(CellBoxName(c, t, types));
      const bool denied = IsDenied(tiles, c, t);
      EXPECT_EQ(cell->isChecked(), !denied);
      EXPECT_EQ(cell->isEnabled(), !denied);
      EXPECT_EQ(cell->toolTip().toStdString(),
                denied ? tiles.BrickTypes[t].Name + " is not made in " + tiles.Palette[c].Name + "."
                       : "");
    }
  }
  const int sandGreen = ColourIndex(tiles, "Sand Green");
  // The same hint written out in full, so that the wording is checked apart from the expression
  // built in the loop.
  EXPECT_EQ(box(CellBoxName(sandGreen, types - 1, types))->toolTip(),
            QStringLiteral("Tile 2x6 is not made in Sand Green."));
  // Each colour takes 32 pixels across and each type 42 down. The classic matrix follows the same
  // rule: 13 colours and 8 types give 32 * 13 + 5 = 421 by 42 * 8 = 336.
  EXPECT_EQ(main->Panel1->size(), QSize(32 * colours + 5, 42 * types));
  // The loaded picture stays; the reduced picture, the model and the result are gone.
  EXPECT_EQ(main->SourcePicture(), source);
  EXPECT_TRUE(main->ReducedPicture().empty());
  EXPECT_TRUE(main->workspace().LDrawLines.empty());
  EXPECT_TRUE(bild->drawing().bricks().empty());
  EXPECT_EQ(
      main->findChild<PictureView*>(SwatchName(ColourIndex(tiles, "Light Bluish Gray")))->picture(),
      Picture(17, 17, 0x969696));

  // Wider and higher than the window, which keeps its size: the matrix scrolls both ways, and
  // the swatches and the brick pictures follow, each beside its cells.
  EXPECT_EQ(main->size(), window);
  ASSERT_NE(main->ScrollBox3, nullptr);
  QScrollBar* across = main->ScrollBox3->horizontalScrollBar();
  QScrollBar* down = main->ScrollBox3->verticalScrollBar();
  EXPECT_GT(across->maximum(), 0);
  EXPECT_GT(down->maximum(), 0);
  // With both bars at their ends the cell of the last colour and last type must lie inside the
  // viewport, which makes it the reference point for the heads.
  across->setValue(across->maximum());
  down->setValue(down->maximum());
  const int lastColour = colours - 1;
  const int lastType = types - 1;
  const QPoint lastCell = onClient(box(CellBoxName(lastColour, lastType, types)));
  EXPECT_TRUE(main->ScrollBox3->viewport()->rect().contains(
      main->ScrollBox3->viewport()->mapFrom(main->Client(), lastCell)));
  EXPECT_EQ(onClient(box(ColourBoxName(lastColour))).x(), lastCell.x());
  // The swatch starts 2 pixels left of its column's boxes, and the brick picture two checks below
  // starts 8 pixels above its row's boxes. In the classic layout these are 622 for Image5 and 350
  // + 40 * 7 = 630 for the last row's head.
  EXPECT_EQ(onClient(main->findChild<PictureView*>(SwatchName(lastColour))).x(), lastCell.x() - 2);
  EXPECT_EQ(onClient(box(RowBoxName(lastType))).y(), lastCell.y());
  EXPECT_EQ(onClient(main->BrickImages[lastType]).y(), lastCell.y() - 8);
  // A position alone does not show that the picture can be seen: one clipped away by its parent
  // would still have the right y but an empty visible region.
  EXPECT_TRUE(main->BrickImages[lastType]->visibleRegion().boundingRect().height() > 0);

  // A wheel turned over the heads scrolls the matrix the way they follow.
  const struct {
    const char* strip;
    QScrollBar* bar;
    QScrollBar* other;
  } wheels[] = {{"MatrixColumnHeads", across, down}, {"MatrixRowHeads", down, across}};
  for (const auto& w : wheels) {
    SCOPED_TRACE(w.strip);
    // Both bars start at their maximum in each round, so that the turn has room to move one of
    // them and a movement of the other would show.
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    auto* strip = main->findChild<QWidget*>(QString::fromLatin1(w.strip));
    ASSERT_NE(strip, nullptr);
    // An angle of +120 is one notch away from the user, which scrolls towards lower values. The
    // column heads must turn this vertical notch into a movement across.
    QWheelEvent turn(QPointF(5, 5), strip->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the bars can be read on the next line without running the
    // event loop.
    QCoreApplication::sendEvent(strip, &turn);
    EXPECT_LT(w.bar->value(), w.bar->maximum());
    EXPECT_EQ(w.other->value(), w.other->maximum());
  }
  across->setValue(across->maximum());
  down->setValue(down->maximum());

  // The road through the new matrix gives the wanted list core gives, quantities as asked.
  const Picture ownColours = MakePicture(12, 8, [&](int x, int) {
    return tiles.Palette[ColourIndex(tiles, x < 6 ? "Light Bluish Gray" : "Black")].Value;
  });
  load(writeBmp(QStringLiteral("own.bmp"), ownColours));
  click("Button1");
  click("Button3");
  // Each round triggers the item once and so flips it: on in the first round, off in the second.
  // The order of the list therefore depends on the item being off at the start. Both rounds write
  // to the same file, so the second also replaces the first one's text.
  for (bool quantities : {true, false}) {
    SCOPED_TRACE(quantities);
    trigger(QStringLiteral("WantedQuantityItem"));
    EXPECT_EQ(item(QStringLiteral("WantedQuantityItem"))->isChecked(), quantities);
    dialogs.choose(path(QStringLiteral("wanted.xml")));
    click("Button9");
    const WantedQuantity quantity =
        quantities ? WantedQuantity::kMinQty : WantedQuantity::kRemarksOnly;
    const std::string wanted = fileContent(path(QStringLiteral("wanted.xml")));
    EXPECT_EQ(wanted, ReferenceWantedList(tiles, ownColours, quantity));
    // The 6 x 8 studs of each colour take four 2x6 tiles.
    EXPECT_NE(wanted.find("<ITEMID>69729</ITEMID>\r\n<COLOR>11</COLOR>\r\n"), std::string::npos);
    // 6 * 8 = 48 studs at 2 * 6 = 12 per tile make 4. The element must be there with quantities on
    // and missing with them off.
    EXPECT_EQ(wanted.find("<MINQTY>4</MINQTY>") != std::string::npos, quantities);
  }
}

// A picture in a colour that lacks the largest tile takes the tiles that are made in it.
TEST_F(CatalogueWindowTest, APartNotMadeInAColourIsNotLaidInIt) {
  trigger(QStringLiteral("CatalogueTilesItem"));
  const Catalogue tiles = BuiltInCatalogue("tiles");
  const int sandGreen = ColourIndex(tiles, "Sand Green");
  const int types = tiles.BrickTypeCount;
  // The test means something only while this pair is denied, so a changed built-in catalogue stops
  // it here.
  ASSERT_TRUE(IsDenied(tiles, sandGreen, types - 1)) << "no 2x6 tile in Sand Green";
  load(writeBmp(QStringLiteral("green.bmp"), Picture(12, 8, tiles.Palette[sandGreen].Value)));
  click("Button1");
  click("Button3");
  // BrickCounts is indexed type first, colour second, whereas CellBoxName and CountLabelName take
  // the colour first.
  EXPECT_EQ(main->workspace().BrickCounts[types - 1][sandGreen], 0);
  // A part that was not laid shows an empty label, not "0".
  EXPECT_EQ(label(CountLabelName(sandGreen, types - 1, types))->text(), QString());
  EXPECT_GT(main->workspace().BrickCounts[types - 2][sandGreen], 0) << "2x4 tiles instead";
}

TEST_F(CatalogueWindowTest, NamesStayUniqueWithMoreThanTenTypes) {
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  // Sets the catalogue directly, as no menu item offers this synthetic one. Both indices reach 11
  // here, so names made by joining the bare numbers would be ambiguous.
  main->UseCatalogue(Plates(12, 12));
  std::set<QString> names;
  int made = 0;
  for (QWidget* control : main->findChildren<QWidget*>(QRegularExpression("^C(Box|Label)"))) {
    names.insert(control->objectName());
    ++made;
  }
  // 144 cells with a box and a label each, plus 12 colour heads and 12 type heads: 312 controls. A
  // set of the same size then proves that no two share a name.
  EXPECT_EQ(made, 12 * 12 * 2 + 12 + 12);
  EXPECT_EQ(static_cast<int>(names.size()), made);
  EXPECT_NE(box(QStringLiteral("CBox1_11")), box(QStringLiteral("CBox11_1")));
  EXPECT_TRUE(main->Panel1->isAncestorOf(label(QStringLiteral("CLabel11_11"))));
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("BrickImage11")), main->BrickImages[11]);
  // Higher than the window but not wider: the matrix scrolls down only.
  ASSERT_NE(main->ScrollBox3, nullptr);
  // At 42 pixels per type and 32 per colour, 12 types make the panel 504 high against the classic
  // 336, while 12 colours make it 389 wide against 421.
  EXPECT_GT(main->ScrollBox3->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(main->ScrollBox3->horizontalScrollBar()->maximum(), 0);

  box(QStringLiteral("CBoxsteine11"))->click();
  // isHidden tells whether the cell itself was hidden, so cells that are merely scrolled out of
  // view do not count as hidden.
  EXPECT_TRUE(box(QStringLiteral("CBox3_11"))->isHidden());
  EXPECT_FALSE(box(QStringLiteral("CBox3_1"))->isHidden());
  // Without a separator colour 11 of type 0 and colour 1 of type 10 would share "CBox110".
  box(QStringLiteral("CBoxcolor11"))->click();
  EXPECT_TRUE(box(QStringLiteral("CBox11_0"))->isHidden());
  EXPECT_FALSE(box(QStringLiteral("CBox1_10"))->isHidden());
}

TEST_F(CatalogueWindowTest, BackToClassicTheMatrixIsAsAtStart) {
  // Another catalogue is chosen first, so that the classic matrix is truly rebuilt: choosing the
  // catalogue already in use keeps everything as it is.
  trigger(QStringLiteral("CatalogueBricksItem"));
  trigger(QStringLiteral("CatalogueClassicItem"));
  EXPECT_EQ(ticked(), QStringList({"CatalogueClassicItem"}));
  // The classic matrix sits straight on the client area. The scroll box and both head strips must
  // be gone, not just hidden, since findChild also finds hidden widgets.
  EXPECT_EQ(main->ScrollBox3, nullptr);
  EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("MatrixColumnHeads")), nullptr);
  EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("MatrixRowHeads")), nullptr);
  // 13 colours times 8 types.
  EXPECT_EQ(count("^CBox\\d+$"), 104);
  EXPECT_EQ(main->findChild<PictureView*>(SwatchName(12))->geometry(),
            QRect(78 + 32 * 12, 295, 17, 17));
  EXPECT_EQ(main->findChild<PictureView*>(SwatchName(12))->parentWidget(), main->Client());
  EXPECT_EQ(box(RowBoxName(7))->geometry(), QRect(50, 350 + 40 * 7, 15, 17));
  // Type heads start at index 20 of HeaderBoxes, so this slot must point to the newly made box of
  // type 7.
  EXPECT_EQ(main->HeaderBoxes[20 + 7], box(RowBoxName(7)));
  EXPECT_EQ(main->Panel1->geometry(), QRect(72, 336, 421, 336));
  EXPECT_EQ(main->Panel1->parentWidget(), main->Client());
  // Qt hides a widget when its parent changes, so a panel moved back to the client area has to be
  // shown again.
  EXPECT_FALSE(main->Panel1->isHidden());
  // A QScrollArea turns this property on for the widget it holds, so it must be off again after
  // the panel has left.
  EXPECT_FALSE(main->Panel1->autoFillBackground());
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Image5"))->geometry(), QRect(0, 622, 41, 33));
  // findChild returns a single match, so a leftover second Image5 would go unnoticed without this
  // count.
  EXPECT_EQ(main->findChildren<QLabel*>(QStringLiteral("Image5")).size(), 1);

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
  // The heads in the window are all ticked after the change, and the reference run must use the
  // same colours.
  for (PaletteColour& colour : ws.Palette) colour.Enabled = 1;
  ResultDrawing drawing;
  RunLayout(ws, ReducePicture(ws, source), 10, MatrixTicks(), drawing);
  EXPECT_EQ(fileContent(path(QStringLiteral("parts.txt"))),
            TextFileContent(PartsListLines(ws, CountTextsFromBrickCounts(ws))));
}

TEST_F(CatalogueWindowTest, ChoosingTheCatalogueInUseKeepsTheRun) {
  load(writeBmp(QStringLiteral("pic.bmp"),
                MakePicture(6, 4, [](int x, int) { return x < 3 ? kWhite : kBlack; })));
  click("Button1");
  click("Button3");
  // Taken before the trigger, as a rebuilt matrix would come with empty labels.
  const std::vector<std::string> counts = countLabelTexts();
  trigger(QStringLiteral("CatalogueClassicItem"));
  // Triggering a checkable item normally flips its tick, so choosing the ticked one again must not
  // leave the menu without a choice.
  EXPECT_EQ(ticked(), QStringList({"CatalogueClassicItem"}));
  EXPECT_EQ(countLabelTexts(), counts);
  EXPECT_FALSE(main->ReducedPicture().empty());
  EXPECT_FALSE(bild->drawing().bricks().empty());
}

TEST_F(CatalogueWindowTest, OpenCatalogueFileUsesAGoodFileAndARefusedOneChangesNothing) {
  const QString good =
      writeText(QStringLiteral("mine.txt"), "colour;Red;#B40000;5;4\ntype;Tile 1x1;1;1;3070b\n");
  dialogs.choose(good);
  trigger(QStringLiteral("OpenCatalogueItem"));
  EXPECT_TRUE(dialogs.messages.empty());
  // One colour and one type make a single cell.
  EXPECT_EQ(count("^CBox\\d+$"), 1);
  EXPECT_EQ(main->workspace().Palette[0].Name, "Red");
  QAction* fileItem = item(QStringLiteral("CatalogueFileItem"));
  EXPECT_TRUE(fileItem->isVisible());
  EXPECT_EQ(fileItem->text(), QStringLiteral("File: mine.txt"));
  EXPECT_EQ(ticked(), QStringList({"CatalogueFileItem"}));

  // Only the part number on the second line differs from the good file, by its slash, so the
  // message has to carry the file's name and a 2.
  const QString bad =
      writeText(QStringLiteral("bad.txt"), "colour;Red;#B40000;5;4\ntype;Tile 1x1;1;1;3070/b\n");
  dialogs.choose(bad);
  trigger(QStringLiteral("OpenCatalogueItem"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const QString message = dialogs.messages[0].text;
  EXPECT_TRUE(message.contains(QStringLiteral("bad.txt")) && message.contains(QLatin1Char('2')))
      << message.toStdString();
  EXPECT_EQ(count("^CBox\\d+$"), 1);
  // The part number tells the two files apart; the colour and the number of cells are the same in
  // both.
  EXPECT_EQ(main->workspace().BrickTypes[0].PartNumber, "3070b");
  EXPECT_EQ(ticked(), QStringList({"CatalogueFileItem"}));
  EXPECT_EQ(fileItem->text(), QStringLiteral("File: mine.txt"));

  // The file in use is offered again, and read anew: once refused, the built-in one in use
  // stays ticked.
  trigger(QStringLiteral("CataloguePlatesItem"));
  writeText(QStringLiteral("mine.txt"),
            "colour;Red;#B40000;5;4\ncolour;Blue;#0055BF;7;1\ntype;Tile 1x1;1;1;3070b\n");
  // No dialog answer is queued for this item: it reads the remembered path again, and the colour
  // added meanwhile makes 2 * 1 = 2 cells.
  trigger(QStringLiteral("CatalogueFileItem"));
  EXPECT_EQ(count("^CBox\\d+$"), 2);
  EXPECT_EQ(ticked(), QStringList({"CatalogueFileItem"}));
  trigger(QStringLiteral("CataloguePlatesItem"));
  // A file without a type is refused. The item chosen must then lose its tick, and the plates, in
  // use before the attempt, keep theirs.
  writeText(QStringLiteral("mine.txt"), "colour;Red;#B40000;5;4\n");
  trigger(QStringLiteral("CatalogueFileItem"));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(ticked(), QStringList({"CataloguePlatesItem"}));
  EXPECT_EQ(static_cast<const Catalogue&>(main->workspace()), BuiltInCatalogue("plates"));
}

TEST_F(CatalogueWindowTest, TheArtCatalogueMatchesRoundTilesAsSeenOnBlackAndDrawsThemRound) {
  EXPECT_EQ(item(QStringLiteral("CatalogueArtItem"))->text(),
            QStringLiteral("Art (40 colours, 1 type)"));
  trigger(QStringLiteral("CatalogueArtItem"));
  // The channels change at different rates, giving many colours to match, and stay in range: the
  // last pixel, x = 9 and y = 5, is 225, 200, 110.
  const Picture source =
      MakePicture(10, 6, [](int x, int y) { return MakeColour(x * 25, y * 40, 200 - x * 10); });
  load(writeBmp(QStringLiteral("pic.bmp"), source));
  click("Button1");
  Catalogue art = BuiltInCatalogue("art");
  for (PaletteColour& colour : art.Palette) colour.Enabled = 1;
  // Entry 7 serves as the backing here and again in the check of roundBacking. The picture is
  // matched against the colours as seen, and PartsOfSeen then turns the result back into the
  // catalogue's own colours.
  const Catalogue seen = SeenCatalogue(art, art.Palette[7].Value);
  EXPECT_EQ(main->ReducedPicture(), PartsOfSeen(art, seen, ReducePicture(seen, source)));
  click("Button3");
  EXPECT_EQ(bild->drawing().roundBacking(), std::optional<Colour>(art.Palette[7].Value));
  // The same drawing is used again for a catalogue without round tiles, so the backing of the run
  // before must not remain in it.
  trigger(QStringLiteral("CatalogueClassicItem"));
  load(writeBmp(QStringLiteral("pic.bmp"), source));
  click("Button1");
  click("Button3");
  EXPECT_FALSE(bild->drawing().roundBacking());
}

}  // namespace
}  // namespace tilemond
