/*
 * Lets the user pick a part of a photo and the size in studs of the mosaic made from it. The crop
 * view and the size controls hold the state, and each change to them runs one refresh that passes
 * the wanted shape to the crop view, reads the crop back and works out the mosaic from it. That
 * refresh also decides whether OK can be pressed. The caller reads the result from the same
 * controls, with height 0 standing for a height that follows the crop.
 */
#include "ui/studs_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/error.h"
#include "imaging/photo_geometry.h"
#include "ui/crop_view.h"
#include "ui/guard.h"

namespace tilemond {

namespace {

// Dividing by 10.0 keeps the fraction: 33 studs of 8 mm give "26.4".
QString Centimetres(int studs) { return QString::number(studs * kStudMillimetres / 10.0, 'f', 1); }

QSpinBox* StudSpin(QWidget* parent, const char* name) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(1, kMaxStuds);
  spin->setSuffix(QObject::tr(" studs"));
  return spin;
}

}  // namespace

// Needs the worked-out height, not the 0 of a height that follows. The product is taken in 64 bits
// so that it can't overflow an int.
QString MosaicSummary(StudCount mosaic) {
  return QStringLiteral("%1 x %2 studs = %3 x %4 cm, %5 studs")
      .arg(mosaic.width)
      .arg(mosaic.height)
      .arg(Centimetres(mosaic.width), Centimetres(mosaic.height))
      .arg(std::int64_t(mosaic.width) * mosaic.height);
}

StudsDialog::StudsDialog(QWidget* parent, const QString& photoName, PhotoSize photo,
                         const Picture& preview, const PhotoChoice& start)
    : QDialog(parent), photo_(photo) {
  setObjectName(QStringLiteral("StudsDialog"));
  setWindowTitle(tr("Crop and size"));
  crop_ = new CropView(this, photo, preview);
  part_ = new QLabel(this);
  part_->setObjectName(QStringLiteral("CropPart"));
  auto* whole = new QPushButton(tr("Whole photo"), this);
  whole->setObjectName(QStringLiteral("CropWhole"));
  width_ = StudSpin(this, "StudsWidth");
  width_->setValue(start.studs.width);
  height_ = StudSpin(this, "StudsHeight");
  // A start height of 0 means "follows the crop" and lies below the spin box's range, so 1 stands
  // in until update() fills in the real height.
  height_->setValue(std::max(1, start.studs.height));
  both_ = new QCheckBox(tr("Give the height too (the part keeps that shape)"), this);
  both_->setChecked(start.studs.height > 0);
  both_->setObjectName(QStringLiteral("StudsBoth"));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("StudsSummary"));
  summary_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("StudsButtons"));

  auto* form = new QFormLayout;
  form->addRow(tr("Photo:"), new QLabel(QStringLiteral("%1 (%2 x %3 pixels)")
                                            .arg(QFileInfo(photoName).fileName())
                                            .arg(photo.width)
                                            .arg(photo.height),
                                        this));
  form->addRow(tr("Part:"), part_);
  form->addRow(QString(), whole);
  form->addRow(tr("Width:"), width_);
  form->addRow(tr("Height:"), height_);
  form->addRow(QString(), both_);
  form->addRow(tr("Mosaic:"), summary_);
  auto* sides = new QHBoxLayout;
  sides->addWidget(crop_, 1);
  sides->addLayout(form);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sides);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected only after the start values are set, so setting those doesn't run update() on a
  // half-built dialog.
  const auto updated = [this] { Guard(this, [this] { update(); }); };
  connect(width_, &QSpinBox::valueChanged, this, updated);
  connect(height_, &QSpinBox::valueChanged, this, updated);
  connect(both_, &QCheckBox::toggled, this, updated);
  connect(crop_, &CropView::cropChanged, this, updated);
  connect(whole, &QPushButton::clicked, this, [this] {
    Guard(this, [this] { crop_->setCrop({0, 0, photo_.width, photo_.height}); });
  });
  if (start.crop) crop_->setCrop(*start.crop);
  // Called directly because without a start crop no signal has filled in the labels yet.
  update();
}

PhotoChoice StudsDialog::choice() const {
  const PhotoCrop crop = crop_->crop();
  // Compared by value, so a rectangle dragged back to the full photo also counts as no crop.
  const bool whole = crop == PhotoCrop{0, 0, photo_.width, photo_.height};
  return {studs(), whole ? std::nullopt : std::optional<PhotoCrop>(crop)};
}

// While the box is unchecked height_ shows a derived number, which must not be returned as the
// user's choice.
StudCount StudsDialog::studs() const {
  return {width_->value(), both_->isChecked() ? height_->value() : 0};
}

QString StudsDialog::summary() const { return summary_->text(); }

void StudsDialog::update() {
  height_->setEnabled(both_->isChecked());
  // Comes before the crop is read, so that the texts and the size below describe the rectangle in
  // its new shape.
  crop_->setAspect(both_->isChecked() ? std::optional(studs()) : std::nullopt);
  const PhotoCrop crop = crop_->crop();
  part_->setText(
      tr("%1 x %2 pixels from %3, %4").arg(crop.width).arg(crop.height).arg(crop.x).arg(crop.y));
  auto* ok = findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  try {
    const StudCount mosaic = MosaicSize({crop.width, crop.height}, studs());
    if (!both_->isChecked()) {
      // Without the blocker, setValue() would emit valueChanged and enter update() again. The
      // field keeps the followed height, so checking the box later starts from it: a 3:2 part 48
      // studs wide starts at 32.
      const QSignalBlocker quiet(height_);
      height_->setValue(mosaic.height);
    }
    summary_->setText(MosaicSummary(mosaic));
    ok->setEnabled(true);
  } catch (const Error& e) {
    // A width whose following height passes 999 studs.
    summary_->setText(QString::fromStdString(e.what()));
    // height_ keeps its previous number here, and OK stays off until a later update() gets a size.
    ok->setEnabled(false);
  }
}

}  // namespace tilemond
