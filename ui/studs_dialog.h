#pragma once

#include <QDialog>

#include "imaging/photo.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tilemond {

// Asks how many studs a photo becomes: the width (default kDefaultStudWidth), the height that
// follows from the photo's aspect shown beside it, or both given (the photo is then cropped to
// that shape around its centre), with the size of the mosaic in centimetres and its number of
// studs. Its controls carry object names, so a test can drive them.
class StudsDialog : public QDialog {
 public:
  StudsDialog(QWidget* parent, const QString& photoName, PhotoSize photo);

  // The size asked for: height 0 when it follows the photo.
  StudCount studs() const;
  // "48 x 32 studs = 38.4 x 25.6 cm, 1536 studs" for the size as it stands.
  QString summary() const;

 private:
  void update();

  PhotoSize photo_;
  QSpinBox* width_;
  QSpinBox* height_;
  QCheckBox* both_;
  QLabel* summary_;
};

// The text of a mosaic of `mosaic` studs, kStudMillimetres a stud.
QString MosaicSummary(StudCount mosaic);

}  // namespace tilemond
