// What the windows tell a user who is new to them: the status bar, the tooltips and size labels
// of the matrix heads, the windows' places on a 1024 x 768 screen, the photo road offered after
// "Load..." refuses, recent photos reopened as they were loaded, and the About box.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include "core/base/files.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_file.h"
#include "forms_fixture.h"
#include "imaging/photo.h"
#include "ui/brick_pictures.h"
#include "ui/picture_view.h"
#include "ui/settings.h"
#include "ui/window_places.h"

namespace tilemond {
namespace {

using SeeingTest = FormsTest;

// `part` must be the object name of an existing label, as the result of the search is used at
// once.
QString Status(const TMainForm& main, const char* part) {
  return main.findChild<QLabel*>(QString::fromLatin1(part))->text();
}

// Finding the action by its object name lets a test trigger it without opening a menu.
QAction* Item(const TMainForm& main, const char* name) {
  return main.findChild<QAction*>(QString::fromLatin1(name));
}

TEST_F(SeeingTest, TheStatusBarTellsTheSizeTheBricksAndTheCatalogue) {
  EXPECT_EQ(Status(*main, "StatusSize"), QStringLiteral("No picture loaded"));
  EXPECT_EQ(Status(*main, "StatusBricks"), QStringLiteral("Not laid yet"));
  EXPECT_EQ(Status(*main, "StatusCatalogue"), QStringLiteral("Catalogue: classic"));

  load(writeBmp(QStringLiteral("small.bmp"), Picture(48, 36, 0x0000FF)));
  // A stud measures 0.8 cm here: 48 * 0.8 = 38.4 and 36 * 0.8 = 28.8.
  EXPECT_EQ(Status(*main, "StatusSize"), QStringLiteral("48 x 36 studs, 38.4 x 28.8 cm"));
  click("Button1");
  click("Button3");
  std::int64_t total = 0;
  // Empty labels stand for zero and must be skipped, because std::stoll throws on an empty string.
  for (const std::string& count : countLabelTexts()) total += count.empty() ? 0 : std::stoll(count);
  EXPECT_GT(total, 0);
  EXPECT_EQ(Status(*main, "StatusBricks"), QStringLiteral("%1 bricks").arg(total));
  // A new reduction makes the old layout invalid, so the total must vanish together with the
  // counts.
  click("Button1");
  EXPECT_EQ(Status(*main, "StatusBricks"), QStringLiteral("Not laid yet")) << "counts cleared";

  // One pixel a stud beyond 128 studs: metres, and the hint of the photo road.
  const QString large = writeBmp(QStringLiteral("large.bmp"), Picture(640, 100, 0x00FF00));
  load(large);
  // 640 studs of 0.8 cm are 512 cm, shown as 5.12 m, and 100 studs are 0.80 m.
  EXPECT_EQ(Status(*main, "StatusSize"),
            QStringLiteral("640 x 100 studs, 5.12 x 0.80 m (one stud a pixel; \"Load photo...\" "
                           "scales a picture to fewer)"));
  dialogs.choose(large);
  // The height of 0 leaves it to the picture's proportions: 200 * 100 / 640 = 31.25 gives 31
  // studs, and 31 * 0.8 = 24.8 cm is shown as 0.25 m. The hint is gone, since the photo road has
  // now been taken.
  dialogs.studAnswers.push_back(StudCount{200, 0});
  Item(*main, "LoadPhotoAction")->trigger();
  EXPECT_EQ(Status(*main, "StatusSize"), QStringLiteral("200 x 31 studs, 1.60 x 0.25 m"));

  Item(*main, "CatalogueTilesItem")->trigger();
  EXPECT_EQ(Status(*main, "StatusCatalogue"), QStringLiteral("Catalogue: tiles"));
}

// The expected tooltips are built from the workspace entry with the same index, so a swatch or
// picture attached to the wrong entry fails as well.
TEST_F(SeeingTest, SwatchesAndBrickPicturesNameWhatTheyShow) {
  const Workspace& ws = main->workspace();
  for (int c = 0; c < ws.ColourCount; ++c) {
    const QString tip = main->findChild<PictureView*>(SwatchName(c))->toolTip();
    EXPECT_EQ(tip, QStringLiteral("%1\nBrickLink colour %2, LDraw colour %3")
                       .arg(QString::fromStdString(ws.Palette[c].Name))
                       .arg(ws.Palette[c].BrickLinkCode)
                       .arg(ws.Palette[c].LDrawCode));
  }
  // The loop below indexes the pictures by type, so a differing count has to stop the test here.
  ASSERT_EQ(static_cast<int>(main->BrickImages.size()), ws.BrickTypeCount);
  for (int t = 0; t < ws.BrickTypeCount; ++t) {
    EXPECT_EQ(main->BrickImages[t]->toolTip(),
              QStringLiteral("%1\nPart %2")
                  .arg(QString::fromStdString(ws.BrickTypes[t].Name),
                       QString::fromStdString(ws.BrickTypes[t].PartNumber)));
  }
}

// The label's text is the only thing drawn that dark: the edges are 0x70, the rims lighter.
int SizeTextPixels(const BrickType& type) {
  const QImage image = BrickPicture(type).toImage();
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    // The limit 0x48 lies well below the 0x70 of the edges, so they add nothing to the sum.
    // Blurred rims of letters that are lighter than the limit are not counted either.
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) <= 0x48 ? 1 : 0;
  }
  return dark;
}

