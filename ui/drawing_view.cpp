#include "ui/drawing_view.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <vector>

#include "ui/picture_view.h"

namespace tilemond {

void DrawingView::setDrawing(const ResultDrawing* drawing, bool withGrid) {
  drawing_ = drawing;
  withGrid_ = withGrid;
  update();
}

void DrawingView::paintEvent(QPaintEvent* event) {
  if (!drawing_) return;
  const QRect bounds(0, 0, static_cast<int>(drawing_->pixelWidth()),
                     static_cast<int>(drawing_->pixelHeight()));
  const QRect area = event->rect() & bounds;
  if (area.isEmpty()) return;

  QImage image(area.size(), QImage::Format_RGB32);
  std::vector<Colour> row(static_cast<std::size_t>(area.width()));
  for (int y = 0; y < area.height(); ++y) {
    drawing_->renderRow(area.top() + y, area.left(), area.width(), row.data(), withGrid_);
    ToScanLine(row.data(), area.width(), image.scanLine(y));
  }
  QPainter(this).drawImage(area.topLeft(), image);
}

}  // namespace tilemond
