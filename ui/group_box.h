#pragma once

#include <QGroupBox>

namespace tilemond {

// A group box whose caption sits on its frame line, half a text line below its top, so that
// controls placed from 8 pixels down stand inside the frame. The platform style draws the
// caption above the frame, which needs a full text line and would cut through those controls.
class GroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tilemond
