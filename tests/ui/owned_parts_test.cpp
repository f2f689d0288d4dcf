// The parts the user owns in the windows: Catalogue > "Parts I own...", the wanted list of only
// what is missing, the summary in the status bar, and Colours > "Colours within stock".
#include "core/catalogue/owned_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

#include "core/base/files.h"
#include "core/colour/reduction.h"
#include "core/export/owned_wanted.h"
#include "core/layout/layout.h"
#include "forms_fixture.h"
#include "tests/support/owned_field.h"

namespace tilemond {
namespace {

class OwnedPartsTest : public FormsTest {
 protected:
  // Hides the fixture's trigger for this class. A missing item ends only this helper, not the test
  // that called it, so the checks after the call still run.
  void trigger(const char* name) {
    auto* item = main->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
    QCoreApplication::processEvents();
  }
  // Catalogue > "Parts I own..." answered with a file of `text`.
  void own(const char* name, const std::string& text) {
    // The file is written before the dialog is answered, because the command reads it as soon as
    // it is triggered.
    WriteFileAtomically(LocalPath(path(QString::fromLatin1(name))), text);
    dialogs.choose(path(QString::fromLatin1(name)));
    trigger("OwnedPartsItem");
  }
  QString status() const { return main->findChild<QLabel*>(QStringLiteral("StatusOwned"))->text(); }
  QAction* limitItem() const {
    return main->findChild<QAction*>(QStringLiteral("LimitColoursItem"));
  }
};

TEST_F(OwnedPartsTest, TheWantedListHoldsOnlyWhatIsMissingAndTheStatusBarSaysHowMuchIsOwned) {
  load(writeBmp(QStringLiteral("pic.bmp"), test::OwnedField()));
  EXPECT_FALSE(limitItem()->isEnabled());
  // Two of the three lots match the catalogue. Part 9999 does not, and it is reported and left out
  // while the rest of the file is still taken.
  own("own.csv", "part,color,qty\n3005,5,4\n3003,11,1\n9999,1,2\n");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text.toStdString(),
            "1 lot matches no type and colour of the catalogue and is left out: part 9999 in "
            "colour 1.");
  EXPECT_TRUE(limitItem()->isEnabled());
  EXPECT_EQ(status(), QStringLiteral("Parts I own: own.csv"));
  click("Button1");
  click("Button3");
  // Two of seven is 28.57 percent, shown as 28 because the fraction is dropped. The other 7 - 2 =
  // 5 bricks are still to buy.
  EXPECT_EQ(status(), QStringLiteral("owned 2 of 7 bricks (28 %); 5 to buy in 4 lots"));

  dialogs.choose(path(QStringLiteral("w.xml")));
  click("Button9");
  const Workspace& ws = main->workspace();
  const OwnedParts owned = MatchOwnedParts(ws, main->ownedParts()->lots);
  // The file's colour 5 is a catalogue number, not an index: part 3005 in that colour lands in
  // entry [3][0], with its quantity of 4.
  EXPECT_EQ(owned.Quantities[3][0], 4);
  EXPECT_EQ(fileContent(path(QStringLiteral("w.xml"))),
            TextFileContent(MissingWantedListLines(ws, CountTextsFromBrickCounts(ws), owned)));
  // What is needed in that colour is already owned, so the written list must not mention it at
  // all.
  EXPECT_EQ(fileContent(path(QStringLiteral("w.xml"))).find("<COLOR>5</COLOR>"), std::string::npos);
}

TEST_F(OwnedPartsTest, ARefusedInventoryIsShownWithItsLineAndChangesNothing) {
  own("own.csv", "part,color,qty\n3005,5,4\n");
  ASSERT_TRUE(main->ownedParts());
  // A copy, so the comparison at the end is with the state before the refused file and not with
  // the same object.
  const ProjectOwned before = *main->ownedParts();
  own("bad.xml", "<INVENTORY>\n<ITEM><ITEMTYPE>P</ITEMTYPE><ITEMID>3005</ITEMID></ITEM>\n");
  // A single message also shows that the first inventory was taken without any remark.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.indexOf(QStringLiteral("bad.xml\", line 2")), -1)
      << dialogs.messages[0].text.toStdString();
  EXPECT_EQ(*main->ownedParts(), before);
}

TEST_F(OwnedPartsTest, ColoursWithinStockKeepEveryColourWithinWhatTheOwnedPartsCover) {
  load(writeBmp(QStringLiteral("pic.bmp"), test::OwnedField()));
  own("own.csv", test::kOwnedFieldStock);
  trigger("LimitColoursItem");
  ASSERT_TRUE(main->ownedParts()->limitColours);
  click("Button1");
  EXPECT_EQ(main->ReducedPicture(), test::OwnedFieldWithinStock());
  // The limit must change the result on this picture. If the plain reduction gave the same one,
  // the check above would prove nothing.
  EXPECT_NE(main->ReducedPicture(), ReducePicture(test::ClassicAllEnabled(), test::OwnedField()));

  // Red 1x1 unticked: the red stud's brick is no longer allowed, the picture is not covered,
  // and the reduced picture stays as it was.
  const Picture before = main->ReducedPicture();
  box(CellBoxName(3, 0))->click();
  click("Button1");
  // The first reduction succeeded without a message, so this one comes from the second click,
  // after the cell was unticked.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text.toStdString(),
            "The owned parts cannot cover the picture: in the enabled colours they cover 47 "
            "studs, and the picture has 48.");
  EXPECT_EQ(main->ReducedPicture(), before);
}

TEST_F(OwnedPartsTest, OwnedPartsAndTheLimitArePartOfTheProjectAndUndoneStepByStep) {
  own("own.csv", "part,color,qty\n3005,5,4\n");
  trigger("LimitColoursItem");
  ASSERT_TRUE(main->project().owned);
  // The project keeps the bare file name without its folder, the lots as they were read, and the
  // state of the limit.
  EXPECT_EQ(*main->project().owned, (ProjectOwned{"own.csv", {{"P", "3005", 5, 4, 0}}, true}));
  auto* undo = main->findChild<QAction*>(QStringLiteral("UndoItem"));
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Colours within stock"));
  // Undo takes the steps in reverse order: first the limit goes off while the parts stay, then the
  // parts go too. The limit item follows each step, unticked first and then disabled.
  trigger("UndoItem");
  EXPECT_FALSE(main->project().owned->limitColours);
  EXPECT_FALSE(limitItem()->isChecked());
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Parts I own"));
  trigger("UndoItem");
  EXPECT_FALSE(main->project().owned);
  EXPECT_FALSE(limitItem()->isEnabled());
  // Two steps were undone, so two are redone: the parts come back first, and then the limit that
  // depends on them.
  trigger("RedoItem");
  trigger("RedoItem");
  EXPECT_TRUE(main->project().owned->limitColours);
  EXPECT_TRUE(limitItem()->isChecked());
}

}  // namespace
}  // namespace tilemond
