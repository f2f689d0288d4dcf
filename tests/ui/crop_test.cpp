// Choosing the part of a photo: the rectangle dragged and resized over the photo, the crop and
// size dialog around it, and Picture > "Crop and size..." on the photo loaded.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "core/base/files.h"
#include "core/colour/adjustments.h"
#include "core/colour/brightness.h"
#include "forms_fixture.h"
#include "imaging/photo.h"
#include "ui/adjustments_panel.h"
#include "ui/crop_view.h"
#include "ui/studs_dialog.h"

namespace tilemond {
namespace {

// The halfway move makes the view handle two moves in one drag. The tests expect results that
// depend on the end point alone, so a view that added each move's distance from the press to the
// current rectangle would overshoot.
void Drag(QWidget* view, QPoint from, QPoint to) {
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(view, (from + to) / 2);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

// A view of a 400 x 300 photo at one view pixel a photo pixel.
class CropViewTest : public testing::Test {
 protected:
  CropViewTest() : view(nullptr, {400, 300}, Picture()) {
    view.resize(400, 300);
    // The rectangle spans 100 to 200 both ways, so {150, 150} is its centre, and {100, 100} and
    // {200, 200} are the corners that the tests take hold of.
    view.setCrop({100, 100, 100, 100});
  }
  CropView view;
};

TEST_F(CropViewTest, DraggingInsideMovesTheRectangleAndKeepsItInsideThePhoto) {
  // The pointer moves by +30, -30, so the corner goes from 100, 100 to 130, 70.
  Drag(&view, {150, 150}, {180, 120});
  EXPECT_EQ(view.crop(), (PhotoCrop{130, 70, 100, 100}));
  // The rectangle now spans 130 to 230 by 70 to 170, so the press is still inside. Moving by +240,
  // +140 would put it at 370, 210; the limits are 400 - 100 = 300 and 300 - 100 = 200.
  Drag(&view, {150, 150}, {390, 290});
  EXPECT_EQ(view.crop(), (PhotoCrop{300, 200, 100, 100})) << "stops at the photo's edge";
  Drag(&view, {10, 10}, {50, 50});
  EXPECT_EQ(view.crop(), (PhotoCrop{300, 200, 100, 100})) << "a press outside changes nothing";
}

TEST_F(CropViewTest, DraggingACornerResizesAndAnAspectIsKept) {
  Drag(&view, {200, 200}, {260, 280});  // the bottom right corner; the top left stays
  EXPECT_EQ(view.crop(), (PhotoCrop{100, 100, 160, 180}));
  // The bottom right corner at 260, 280 now stays, and -50 is held at 0, so the size becomes 260 x
  // 280.
  Drag(&view, {100, 100}, {-50, -50});  // the top left corner, beyond the photo
  EXPECT_EQ(view.crop(), (PhotoCrop{0, 0, 260, 280}));

  // The width of 260 stays and the height becomes 260 / 2 = 130. The centre was at y = 140, so the
  // top goes to 140 - 65 = 75.
  view.setAspect(StudCount{2, 1});  // fitted around its centre
  EXPECT_EQ(view.crop(), (PhotoCrop{0, 75, 260, 130}));
  // The corner is at 260, 75 + 130 = 205. The pointer adds 40 to the width and only 10 to the
  // height; the wider change counts, giving 300 and 300 / 2 = 150.
  Drag(&view, {260, 205}, {300, 215});
  const PhotoCrop kept = view.crop();
  EXPECT_EQ(kept.x, 0);
  EXPECT_EQ(kept.y, 75);
  EXPECT_EQ(kept.width, 300);
  EXPECT_EQ(kept.height, 150);
  // From the fixed corner 0, 75 the photo leaves room for 400 x 225. At 2:1 the width is the
  // limit, so the height is 200.
  Drag(&view, {300, 225}, {399, 299});  // as far as the photo lets it at 2:1
  EXPECT_EQ(view.crop(), (PhotoCrop{0, 75, 400, 200}));
}

TEST(CropAndSizeDialog, TheStudsFollowThePartAndTheWholePhotoIsNoCrop) {
  StudsDialog dialog(nullptr, QStringLiteral("/photos/beach.jpg"), {768, 512});
  // A height of 0 studs leaves that side to follow from the shape of the part.
  EXPECT_EQ(dialog.choice(), (PhotoChoice{{48, 0}, std::nullopt}));
  // Half the photo's width: 48 studs across give 48 * 512 / 384 = 64 down, at 0.8 cm a stud.
  dialog.cropView()->setCrop({0, 0, 384, 512});
  EXPECT_EQ(dialog.summary(), QStringLiteral("48 x 64 studs = 38.4 x 51.2 cm, 3072 studs"));
  EXPECT_EQ(dialog.choice(), (PhotoChoice{{48, 0}, PhotoCrop{0, 0, 384, 512}}));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("CropPart"))->text(),
            QStringLiteral("384 x 512 pixels from 0, 0"));

