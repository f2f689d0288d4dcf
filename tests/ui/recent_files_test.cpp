// The recent-files list behind File > Recent pictures and Recent projects.
#include "ui/recent_files.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QWidget>

#include "forms_fixture.h"

namespace tilemond {
namespace {

// Joins a real menu to the list under test and records what is opened in `opened`. Choosing an
// item runs the callback, which adds the file again and so reorders the list.
class RecentFilesTest : public FormsTest {
 protected:
  // Runs after all the members are built, so the menu is ready to be filled.
  RecentFilesTest() { recent.setMenu(&menu); }

  QString writeFile(const QString& name) const {
    // Opening for writing creates an empty file; the tests need it to exist, not to hold anything.
    QFile file(path(name));
    file.open(QIODevice::WriteOnly);
    return path(name);
  }
  QStringList items() const {
    QStringList texts;
    for (QAction* action : menu.actions()) texts << action->text();
    return texts;
  }

  QWidget window;
  QMenu menu;
  QStringList opened;
  // Opening a file puts it first, as the windows do: the menu is rebuilt while its item runs.
  RecentFiles recent{&window,
                     [this](const QString& file) {
                       opened << file;
                       recent.add(file);
                     },
                     QStringLiteral("\"%1\" is gone.")};
};

TEST_F(RecentFilesTest, KeepsTheLastEightNewestFirstEachOnce) {
  EXPECT_FALSE(menu.isEnabled()) << "nothing to offer";
  QStringList added;
  for (int i = 0; i < 10; ++i) {
    added.prepend(QStringLiteral("/p%1 & co").arg(i));
    recent.add(added.front());
  }
  // The fourth newest, "/p6 & co", is added again: it moves to the front and pushes nothing out.
  recent.add(added[3]);
  QStringList expected = added.mid(0, 8);
  expected.move(3, 0);
  EXPECT_EQ(recent.paths(), expected);
  // A single & in a menu text marks a shortcut key, so it is doubled to be shown. The replacement
  // changes `expected` itself, which is why the paths are compared before.
  EXPECT_EQ(items(), expected.replaceInStrings(QStringLiteral("&"), QStringLiteral("&&")));
  EXPECT_TRUE(menu.isEnabled());

  recent.setPaths(added);
  EXPECT_EQ(recent.paths(), added.mid(0, 8));
  // Seven remain: what was cut off at eight does not come back when a place is free.
  recent.remove(added[0]);
  EXPECT_EQ(recent.paths(), added.mid(1, 7));
  recent.setPaths({});
  EXPECT_TRUE(items().isEmpty());
  EXPECT_FALSE(menu.isEnabled());
}

TEST_F(RecentFilesTest, ChoosingOpensAFileThatIsThereAndTakesOffOneThatIsGone) {
  const QString first = writeFile(QStringLiteral("first"));
  const QString second = writeFile(QStringLiteral("second"));
  // The older file stands second, so choosing it also shows the move to the front.
  recent.setPaths({second, first});

  menu.actions().at(1)->trigger();
  EXPECT_EQ(opened, QStringList{first});
  EXPECT_EQ(recent.paths(), QStringList({first, second}));
  EXPECT_TRUE(dialogs.messages.empty());

  ASSERT_TRUE(QFile::remove(second));
  // The list is now first, second, so the same position means the other file. The actions are
  // fetched again because the menu was rebuilt.
  menu.actions().at(1)->trigger();
  EXPECT_EQ(opened, QStringList{first}) << "a gone file is not opened";
  EXPECT_EQ(recent.paths(), QStringList{first});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("\"%1\" is gone.").arg(second));
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tilemond"));
}

}  // namespace
}  // namespace tilemond
