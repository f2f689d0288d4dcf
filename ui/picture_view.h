#pragma once

#include <QImage>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "core/base/picture.h"

namespace tilemond {

// An image control: holds a picture and shows it unscaled from its top left corner. The size of
// the view is set by whoever places it and is never taken from the picture, so a picture larger
// than its view is cut off and a smaller one leaves the rest of the view empty.
class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  const Picture& picture() const { return picture_; }
  void setPicture(Picture picture);
  // Changes the picture in place and shows the change.
  void changePicture(const std::function<void(Picture&)>& change);

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void refresh();

  Picture picture_;
  QImage shown_;
};

// A scroll box: scrolls when its content is larger than it, and tells of double-clicks on its
// own empty area (the content handles those on itself).
class ScrollBox : public QScrollArea {
  Q_OBJECT

 public:
  explicit ScrollBox(QWidget* parent = nullptr);

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The picture as a Qt image, pixel for pixel.
QImage ToQImage(const Picture& picture);

// Writes `count` colours as the pixels of a QImage::Format_RGB32 scan line.
void ToScanLine(const Colour* colours, int count, uchar* scanLine);

}  // namespace tilemond
