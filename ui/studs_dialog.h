#pragma once

#include <QDialog>

#include "core/base/picture.h"
#include "imaging/photo.h"
#include "ui/dialogs.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tilemond {

class CropView;

// "Crop and size": the photo shown whole with the rectangle of the part that becomes the mosaic
// (CropView, the whole photo to start with), and how many studs that part becomes: the width
// (default kDefaultStudWidth), the height that follows from the part's aspect shown beside it,
// or both given (the rectangle then keeps that shape), with the size of the mosaic in
// centimetres and its number of studs. Its controls carry object names, so a test can drive
// them.
class StudsDialog : public QDialog {
 public:
  // `preview` is the photo scaled down to show; `start` the choice the dialog opens with.
  StudsDialog(QWidget* parent, const QString& photoName, PhotoSize photo,
              const Picture& preview = Picture(),
              const PhotoChoice& start = {{kDefaultStudWidth, 0}, std::nullopt});

  // The size asked for: height 0 when it follows the photo.
  StudCount studs() const;
  // The size and the part of the photo; no crop while the rectangle is the whole photo.
  PhotoChoice choice() const;
  CropView* cropView() const { return crop_; }
  // "48 x 32 studs = 38.4 x 25.6 cm, 1536 studs" for the size as it stands.
  QString summary() const;

 private:
  void update();

  PhotoSize photo_;
  CropView* crop_;
  QLabel* part_;
  QSpinBox* width_;
  QSpinBox* height_;
  QCheckBox* both_;
  QLabel* summary_;
};

// The text of a mosaic of `mosaic` studs, kStudMillimetres a stud.
QString MosaicSummary(StudCount mosaic);

}  // namespace tilemond
