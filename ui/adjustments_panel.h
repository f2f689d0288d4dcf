#pragma once

#include <QWidget>
#include <array>

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/adjustments.h"
#include "core/colour/reduction_choice.h"

class QLabel;
class QSlider;

namespace tilemond {

class PictureView;

// What the adjustments panel works on: the source picture before its adjustments, the
// catalogue (its enabled colours) and the reduction "Brickcolor ->" would make (matching,
// dithering, stock limits, backing).
class AdjustmentsHost {
 public:
  virtual ~AdjustmentsHost() = default;
  virtual Picture unadjustedSource() const = 0;
  virtual const Catalogue& reductionCatalogue() const = 0;
  virtual ReductionChoice reductionChoice() const = 0;
  virtual Adjustments adjustments() const = 0;
  // The user moved the slider `name` ("Brightness", "Contrast", "Saturation") to `after`.
  virtual void adjust(const char* name, Adjustments after) = 0;
};

// "Adjustments...": brightness, contrast and saturation, each a slider -100..100 with its
// value, and a preview of the reduced mosaic that follows every move of a slider.
class TAdjustmentsPanel : public QWidget {
 public:
  explicit TAdjustmentsPanel(AdjustmentsHost& host, QWidget* parent = nullptr);

  // Reads the host's adjustments into the sliders and draws the preview anew.
  void ShowAdjustments();

  std::array<QSlider*, 3> Sliders{};  // brightness, contrast, saturation
  PictureView* Preview = nullptr;

 private:
  void SliderMoved(int which);
  void ShowPreview();

  AdjustmentsHost& host_;
  std::array<QLabel*, 3> values_{};
  bool showing_ = false;
};

}  // namespace tilemond
