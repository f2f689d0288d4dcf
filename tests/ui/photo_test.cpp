// "Load photo...": the open dialog, the studs dialog, and the scaled photo as the source.
#include "imaging/photo.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "core/base/files.h"
#include "forms_fixture.h"
#include "imaging/picture_files.h"
#include "ui/picture_view.h"
#include "ui/studs_dialog.h"

namespace tilemond {
namespace {

using PhotoTest = FormsTest;

// Finds the action by its object name and gives null when the window has none, so the first test
// asserts it before use.
QAction* LoadPhotoAction(TMainForm& main) {
  return main.findChild<QAction*>(QStringLiteral("LoadPhotoAction"));
}

// Larger than "Load..." takes, so only the photo road reads it.
Picture LargePicture() {
  // Both quotients stay within a colour byte: 1199 / 5 = 239 and 799 / 4 = 199.
  return MakePicture(1200, 800, [](int x, int y) { return MakeColour(x / 5, y / 4, 90); });
}

TEST_F(PhotoTest, LoadPhotoScalesToTheStudsAskedAndShowsItAsTheSource) {
  QAction* action = LoadPhotoAction(*main);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
  EXPECT_EQ(action->text(), QStringLiteral("Load photo..."));

  const QString file = writeBmp(QStringLiteral("large.bmp"), LargePicture());
  dialogs.choose(file);
  // A height of 0 lets the height follow the photo's shape: 48 * 800 / 1200 = 32, which Label4
  // shows below.
  dialogs.studAnswers.push_back(StudCount{48, 0});
  action->trigger();

  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(dialogs.studQuestions.size(), 1u);
  EXPECT_EQ(dialogs.studQuestions[0].width, 1200);
  EXPECT_EQ(dialogs.studQuestions[0].height, 800);
  // The expected picture comes from LoadPhoto itself, so this checks that the window hands on the
  // file and the studs, not how the scaling works.
  EXPECT_EQ(main->SourcePicture(), LoadPhoto(LocalPath(file), {48, 0}));
  EXPECT_EQ(main->Label6->text(), file);
  EXPECT_EQ(main->Label5->text(), QStringLiteral("48"));
  EXPECT_EQ(main->Label4->text(), QStringLiteral("32"));
  EXPECT_EQ(main->Image15->size(), QSize(48, 32));

  // Both sides given: the centred part of that shape.
  dialogs.choose(file);
  // A following height would be about 13 at width 20, so the 20 in Label4 shows that the given
  // height was used.
  dialogs.studAnswers.push_back(StudCount{20, 20});
  action->trigger();
  EXPECT_EQ(main->SourcePicture(), LoadPhoto(LocalPath(file), {20, 20}));
  EXPECT_EQ(main->Label4->text(), QStringLiteral("20"));
}

// Leaves the photo road in three ways: at the open dialog, at the studs dialog, and with a file
// that holds no picture. The small picture loaded first is compared once, after all three.
TEST_F(PhotoTest, CancelledOrRefusedChangesNothing) {
  const Picture small = MakePicture(8, 6, [](int x, int y) { return MakeColour(x, y, 1); });
  load(writeBmp(QStringLiteral("small.bmp"), small));
  const QString name = main->Label6->text();
  QAction* action = LoadPhotoAction(*main);

  dialogs.cancel();
  action->trigger();
  EXPECT_TRUE(dialogs.studQuestions.empty()) << "no photo chosen, no studs asked";

  dialogs.choose(writeBmp(QStringLiteral("large.bmp"), LargePicture()));
  // An empty answer stands for cancelling the studs dialog.
  dialogs.studAnswers.push_back(std::nullopt);
  action->trigger();

  // The name ends like a picture's but the content is text, so the refusal has to come from the
  // content.
  const QString text = path(QStringLiteral("notes.png"));
  WriteFileAtomically(LocalPath(text), "no picture here\n");
  dialogs.choose(text);
  action->trigger();
  // One message in all: the two cancellations stayed silent.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Cannot load \"")))
      << dialogs.messages[0].text.toStdString();

  EXPECT_EQ(main->SourcePicture(), small);
  EXPECT_EQ(main->Label6->text(), name);
  // The one question belongs to the cancelled large photo; the text file was refused before any
  // studs were asked.
  EXPECT_EQ(dialogs.studQuestions.size(), 1u);
}

TEST(StudsDialog, TheHeightFollowsUntilBothAreGiven) {
  StudsDialog dialog(nullptr, QStringLiteral("/photos/beach.jpg"), {768, 512});
  auto* width = dialog.findChild<QSpinBox*>(QStringLiteral("StudsWidth"));
  auto* height = dialog.findChild<QSpinBox*>(QStringLiteral("StudsHeight"));
  auto* both = dialog.findChild<QCheckBox*>(QStringLiteral("StudsBoth"));
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  ASSERT_TRUE(width && height && both && ok);

  // The height is reported as 0 while it follows, although the disabled box shows 48 * 512 / 768 =
  // 32. The summary counts 0.8 cm to a stud.
  EXPECT_EQ(dialog.studs(), (StudCount{48, 0}));
  EXPECT_EQ(height->value(), 32);
  EXPECT_FALSE(height->isEnabled());
  EXPECT_EQ(dialog.summary(), QStringLiteral("48 x 32 studs = 38.4 x 25.6 cm, 1536 studs"));

  width->setValue(97);
  EXPECT_EQ(height->value(), 65);  // 64.67 rounds up
  EXPECT_EQ(dialog.summary(), QStringLiteral("97 x 65 studs = 77.6 x 52.0 cm, 6305 studs"));

  both->setChecked(true);
  EXPECT_TRUE(height->isEnabled());
  height->setValue(97);
  // With the box ticked the height is reported as typed, even though 97 x 97 no longer has the
  // photo's shape.
  EXPECT_EQ(dialog.studs(), (StudCount{97, 97}));
  EXPECT_EQ(dialog.summary(), QStringLiteral("97 x 97 studs = 77.6 x 77.6 cm, 9409 studs"));
  EXPECT_TRUE(ok->isEnabled());
}

// The photo is ten times as high as wide: width 100 would need 1000 studs of height, while width
// 99 needs 990 and fits. The width itself is accepted by its box; it is the OK button that holds
// the choice back.
TEST(StudsDialog, AWidthWhoseHeightPasses999StudsCannotBeChosen) {
  StudsDialog dialog(nullptr, QStringLiteral("tall.png"), {100, 1000});
  auto* width = dialog.findChild<QSpinBox*>(QStringLiteral("StudsWidth"));
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  width->setValue(100);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(dialog.summary().contains(QStringLiteral("1 to 999 studs per side")));
  width->setValue(99);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(dialog.studs(), (StudCount{99, 0}));
}

}  // namespace
}  // namespace tilemond
