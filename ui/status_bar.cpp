// The main window's status bar: the mosaic's size in studs and on the table, the bricks of the
// last "Calculate", and the catalogue in use.
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include "core/catalogue/owned_parts.h"
#include "core/export/owned_wanted.h"
#include "imaging/photo.h"
#include "ui/Unit1.h"

namespace tilemond {

namespace {

// A side of `studs` studs in centimetres, one decimal, or in metres, two.
QString Length(int studs, bool metres) {
  // A side of 1250 millimetres reads 125.0 in centimetres and 1.25 in metres.
  const double millimetres = double(studs) * kStudMillimetres;
  return metres ? QString::number(millimetres / 1000, 'f', 2)
                : QString::number(millimetres / 10, 'f', 1);
}

// Permanent labels sit at the right end and stay visible during temporary messages; the other kind
// takes the spare width through its stretch of 1.
QLabel* StatusLabel(QStatusBar* bar, const char* name, bool permanent) {
  auto* label = new QLabel(bar);
  label->setObjectName(QString::fromLatin1(name));
  label->setContentsMargins(6, 0, 6, 0);
  if (permanent) {
    bar->addPermanentWidget(label);
  } else {
    bar->addWidget(label, 1);
  }
  return label;
}

}  // namespace

QString MosaicSizeText(int width, int height, bool onePixelPerStud) {
  if (width <= 0 || height <= 0) return QStringLiteral("No picture loaded");
  // One side over the limit switches both to metres, since the text names a single unit for the
  // pair.
  const bool large = width > kLargeMosaicStuds || height > kLargeMosaicStuds;
  QString text = QStringLiteral("%1 x %2 studs, %3 x %4 %5")
                     .arg(width)
                     .arg(height)
                     .arg(Length(width, large), Length(height, large))
                     .arg(large ? QStringLiteral("m") : QStringLiteral("cm"));
  // The hint is for large pictures laid pixel by pixel; ShowStatus asks for it only when no photo
  // is in use.
  if (large && onePixelPerStud) {
    text += QStringLiteral(" (one stud a pixel; \"Load photo...\" scales a picture to fewer)");
  }
  return text;
}

void TMainForm::MakeStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(false);
  // ShowStatus takes this pointer as the sign that the whole bar exists, so it must not be called
  // until the labels below are made too.
  StatusSize = StatusLabel(bar, "StatusSize", false);
  StatusBricks = StatusLabel(bar, "StatusBricks", true);
  StatusCatalogue = StatusLabel(bar, "StatusCatalogue", true);
  StatusOwned = StatusLabel(bar, "StatusOwned", true);
  StatusBacking = StatusLabel(bar, "StatusBacking", true);
  ShowStatus();
}

void TMainForm::ShowStatus() {
  if (!StatusSize) return;  // the menus are made before the status bar
  const Picture& source = SourcePicture();
  StatusSize->setText(MosaicSizeText(source.width(), source.height(), !photo_));
  // Tests whether there is a total, not its size: a total of 0 would still read "0 bricks".
  if (!brickTotal_) {
    StatusBricks->setText(QStringLiteral("Not laid yet"));
  } else if (searchCancelled_) {
    StatusBricks->setText(
        QStringLiteral("%1 bricks (cancelled: the best layout found so far)").arg(*brickTotal_));
  } else {
    StatusBricks->setText(QStringLiteral("%1 bricks").arg(*brickTotal_));
  }
  // A catalogue without a built-in name is shown by its file name, without the folder.
  const QString catalogue = builtInCatalogue_.empty() ? QFileInfo(catalogueFile_).fileName()
                                                      : QString::fromStdString(builtInCatalogue_);
  StatusCatalogue->setText(QStringLiteral("Catalogue: %1").arg(catalogue));
  // Has to stay above the early return below, which would skip it whenever no owned parts are
  // loaded.
  ShowBackingStatus();
  const std::optional<ProjectOwned>& parts = project_.owned;
  StatusOwned->setVisible(parts.has_value());
  if (!parts) return;
  // Matched anew at each call, so the result follows the present ws_. The summary needs a finished
  // layout; until then the label names just the parts file.
  const OwnedParts owned = MatchOwnedParts(ws_, parts->lots);
  StatusOwned->setText(
      brickTotal_ ? QString::fromStdString(OwnedSummaryText(
                        SummariseOwned(ws_, CountTextsFromBrickCounts(ws_), owned)))
                  : QStringLiteral("Parts I own: %1").arg(QString::fromStdString(parts->fileName)));
}

}  // namespace tilemond
