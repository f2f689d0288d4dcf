#include "ui/studs_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/base/error.h"
#include "imaging/photo_geometry.h"

namespace tilemond {

namespace {

QString Centimetres(int studs) { return QString::number(studs * kStudMillimetres / 10.0, 'f', 1); }

QSpinBox* StudSpin(QWidget* parent, const char* name) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(1, kMaxStuds);
  spin->setSuffix(QObject::tr(" studs"));
  return spin;
}

}  // namespace

QString MosaicSummary(StudCount mosaic) {
  return QStringLiteral("%1 x %2 studs = %3 x %4 cm, %5 studs")
      .arg(mosaic.width)
      .arg(mosaic.height)
      .arg(Centimetres(mosaic.width), Centimetres(mosaic.height))
      .arg(std::int64_t(mosaic.width) * mosaic.height);
}

StudsDialog::StudsDialog(QWidget* parent, const QString& photoName, PhotoSize photo)
    : QDialog(parent), photo_(photo) {
  setObjectName(QStringLiteral("StudsDialog"));
  setWindowTitle(tr("Load photo"));
  width_ = StudSpin(this, "StudsWidth");
  width_->setValue(kDefaultStudWidth);
  height_ = StudSpin(this, "StudsHeight");
  both_ = new QCheckBox(tr("Give the height too (the photo is cut to that shape around its "
                           "centre)"),
                        this);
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
  form->addRow(tr("Width:"), width_);
  form->addRow(tr("Height:"), height_);
  form->addRow(QString(), both_);
  form->addRow(tr("Mosaic:"), summary_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(width_, &QSpinBox::valueChanged, this, [this] { update(); });
  connect(height_, &QSpinBox::valueChanged, this, [this] { update(); });
  connect(both_, &QCheckBox::toggled, this, [this] { update(); });
  update();
}

StudCount StudsDialog::studs() const {
  return {width_->value(), both_->isChecked() ? height_->value() : 0};
}

QString StudsDialog::summary() const { return summary_->text(); }

void StudsDialog::update() {
  height_->setEnabled(both_->isChecked());
  auto* ok = findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  try {
    const StudCount mosaic = MosaicSize(photo_, studs());
    if (!both_->isChecked()) {
      const QSignalBlocker quiet(height_);
      height_->setValue(mosaic.height);
    }
    summary_->setText(MosaicSummary(mosaic));
    ok->setEnabled(true);
  } catch (const Error& e) {
    // A width whose following height passes 999 studs.
    summary_->setText(QString::fromStdString(e.what()));
    ok->setEnabled(false);
  }
}

}  // namespace tilemond
