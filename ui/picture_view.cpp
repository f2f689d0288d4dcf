/*
 * Turns a picture into a Qt image and paints it, and reports double-clicks as signals. Both ways
 * of changing the picture end in refresh, which converts the whole picture once; painting then
 * only copies from that image, so the two must never be changed apart.
 */
#include "ui/picture_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tilemond {

QImage ToQImage(const Picture& picture) {
  QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    ToScanLine(picture.row(y), picture.width(), image.scanLine(y));
  }
  return image;
}

void ToScanLine(const Colour* colours, int count, uchar* scanLine) {
  auto* out = reinterpret_cast<QRgb*>(scanLine);
  for (int x = 0; x < count; ++x) {
    out[x] = qRgb(RedOf(colours[x]), GreenOf(colours[x]), BlueOf(colours[x]));
  }
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setPicture(Picture picture) {
  picture_ = std::move(picture);
  refresh();
}

void PictureView::changePicture(const std::function<void(Picture&)>& change) {
  change(picture_);
  refresh();
}

void PictureView::refresh() {
  shown_ = ToQImage(picture_);
  update();
}

void PictureView::paintEvent(QPaintEvent* event) {
  if (shown_.isNull()) return;
  QPainter painter(this);
  // Only the part that is both due for repaint and covered by the image is drawn: with a 200 pixel
  // wide image in a 300 pixel wide view, the right 100 columns stay untouched.
  const QRect area = event->rect() & shown_.rect();
  if (!area.isEmpty()) painter.drawImage(area.topLeft(), shown_, area);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Accepting stops the event from travelling on to the parent widget, which could report the same
  // double-click again.
  event->accept();
  emit doubleClicked();
}

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(false);
  setFocusPolicy(Qt::TabFocus);
}

void ScrollBox::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit doubleClicked();
}

}  // namespace tilemond
