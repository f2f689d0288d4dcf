// What the windows remember between runs, and the recent pictures.
#include "ui/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <string_view>

#include "forms_fixture.h"
#include "ui/up_down.h"

namespace tilemond {
namespace {

using namespace std::literals;

// A restart replaces the fixture's own windows, so the checks after it read the new ones through
// the same members. Pointers to controls taken before a restart are no longer valid after it.
class SettingsTest : public FormsTest {
 protected:
  // The windows of a second run, restored from what `settings` holds.
  void restart(const QSettings& settings) {
    // Both old windows are gone before the new ones are made, so a choice can reach the second run
    // only through `settings`. Restoring comes last because it fills both windows.
    bild.reset();
    main.reset();
    main = std::make_unique<TMainForm>();
    bild = std::make_unique<TBildForm>();
    RestoreSettings(settings, *main, *bild);
  }
  // These are the menu's texts, in which an ampersand is doubled, while RecentPictures() gives the
  // plain paths.
  QStringList recentItems() const {
    QStringList texts;
    for (QAction* action : main->findChild<QMenu*>(QStringLiteral("RecentMenu"))->actions()) {
      texts << action->text();
    }
    return texts;
  }
  // Shared by the first run and the corrupt files, because bad settings must end in the same state
  // as none.
  void expectDesignedDefaults() {
    EXPECT_EQ(main->TrackBar1->value(), 10);
    EXPECT_EQ(main->Edit1->text(), QStringLiteral("10"));
    EXPECT_FALSE(bild->CheckBox1->isChecked());
    EXPECT_EQ(bild->UpDownX->position(), 4);
    EXPECT_EQ(bild->UpDownY->position(), 4);
    EXPECT_TRUE(bild->RadioButton2->isChecked());
    // The quality slider belongs to the format: it is enabled with RadioButton2 and disabled with
    // RadioButton1.
    EXPECT_TRUE(bild->TrackBar1->isEnabled());
    EXPECT_EQ(bild->TrackBar1->value(), 80);
    EXPECT_TRUE(main->RecentPictures().isEmpty());
    // An empty folder means that none is remembered.
    EXPECT_EQ(main->OpenPictureDialog1.InitialDir, QString());
    EXPECT_EQ(bild->SavePictureDialog1.InitialDir, QString());
  }
};

// Nothing is stored in this test, so the restart must find no values to restore.
TEST_F(SettingsTest, FirstRunStartsAsDesigned) {
  restart(QSettings());
  expectDesignedDefaults();
}

TEST_F(SettingsTest, ChoicesComeBackInTheNextRun) {
  // The folders have to exist, since a remembered folder that is missing is dropped, as the
  // corrupt settings below show.
  QDir(path(QString())).mkpath(QStringLiteral("pictures"));
  QDir(path(QString())).mkpath(QStringLiteral("results"));
  QDir(path(QString())).mkpath(QStringLiteral("catalogues"));
  const QString picture = writeBmp(QStringLiteral("pictures/p.bmp"), Picture(4, 3, 0x204060));
  load(picture);
  // Every value set from here on differs from the designed default, so a choice that was not
  // restored can't pass unnoticed.
  main->TrackBar1->setValue(17);
  main->move(120, 90);
  bild->UpDownX->setPosition(7);
  bild->UpDownY->setPosition(12);
  bild->CheckBox1->setChecked(true);
  bild->RadioButton1->setChecked(true);
  bild->TrackBar1->setValue(55);
  bild->resize(600, 450);
  // Setting the file names takes the place of real dialogs: only their folders are expected back.
  bild->SavePictureDialog1.FileName = path(QStringLiteral("results/r.bmp"));
  main->OpenCatalogueDialog1.FileName = path(QStringLiteral("catalogues/c.txt"));
  {
    // The block ends the life of the settings object, and with it the values are written, before
    // the restart reads them.
    QSettings settings;
    StoreSettings(settings, *main, *bild);
  }

  restart(QSettings());
  EXPECT_EQ(main->TrackBar1->value(), 17);
  EXPECT_EQ(main->Edit1->text(), QStringLiteral("17")) << "the display follows";
  EXPECT_EQ(main->pos(), QPoint(120, 90));
  EXPECT_EQ(bild->size(), QSize(600, 450));
  EXPECT_EQ(bild->UpDownX->position(), 7);
  // The edit field must follow the restored position, not just the control behind it.
  EXPECT_EQ(bild->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("7"));
  EXPECT_EQ(bild->UpDownY->position(), 12);
  EXPECT_TRUE(bild->CheckBox1->isChecked());
  EXPECT_TRUE(bild->RadioButton1->isChecked());
  EXPECT_FALSE(bild->TrackBar1->isEnabled()) << "Bitmap disables the quality";
  EXPECT_EQ(bild->TrackBar1->value(), 55);
  EXPECT_EQ(main->RecentPictures(), QStringList{picture});
  EXPECT_EQ(main->OpenPictureDialog1.InitialDir, path(QStringLiteral("pictures")));
  EXPECT_EQ(bild->SavePictureDialog1.InitialDir, path(QStringLiteral("results")));
  EXPECT_EQ(main->OpenCatalogueDialog1.InitialDir, path(QStringLiteral("catalogues")));
  // Nothing of the mosaic: no picture is loaded.
  EXPECT_EQ(main->Label6->text(), QStringLiteral("-"));

  // The remembered folder is where the next dialog opens.
  dialogs.cancel();
  // The cancelled dialog loads nothing but still records how it was opened: in the remembered
  // folder, with no file name proposed.
  click("Button4");
  EXPECT_EQ(dialogs.requests.back().initialDir, path(QStringLiteral("pictures")));
  EXPECT_EQ(dialogs.requests.back().fileName, QString());
}

TEST_F(SettingsTest, CorruptOrOutOfRangeSettingsGiveTheDesignedDefaults) {
  const QString file = path(QStringLiteral("tilemond.conf"));
  // The second text contains a zero byte. The `sv` suffix keeps the full length, where a plain C
  // string would end at that byte.
  const std::string_view contents[] = {
      // Values of the wrong kind or out of range, each key on its own.
      "[MainForm]\nstudSize=31\ngeometry=nonsense\nrecentPictures=\n"
      "[BildForm]\ngrid=maybe\ngridX=1\ngridY=abc\nformat=png\nquality=0\n"
      "[Folders]\nload=/no/such/folder\n"sv,
      // Not a settings file at all.
      "\x01\x02\xff\xfe[[[=\n\x00garbage"sv,
  };
  for (const std::string_view content : contents) {
    QFile out(file);
    // Truncating removes the first content, so the second run reads only its own bytes. Closing
    // the file before the restart makes sure that they are all on disk.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(content.data(), static_cast<qint64>(content.size()));
    out.close();
    restart(QSettings(file, QSettings::IniFormat));
    expectDesignedDefaults();
  }
}

TEST_F(SettingsTest, RecentPicturesKeepTheLastEightNewestFirst) {
  QStringList loaded;
  // Prepending keeps `loaded` newest first, as the recent list is: p9 is at index 0 and p0 at
  // index 9.
  for (int i = 0; i < 10; ++i) {
    loaded.prepend(writeBmp(QStringLiteral("p%1.bmp").arg(i), Picture(2, 2, 0x101010 * i)));
    load(loaded.front());
  }
  // Index 3 is p6. The list must become p6, p9, p8, p7, p5, p4, p3, p2, with p1 and p0 dropped by
  // the limit of eight.
  load(loaded[3]);  // again: moves to the top, not twice in the list
  QStringList expected = loaded.mid(0, 8);
  expected.move(3, 0);
  EXPECT_EQ(main->RecentPictures(), expected);
  EXPECT_EQ(recentItems(), expected);

  // The file doesn't exist, so the load fails and must leave the list and its order as they were.
  dialogs.choose(path(QStringLiteral("missing.bmp")));
  click("Button4");
  EXPECT_EQ(main->RecentPictures(), expected) << "a failed load is not recent";
}

TEST_F(SettingsTest, ChoosingARecentPictureLoadsItOrDropsItWhenMissing) {
  const QString first = writeBmp(QStringLiteral("first.bmp"), Picture(3, 2, 0x00FF00));
  const QString second = writeBmp(QStringLiteral("second & more.bmp"), Picture(5, 4, 0xFF0000));
  load(first);
  load(second);
  // Qt takes a single ampersand in a menu text as the mark of a shortcut key, so the menu must
  // double it to show the name as it is.
  ASSERT_EQ(recentItems(), QStringList({QString(second).replace("&", "&&"), first}));

  // Entry 1 is the older picture. Loading it moves it to the top, which puts the second picture at
  // entry 1 for the next step.
  main->findChild<QMenu*>(QStringLiteral("RecentMenu"))->actions().at(1)->trigger();
  EXPECT_EQ(main->Label6->text(), first);
  EXPECT_EQ(main->RecentPictures(), QStringList({first, second}));

  // The file disappears while it is still listed. Choosing it must keep the loaded picture, drop
  // the entry and give one message with the plain path.
  ASSERT_TRUE(QFile::remove(second));
  main->findChild<QMenu*>(QStringLiteral("RecentMenu"))->actions().at(1)->trigger();
  EXPECT_EQ(main->Label6->text(), first) << "nothing loaded";
  EXPECT_EQ(main->RecentPictures(), QStringList{first});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(second));
}

TEST_F(SettingsTest, RecentProjectsComeBackAndOpenOrDropWhenMissing) {
  load(writeBmp(QStringLiteral("first.bmp"), Picture(3, 2, 0x00FF00)));
  const QString first = path(QStringLiteral("first.tilemond"));
  const QString second = path(QStringLiteral("second.tilemond"));
  dialogs.choose(first);
  main->SaveProjectAs();
  // Brightening between the two saves makes the projects differ, so that the test can tell later
  // which one was opened.
  click("Button2");
  dialogs.choose(second);
  main->SaveProjectAs();
  EXPECT_EQ(main->RecentProjects(), QStringList({second, first}));
  {
    QSettings settings;
    StoreSettings(settings, *main, *bild);
  }
  restart(QSettings());
  main->StartProject();
  ASSERT_EQ(main->RecentProjects(), QStringList({second, first}));

  // The menu is looked up after the restart, which destroyed the old one, and serves both choices
  // below.
  QMenu* menu = main->findChild<QMenu*>(QStringLiteral("RecentProjectsMenu"));
  menu->actions().at(1)->trigger();
  // Work that the trigger leaves in the event queue has to run before the result is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(main->ProjectPath(), first);
  // No brightness step means that this is the first project, saved before the click on "Heller".
  EXPECT_TRUE(main->project().picture->brightness.empty());
  EXPECT_EQ(main->RecentProjects(), QStringList({first, second}));

  ASSERT_TRUE(QFile::remove(second));
  // Opening the first project moved it to the top, so entry 1 is now the second one, whose file is
  // gone.
  menu->actions().at(1)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(main->ProjectPath(), first) << "nothing opened";
  EXPECT_EQ(main->RecentProjects(), QStringList{first});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(second));
}

}  // namespace
}  // namespace tilemond
