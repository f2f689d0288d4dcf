// The Catalogue menu's "Backing" and "Baseplates": the colour that shows beneath round parts and
// that the baseplates have, and the plates that carry the mosaic in the parts list and the
// wanted list. Both are choices of the project; each change of them is a step that can be
// undone.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>

#include "core/colour/reduction_choice.h"
#include "core/export/mosaic_lists.h"
#include "core/project/steps.h"
#include "ui/Unit1.h"
#include "ui/brick_pictures.h"

namespace tilemond {

namespace {

constexpr char kBackingMenu[] = "BackingMenu";
constexpr char kBaseplatesMenu[] = "BaseplatesMenu";

// "None", "16 x 16 studs (Plate 16x16)".
QString BaseplateText(std::int32_t side) {
  if (side == 0) return QStringLiteral("None");
  return QStringLiteral("%1 x %1 studs (%2)")
      .arg(side)
      .arg(QString::fromStdString(BaseplateOfSide(side).Name));
}

}  // namespace

QString BackingItemName(int c) { return QStringLiteral("BackingItem%1").arg(c); }

QString BaseplateItemName(std::int32_t side) { return QStringLiteral("BaseplateItem%1").arg(side); }

void TMainForm::BuildBackingMenus(QMenu* catalogue) {
  QMenu* backing = catalogue->addMenu(QStringLiteral("Backing"));
  backing->setObjectName(QString::fromLatin1(kBackingMenu));
  backing->setToolTip(
      QStringLiteral("What shows beneath round parts, and the colour of the baseplates"));
  QMenu* plates = catalogue->addMenu(QStringLiteral("Baseplates"));
  plates->setObjectName(QString::fromLatin1(kBaseplatesMenu));
  auto* group = new QActionGroup(plates);
  std::vector<std::int32_t> sides = {0};
  sides.insert(sides.end(), std::begin(kBaseplateSides), std::end(kBaseplateSides));
  for (const std::int32_t side : sides) {
    QAction* item = AddCommand(
        plates, BaseplateText(side), [this, side] { ChooseBaseplate(side); }, false);
    item->setObjectName(BaseplateItemName(side));
    item->setCheckable(true);
    item->setChecked(side == 0);
    group->addAction(item);
  }
}

void TMainForm::FillBackingMenu() {
  auto* menu = findChild<QMenu*>(QString::fromLatin1(kBackingMenu));
  if (!menu) return;
  std::vector<std::pair<std::string, Colour>> colours;
  colours.reserve(ws_.Palette.size());
  for (int c = 0; c < ws_.ColourCount; ++c) {
    colours.emplace_back(ws_.Palette[c].Name, ws_.Palette[c].Value);
  }
  if (colours == backingColours_) return;
  backingColours_ = colours;
  menu->clear();
  for (QActionGroup* old : menu->findChildren<QActionGroup*>()) delete old;
  auto* group = new QActionGroup(menu);
  for (int c = 0; c < ws_.ColourCount; ++c) {
    QString name = QString::fromStdString(ws_.Palette[c].Name);
    QAction* item = AddCommand(
        menu, name.replace(QLatin1Char('&'), QStringLiteral("&&")), [this, c] { ChooseBacking(c); },
        false);
    item->setObjectName(BackingItemName(c));
    item->setIcon(SwatchIcon(ws_.Palette[c].Value, 16));
    item->setCheckable(true);
    group->addAction(item);
  }
}

void TMainForm::MarkBacking() {
  FillBackingMenu();
  const std::int32_t backing = BackingOf(ws_, project_.choices.backing);
  for (int c = 0; c < ws_.ColourCount; ++c) {
    if (auto* item = findChild<QAction*>(BackingItemName(c))) item->setChecked(c == backing);
  }
  if (auto* item = findChild<QAction*>(BaseplateItemName(project_.choices.baseplate))) {
    item->setChecked(true);
  }
  ShowBackingStatus();
}

void TMainForm::ShowBackingStatus() {
  if (!StatusBacking) return;  // the menus are made before the status bar
  const std::int32_t side = project_.choices.baseplate;
  const std::int32_t backing = BackingOf(ws_, project_.choices.backing);
  QString text =
      backing >= 0 && backing < ws_.ColourCount
          ? QStringLiteral("Backing: %1").arg(QString::fromStdString(ws_.Palette[backing].Name))
          : QStringLiteral("No backing chosen");
  if (side != 0) {
    const QString plate = QString::fromStdString(BaseplateOfSide(side).Name);
    text += brickTotal_ ? QStringLiteral("; %1 x %2")
                              .arg(BaseplateCount(side, ws_.PictureWidth, ws_.PictureHeight))
                              .arg(plate)
                        : QStringLiteral("; %1").arg(plate);
  }
  StatusBacking->setText(text);
  // The owned parts' summary is the longest part of the status bar; beside it there is no room,
  // and the catalogue's part tells the backing when pointed at.
  const bool shown = side != 0 || IsRoundCatalogue(ws_);
  StatusBacking->setVisible(shown && !project_.owned);
  StatusCatalogue->setToolTip(shown ? text : QString());
}

void TMainForm::ChooseBacking(int c) {
  ProjectChoices after = ChoicesFromControls();
  // The catalogue's Black is the backing of a project that names none.
  after.backing = c == DefaultBacking(ws_) ? std::nullopt : std::optional<std::int32_t>(c);
  if (after == project_.choices) return;
  TakeStep(ChoicesStep("Backing " + ws_.Palette[c].Name, project_.choices, std::move(after)));
  WarnOfBaseplates();
}

void TMainForm::ChooseBaseplate(std::int32_t side) {
  ProjectChoices after = ChoicesFromControls();
  after.baseplate = side;
  if (after == project_.choices) return;
  TakeStep(ChoicesStep("Baseplates " + BaseplateText(side).toStdString(), project_.choices,
                       std::move(after)));
  WarnOfBaseplates();
}

void TMainForm::WarnOfBaseplates() {
  const std::optional<BaseplateLot> plates = LaidBaseplates();
  if (!plates) return;
  const std::string warning = BaseplateNotMadeWarning(ws_, *plates);
  if (!warning.empty()) {
    ShowMessage(this, QString::fromStdString(warning), QStringLiteral("Baseplates"));
  }
}

std::optional<BaseplateLot> TMainForm::LaidBaseplates() const {
  if (project_.choices.baseplate == 0) return std::nullopt;
  return BaseplatesOf(project_.choices.baseplate, BackingIndex(), ws_.PictureWidth,
                      ws_.PictureHeight);
}

}  // namespace tilemond
