#include "ui/drawing_view.h"

#include <QColor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <optional>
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

void DrawingView::showBricksFrom(std::size_t first) {
  if (drawing_ == nullptr) return;
  const std::vector<LaidBrick>& bricks = drawing_->bricks();
  if (first > bricks.size()) {
    // The list was started anew: nothing is known to be on the screen still.
    update();
    return;
  }
  const QRect seen = visibleRegion().boundingRect();
  if (seen.isEmpty()) return;
  // Beyond this many pieces a region costs more to build and flush than the whole view does.
  constexpr int kMostPieces = 4096;
  const int s = drawing_->studSize();
  // The studs the screen shows, so that most bricks are passed over by four comparisons.
  const int left = seen.left() / s;
  const int top = seen.top() / s;
  const int right = seen.right() / s;
  const int bottom = seen.bottom() / s;
  QRegion changed;
  int pieces = 0;
  for (std::size_t i = first; i < bricks.size(); ++i) {
    const LaidBrick& b = bricks[i];
    if (b.x0 > right || b.y0 > bottom || b.x0 + b.ex <= left || b.y0 + b.ey <= top) continue;
    const QRect piece = QRect(b.x0 * s, b.y0 * s, b.ex * s, b.ey * s) & seen;
    if (++pieces > kMostPieces) {
      update(seen);
      return;
    }
    changed += piece;
  }
  if (!changed.isEmpty()) update(changed);
}

void DrawingView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect bounds = drawing_ ? QRect(0, 0, static_cast<int>(drawing_->pixelWidth()),
                                        static_cast<int>(drawing_->pixelHeight()))
                                : QRect();
  if (!bounds.contains(event->rect())) painter.fillRect(event->rect(), palette().window());
  if (bounds.isEmpty()) return;
  // A drawing with no brick yet, as a run first shows it, is the empty colour all over.
  if (!studs_ && drawing_->bricks().empty() && !(withGrid_ && drawing_->grid().on)) {
    painter.fillRect(event->rect() & bounds,
                     QColor(RedOf(kUsedMarker), GreenOf(kUsedMarker), BlueOf(kUsedMarker)));
    return;
  }

  // The region may be many small pieces (the bricks a run has just laid): each is rendered
  // alone, so only they cost.
  const std::optional<StudPreview> preview =
      studs_ ? std::optional<StudPreview>(std::in_place, *drawing_, drawing_->studSize())
             : std::nullopt;
  std::vector<Colour> row;
  for (const QRect& piece : event->region()) {
    const QRect area = piece & bounds;
    if (area.isEmpty()) continue;
    QImage image(area.size(), QImage::Format_RGB32);
    row.resize(static_cast<std::size_t>(area.width()));
    for (int y = 0; y < area.height(); ++y) {
      const int py = area.top() + y;
      if (preview) {
        preview->renderRow(py, area.left(), area.width(), row.data());
        if (withGrid_) drawing_->dotGridRow(py, area.left(), area.width(), row.data());
      } else {
        drawing_->renderRow(py, area.left(), area.width(), row.data(), withGrid_);
      }
      ToScanLine(row.data(), area.width(), image.scanLine(y));
    }
    painter.drawImage(area.topLeft(), image);
  }
}

}  // namespace tilemond
