#include "ui/drawing_view.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <vector>

#include "documents/preview.h"
#include "ui/picture_view.h"

namespace tilemond {

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingView::setDrawing(const ResultDrawing* drawing, bool withGrid) {
  drawing_ = drawing;
  withGrid_ = withGrid;
  update();
}

void DrawingView::setStuds(bool on) {
  studs_ = on;
  update();
}

void DrawingView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect bounds = drawing_ ? QRect(0, 0, static_cast<int>(drawing_->pixelWidth()),
                                        static_cast<int>(drawing_->pixelHeight()))
                                : QRect();
  if (!bounds.contains(event->rect())) painter.fillRect(event->rect(), palette().window());
  const QRect area = event->rect() & bounds;
  if (area.isEmpty()) return;

  QImage image(area.size(), QImage::Format_RGB32);
  std::vector<Colour> row(static_cast<std::size_t>(area.width()));
  if (studs_) {
    const StudPreview preview(*drawing_, drawing_->studSize());
    for (int y = 0; y < area.height(); ++y) {
      const int py = area.top() + y;
      preview.renderRow(py, area.left(), area.width(), row.data());
      if (withGrid_) drawing_->dotGridRow(py, area.left(), area.width(), row.data());
      ToScanLine(row.data(), area.width(), image.scanLine(y));
    }
  } else {
    for (int y = 0; y < area.height(); ++y) {
      drawing_->renderRow(area.top() + y, area.left(), area.width(), row.data(), withGrid_);
      ToScanLine(row.data(), area.width(), image.scanLine(y));
    }
  }
  painter.drawImage(area.topLeft(), image);
}

}  // namespace tilemond