TEST_F(SeeingTest, EveryBrickPictureCarriesItsSize) {
  for (const char* name : {"classic", "bricks", "plates", "tiles"}) {
    const Catalogue catalogue = BuiltInCatalogue(name);
    for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
      // The limit asks only that some text is there. It can't tell whether the text is the right
      // size, and the message names the catalogue and type that lack it.
      EXPECT_GE(SizeTextPixels(catalogue.BrickTypes[t]), 8)
          << name << " " << catalogue.BrickTypes[t].Name;
    }
  }
}

// Every visible control of `window` lies inside `area`.
void ExpectInside(QWidget& window, const QRect& area) {
  // The frame geometry includes the title bar and borders, so they have to fit on the screen too.
  EXPECT_TRUE(area.contains(window.frameGeometry()))
      << window.objectName().toStdString() << " frame " << window.frameGeometry().x() << ","
      << window.frameGeometry().y() << " " << window.frameGeometry().width() << "x"
      << window.frameGeometry().height();
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // The search also returns hidden controls, which the user can't see and which are skipped. The
    // window must therefore be shown before this call, or nothing but its frame is checked.
    if (!control->isVisible()) continue;
    // A control's position is relative to its parent, so it is mapped to screen coordinates before
    // it is compared with `area`.
    const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
    EXPECT_TRUE(area.contains(global)) << control->objectName().toStdString();
  }
}

TEST_F(SeeingTest, OnA1024By768ScreenBothWindowsLieWhollyOnIt) {
  const QRect screen = main->screen()->availableGeometry();
  // The numbers in this test hold only for this screen, so any other size ends it here.
  ASSERT_EQ(screen, QRect(0, 0, 1024, 768));
  main->show();
  ExpectInside(*main, screen);
  // The result window appears only after a picture has been loaded, reduced and laid.
  load(writeBmp(QStringLiteral("p.bmp"), Picture(20, 10, 0x0000FF)));
  click("Button1");
  click("Button3");
  ASSERT_TRUE(bild->isVisible());
  ExpectInside(*bild, screen);
  // No room beside the main window here: it covers the least of it that the screen allows.
  const QRect covered = bild->frameGeometry().intersected(main->frameGeometry());
  // The main window leaves a strip of 1024 minus its own width free. The overlap may be 539 less
  // that strip: a main frame 800 wide would leave 224 and allow 315.
  EXPECT_LE(covered.width(), 531 + 8 - (1024 - main->frameGeometry().width()));
}

// Plain widgets stand in for the two windows, so their sizes can be chosen to force each case.
// Both are shown before they are placed and their frames compared.
TEST_F(SeeingTest, AWindowGoesBesideTheMainOneWhereTheScreenHasRoom) {
  QWidget mainOne;
  mainOne.setGeometry(100, 100, 300, 200);
  mainOne.show();
  QWidget other;
  other.resize(400, 300);
  other.show();
  PlaceBeside(other, mainOne);
  // QRect::right() is the last column inside the rectangle, so + 1 means that the frames touch
  // without overlapping.
  EXPECT_EQ(other.frameGeometry().left(), mainOne.frameGeometry().right() + 1) << "to its right";
  EXPECT_EQ(other.frameGeometry().top(), mainOne.frameGeometry().top());

  // From x = 600 the window reaches at least to 900, which leaves less than the 400 needed on a
  // screen 1024 wide, while the left side has 600.
  mainOne.move(600, 100);  // no room to the right: to its left
  PlaceBeside(other, mainOne);
  EXPECT_EQ(other.frameGeometry().right(), mainOne.frameGeometry().left() - 1);
  EXPECT_FALSE(other.frameGeometry().intersects(mainOne.frameGeometry()));
}

