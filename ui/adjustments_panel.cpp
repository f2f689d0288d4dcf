/*
 * Lets the user set three picture adjustments with sliders and shows the reduced mosaic they lead
 * to. The host owns the adjustment values: a slider move reads them, changes one, hands them back
 * and then redraws the preview from the host. When the values change elsewhere, ShowAdjustments
 * carries them the other way, into the sliders.
 */
#include "ui/adjustments_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "core/base/error.h"
#include "ui/guard.h"
#include "ui/picture_view.h"

namespace tilemond {

namespace {

// The order must match Part, since one index picks the name, the field, the slider and the value
// label.
constexpr const char* kNames[] = {"Brightness", "Contrast", "Saturation"};

// Returns a reference, so the same lookup serves reading and writing; an index other than 0 or 1
// gives the saturation.
std::int32_t& Part(Adjustments& a, int which) {
  return which == 0 ? a.brightness : which == 1 ? a.contrast : a.saturation;
}

}  // namespace

TAdjustmentsPanel::TAdjustmentsPanel(AdjustmentsHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
  setObjectName(QStringLiteral("AdjustmentsPanel"));
  setWindowTitle(QStringLiteral("Adjustments"));
  // An open panel does not keep the application running once the main window is closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* form = new QFormLayout;
  for (int i = 0; i < 3; ++i) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("Slider"));
    slider->setRange(kMinAdjustment, kMaxAdjustment);
    slider->setPageStep(10);
    slider->setMinimumWidth(200);
    values_[i] = new QLabel(QStringLiteral("0"), this);
    values_[i]->setMinimumWidth(28);
    auto* row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(values_[i]);
    form->addRow(QString::fromLatin1(kNames[i]) + QLatin1Char(':'), row);
    Sliders[i] = slider;
    connect(slider, &QSlider::valueChanged, this,
            [this, i] { Guard(this, [&] { SliderMoved(i); }); });
  }
  auto* scroller = new QScrollArea(this);
  Preview = new PictureView;
  Preview->setObjectName(QStringLiteral("AdjustedPreview"));
  scroller->setWidget(Preview);
  scroller->setMinimumSize(260, 200);
  auto* note = new QLabel(
      QStringLiteral("The preview is the mosaic \"Brickcolor ->\" makes with these settings."),
      this);
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(scroller, 1);
  layout->addWidget(note);
  ShowAdjustments();
}

void TAdjustmentsPanel::ShowAdjustments() {
  // setValue emits valueChanged, which runs SliderMoved; the flag keeps that from handing
  // half-shown values back to the host.
  showing_ = true;
  Adjustments a = host_.adjustments();
  for (int i = 0; i < 3; ++i) {
    Sliders[i]->setValue(Part(a, i));
    values_[i]->setText(QString::number(Part(a, i)));
  }
  showing_ = false;
  ShowPreview();
}

void TAdjustmentsPanel::SliderMoved(int which) {
  values_[which]->setText(QString::number(Sliders[which]->value()));
  if (showing_) return;
  // Starting from the host's current values leaves the other two adjustments as they are.
  Adjustments a = host_.adjustments();
  Part(a, which) = Sliders[which]->value();
  // Must come before ShowPreview, which asks the host for the adjustments again.
  host_.adjust(kNames[which], a);
  ShowPreview();
}

void TAdjustmentsPanel::ShowPreview() {
  Picture reduced;
  try {
    reduced = AdjustedReduction(host_.reductionCatalogue(), host_.unadjustedSource(),
                                host_.adjustments(), host_.reductionChoice());
  } catch (const Error&) {
    // No colour enabled: no preview, as "Brickcolor ->" would make none.
  }
  // Four pixels a stud where the mosaic is small, so that single studs show.
  const int scale = reduced.width() <= 128 && reduced.height() <= 128 ? 4 : 1;
  // A 48 x 36 mosaic becomes 192 x 144 pixels, where pixel (7, 5) shows stud (1, 1).
  Picture shown(reduced.width() * scale, reduced.height() * scale);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x)
      shown.setPixel(x, y, reduced.pixel(x / scale, y / scale));
  }
  Preview->resize(shown.width(), shown.height());
  Preview->setPicture(std::move(shown));
}

}  // namespace tilemond
