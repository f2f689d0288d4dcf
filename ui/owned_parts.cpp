// The parts the user owns: Catalogue > "Parts I own...", Colours > "Colours within stock", the
// reduction within their stock, and the matrix's ticks they are counted under. The owned parts
// are part of the project; each change of them is a step that can be undone.
#include "core/catalogue/owned_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>

#include "core/base/error.h"
#include "core/colour/reduction_choice.h"
#include "core/project/steps.h"
#include "inventory/inventory_file.h"
#include "ui/Unit1.h"

namespace tilemond {

void TMainForm::OpenOwnedParts() {
  OpenInventoryDialog1.Filter = QStringLiteral(
      "Inventory (*.xml *.csv)|*.xml *.csv|BrickLink XML (*.xml)|*.xml|"
      "CSV (*.csv)|*.csv|All files|*");
  if (!OpenInventoryDialog1.execute()) return;
  const QString path = OpenInventoryDialog1.FileName;
  // Read and checked whole first: a refused file throws here, before anything has changed.
  std::vector<InventoryLot> lots = ReadOwnedLots(LocalPath(path));
  const bool limited = project_.owned && project_.owned->limitColours;
  TakeStep(
      OwnedStep("Parts I own", project_.owned,
                ProjectOwned{QFileInfo(path).fileName().toStdString(), std::move(lots), limited}));
  MarkOwnedParts();
  // The baseplates chosen match no type, but they are counted against their lot.
  const std::string warning =
      UnmatchedWarningBeside(ws_, MatchOwnedParts(ws_, project_.owned->lots), LaidBaseplates());
  if (!warning.empty()) {
    ShowMessage(this, QString::fromStdString(warning), QStringLiteral("Parts I own"));
  }
}

void TMainForm::LimitColoursClick() {
  const bool limited = IsChecked(QStringLiteral("LimitColoursItem"));
  if (!project_.owned || project_.owned->limitColours == limited) return;
  std::optional<ProjectOwned> after = project_.owned;
  after->limitColours = limited;
  TakeStep(OwnedStep("Colours within stock", project_.owned, std::move(after)));
}

void TMainForm::MarkOwnedParts() {
  if (auto* limit = findChild<QAction*>(QStringLiteral("LimitColoursItem"))) {
    limit->setEnabled(project_.owned.has_value());
    limit->setChecked(project_.owned && project_.owned->limitColours);
  }
  ShowStatus();
}

std::int32_t TMainForm::BackingIndex() const {
  if (const std::int32_t backing = BackingOf(ws_, project_.choices.backing); backing >= 0) {
    return backing;
  }
  throw Error(
      "The catalogue has no colour named Black for the backing; Catalogue > Backing chooses "
      "one.");
}

ReductionChoice TMainForm::ReductionByChoice() const {
  ReductionChoice choice;
  choice.colourChoice = colourChoice_;
  if (project_.owned && project_.owned->limitColours) {
    const MatrixTicks ticks = TicksOfMatrix();
    choice.limits =
        OwnedStuds(ws_, MatchOwnedParts(ws_, project_.owned->lots), ticks.cell, ticks.row);
  }
  if (IsRoundCatalogue(ws_)) choice.backing = BackingIndex();
  return choice;
}

Picture TMainForm::ReducedByChoice() const {
  return ReducePictureByChoice(ws_, SourcePicture(), ReductionByChoice());
}

MatrixTicks TMainForm::TicksOfMatrix() const {
  MatrixTicks ticks;
  for (int c = 0; c < ws_.ColourCount; ++c) {
    for (int t = 0; t < ws_.BrickTypeCount; ++t) {
      ticks.cell[c][t] = FindCheckBox(CellBoxName(c, t, ws_.BrickTypeCount))->isChecked();
    }
  }
  for (int t = 0; t < ws_.BrickTypeCount; ++t) {
    ticks.row[t] = HeaderBoxes[RowBoxSlot(t)]->isChecked();
  }
  return ticks;
}

}  // namespace tilemond