// One click on "Load..." leads through three dialogs: the refusal, the offer and the number of
// studs. The last two answers are queued beforehand, as they are asked for during the load.
TEST_F(SeeingTest, LoadOffersThePhotoRoadAfterItsMessage) {
  const QString png = path(QStringLiteral("photo.png"));
  ASSERT_TRUE(QImage(60, 30, QImage::Format_RGB32).save(png));
  dialogs.yesNoAnswers.push_back(true);
  dialogs.studAnswers.push_back(StudCount{12, 0});
  load(png);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Only .BMP odr .JPG files can be loaded"));
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].caption, QStringLiteral("Load photo"));
  // The result must equal a direct load with the same answer, 12 studs wide and the height left
  // open.
  EXPECT_EQ(main->SourcePicture(), LoadPhoto(LocalPath(png), {12, 0}));
}

TEST_F(SeeingTest, ARecentPhotoReopensWithItsStudsAndCrop) {
  const Picture photo = MakePicture(300, 200, [](int x, int y) { return MakeColour(x, y, 7); });
  const QString file = writeBmp(QStringLiteral("photo.bmp"), photo);
  dialogs.choose(file);
  dialogs.studAnswers.push_back(StudCount{30, 0});
  Item(*main, "LoadPhotoAction")->trigger();
  // Another picture pushes the photo down to the second place of the menu, which is why entry 1 is
  // triggered next.
  load(writeBmp(QStringLiteral("other.bmp"), Picture(4, 4)));
  main->findChild<QMenu*>(QStringLiteral("RecentMenu"))->actions().at(1)->trigger();
  // The single question is the one from the first load. Reopening must use the remembered studs.
  EXPECT_EQ(dialogs.studQuestions.size(), 1u) << "not asked again";
  EXPECT_EQ(main->SourcePicture(), LoadPhoto(LocalPath(file), {30, 0}));

  // Stored and read back with a crop; a picture loaded by "Load..." keeps none.
  QHash<QString, PhotoChoice> photos = main->RecentPhotos();
  photos[file] = {{20, 10}, PhotoCrop{10, 20, 200, 100}};
  main->SetRecentPhotos(photos);
  {
    // The inner block destroys the settings object, which writes out its values before the new
    // windows read them.
    QSettings settings;
    StoreSettings(settings, *main, *bild);
  }
  TMainForm next;
  TBildForm nextBild;
  RestoreSettings(QSettings(), next, nextBild);
  // Both files are in the recent list, but only the photo has a remembered choice.
  ASSERT_EQ(next.RecentPhotos().size(), 1);
  EXPECT_EQ(next.RecentPhotos().value(file), photos[file]);
  // Reopening the photo above moved it back to the top, so it is entry 0 now.
  next.findChild<QMenu*>(QStringLiteral("RecentMenu"))->actions().at(0)->trigger();
  EXPECT_EQ(next.SourcePicture(),
            LoadPhoto(LocalPath(file), {20, 10}, PhotoCrop{10, 20, 200, 100}));
}

TEST_F(SeeingTest, AboutNamesEveryLibraryWithItsLicence) {
  Item(*main, "AboutItem")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const QString text = dialogs.messages[0].text;
  // Each pair is a library and the licence that must stand on the same line after it.
  const char* libraries[][2] = {
      {"Qt ", "GNU Lesser General Public License, version 3"},
      {"libjpeg-turbo ", "IJG License"},
      {"libvips ", "GNU Lesser General Public License, version 2.1 or later"},
      {"cairo ", "Mozilla Public License"},
      {"COIN-OR Clp and CBC", "Eclipse Public License"},
      {"zlib ", "zlib License"},
      {"nlohmann/json", "MIT License"},
      {"libtiff", "libtiff License"},
      {"pugixml", "MIT License"},
      {"Nettle", "GNU Lesser General Public License, version 3 or later"},
  };
  for (const auto& [library, licence] : libraries) {
    const qsizetype at = text.indexOf(QString::fromLatin1(library));
    // This must be an ASSERT: with -1, mid() would return the whole text, and its first line would
    // be searched instead.
    ASSERT_GE(at, 0) << library;
    // The text is cut from the library's name to the end of that line, so a licence named for
    // another library further down doesn't count.
    const QString line = text.mid(at).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(line.contains(QString::fromLatin1(licence))) << line.toStdString();
  }
}

}  // namespace
}  // namespace tilemond
