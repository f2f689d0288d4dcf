// The parts the user owns: Catalogue > "Parts I own...", Colours > "Colours within stock", the
// reduction within their stock, and the matrix's ticks they are counted under. The owned parts
// are part of the project; each change of them is a step that can be undone.
#include "core/catalogue/owned_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>

#include "core/colour/backing.h"
#include "core/colour/limited_reduction.h"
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
  const std::string warning = UnmatchedWarning(MatchOwnedParts(ws_, project_.owned->lots));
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

std::optional<Colour> TMainForm::RoundBacking() const {
  if (!IsRoundCatalogue(ws_)) return std::nullopt;
  const std::int32_t black = DefaultBacking(ws_);
  return black >= 0 ? ws_.Palette[black].Value : kBlack;
}

Picture TMainForm::ReducedByChoice() {
  const auto reduce = [this](const Catalogue& colours) {
    if (!project_.owned || !project_.owned->limitColours) {
      return ReducePictureAs(colours, SourcePicture(), colourChoice_);
    }
    const MatrixTicks ticks = TicksOfMatrix();
    const ColourLimits limits =
        OwnedStuds(ws_, MatchOwnedParts(ws_, project_.owned->lots), ticks.cell, ticks.row);
    return ReducePictureWithinLimitsAs(colours, SourcePicture(), colourChoice_, limits);
  };
  const std::optional<Colour> backing = RoundBacking();
  if (!backing) return reduce(ws_);
  // Round parts are matched as they are seen on the backing.
  const Catalogue seen = SeenCatalogue(ws_, *backing);
  return PartsOfSeen(ws_, seen, reduce(seen));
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