  // Both sides given: the part takes the mosaic's shape.
  dialog.findChild<QCheckBox*>(QStringLiteral("StudsBoth"))->setChecked(true);
  auto* height = dialog.findChild<QSpinBox*>(QStringLiteral("StudsHeight"));
  // 48 x 4 studs is 12:1, so 384 pixels across leave 32 down, centred on y = 256.
  height->setValue(4);  // 48 typed digit by digit: a flat shape on the way leaves no trace
  EXPECT_EQ(dialog.cropView()->crop(), (PhotoCrop{0, 240, 384, 32}));
  // Fitting a square into the 384 x 32 strip would give only 32 x 32. The full 384 comes back
  // because the fit starts from the part chosen before the strip.
  height->setValue(48);
  EXPECT_EQ(dialog.cropView()->crop(), (PhotoCrop{0, 64, 384, 384}));
  // With both sides fixed, the whole photo still has to be square: 512 x 512, centred at x = (768
  // - 512) / 2 = 128. Hence a crop remains.
  dialog.findChild<QPushButton*>(QStringLiteral("CropWhole"))->click();
  EXPECT_EQ(dialog.choice(), (PhotoChoice{{48, 48}, PhotoCrop{128, 0, 512, 512}}));
  dialog.findChild<QCheckBox*>(QStringLiteral("StudsBoth"))->setChecked(false);
  dialog.findChild<QPushButton*>(QStringLiteral("CropWhole"))->click();
  EXPECT_EQ(dialog.choice(), (PhotoChoice{{48, 0}, std::nullopt}));
}

TEST(CropAndSizeDialog, OpensWithTheChoiceItIsGiven) {
  // The studs and the part are both 2:1, so fitting the part to the studs on opening has nothing
  // to change.
  StudsDialog dialog(nullptr, QStringLiteral("p.png"), {300, 200}, Picture(30, 20),
                     {{20, 10}, PhotoCrop{10, 20, 200, 100}});
  EXPECT_EQ(dialog.choice(), (PhotoChoice{{20, 10}, PhotoCrop{10, 20, 200, 100}}));
  EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("StudsBoth"))->isChecked());
}

using CropCommandTest = FormsTest;

TEST_F(CropCommandTest, CropAndSizeReloadsTheLoadedPhotoWithTheNewChoice) {
  auto* item = main->findChild<QAction*>(QStringLiteral("CropAndSizeItem"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Crop and size..."));
  item->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u) << "no photo loaded: it says so";
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Load photo...")));
  EXPECT_TRUE(dialogs.studQuestions.empty());

  const QString file =
      writeBmp(QStringLiteral("photo.bmp"),
               MakePicture(300, 200, [](int x, int y) { return MakeColour(x, y, x ^ y); }));
  dialogs.choose(file);
  // Answers are queued before the trigger, because the fake dialogs reply while the command runs.
  dialogs.studAnswers.push_back(StudCount{30, 0});
  main->findChild<QAction*>(QStringLiteral("LoadPhotoAction"))->trigger();

  dialogs.studAnswers.push_back(StudCount{20, 0});
  dialogs.cropAnswers.push_back(PhotoCrop{10, 20, 200, 100});
  item->trigger();
  ASSERT_EQ(dialogs.studStarts.size(), 2u);
  // The dialog opens with the choice the photo was loaded with, not with defaults.
  EXPECT_EQ(dialogs.studStarts[1], (PhotoChoice{{30, 0}, std::nullopt}));
  // The part is in pixels of the photo file, so the expected picture is loaded from the file
  // again, not cut from the 30 stud source.
  EXPECT_EQ(main->SourcePicture(),
            LoadPhoto(LocalPath(file), {20, 0}, PhotoCrop{10, 20, 200, 100}));
  EXPECT_EQ(main->Label5->text(), QStringLiteral("20"));
  // The height follows the part: 20 * 100 / 200 = 10 studs.
  EXPECT_EQ(main->Label4->text(), QStringLiteral("10"));
  EXPECT_EQ(main->RecentPhotos().value(file), (PhotoChoice{{20, 0}, PhotoCrop{10, 20, 200, 100}}));

  // No crop is queued with it, as a cancelled dialog gives no choice at all.
  dialogs.studAnswers.push_back(std::nullopt);  // cancelled: nothing changes
  item->trigger();
  EXPECT_EQ(dialogs.studStarts[2], (PhotoChoice{{20, 0}, PhotoCrop{10, 20, 200, 100}}));
  EXPECT_EQ(main->SourcePicture(),
            LoadPhoto(LocalPath(file), {20, 0}, PhotoCrop{10, 20, 200, 100}));
}

TEST_F(CropCommandTest, CropAndSizeKeepsThePressesAndTheAdjustments) {
  const QString file = writeBmp(
      QStringLiteral("photo.bmp"),
      MakePicture(300, 200, [](int x, int y) { return MakeColour(x / 2, y, 200 - x / 3); }));
  dialogs.choose(file);
  dialogs.studAnswers.push_back(StudCount{30, 0});
  main->findChild<QAction*>(QStringLiteral("LoadPhotoAction"))->trigger();
  click("Button2");  // "Heller"
  main->findChild<QAction*>(QStringLiteral("AdjustmentsItem"))->trigger();
  main->AdjustmentsPanel->Sliders[1]->setValue(40);

  dialogs.studAnswers.push_back(StudCount{20, 0});
  dialogs.cropAnswers.push_back(PhotoCrop{10, 20, 200, 100});
  main->findChild<QAction*>(QStringLiteral("CropAndSizeItem"))->trigger();
  // The order matters for the comparison: the newly loaded photo first, then the brightness press,
  // then the adjustments over it.
  Picture want = LoadPhoto(LocalPath(file), {20, 0}, PhotoCrop{10, 20, 200, 100});
  ShiftPictureBrightness(want, kBrightenStep);
  AdjustPicture(want, {0, 40, 0});
  EXPECT_EQ(main->SourcePicture(), want);
  EXPECT_EQ(main->project().picture->brightness, std::vector<std::int32_t>{kBrightenStep});
  EXPECT_EQ(main->project().picture->adjustments, (Adjustments{0, 40, 0}));
  EXPECT_EQ(main->AdjustmentsPanel->Sliders[1]->value(), 40);

  // A single undo must take back the new choice as a whole, so the expected picture is built from
  // the 30 stud load with the same press and contrast.
  main->Undo();  // back to the whole photo, pressed and adjusted as before
  Picture before = LoadPhoto(LocalPath(file), {30, 0});
  ShiftPictureBrightness(before, kBrightenStep);
  AdjustPicture(before, {0, 40, 0});
  EXPECT_EQ(main->SourcePicture(), before);
}

}  // namespace
}  // namespace tilemond
