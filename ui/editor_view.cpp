/*
 * Draws a mosaic enlarged and turns mouse positions into studs. setMosaic keeps the mosaic twice,
 * as a Picture and as a QImage of the same size; showStud changes both, paintEvent scales up the
 * image, and studAt takes its bounds from the picture. zoom_ changes only in setZoom, which also
 * resizes the widget to the mosaic times the zoom, so dividing a widget pixel by zoom_ gives its
 * stud. A left press on a stud starts a drag, moves report each new stud, and the release ends it.
 */
#include "ui/editor_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "ui/picture_view.h"

namespace tilemond {

namespace {

// The zoom steps of zoomIn and zoomOut.
constexpr int kZooms[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};

}  // namespace

EditorView::EditorView(QScrollArea* scroller) : QWidget(scroller), scroller_(scroller) {
  setObjectName(QStringLiteral("EditorView"));
  scroller_->setWidget(this);
  scroller_->setWidgetResizable(false);
  setCursor(Qt::CrossCursor);
  // Without tracking, Qt sends moves only while a button is down, and hovered would stay silent
  // between strokes.
  setMouseTracking(true);
}

void EditorView::setMosaic(const Picture& mosaic) {
  const bool resized = mosaic.width() != mosaic_.width() || mosaic.height() != mosaic_.height();
  mosaic_ = mosaic;
  shown_ = ToQImage(mosaic_);
  // A mosaic of the same size, as after an edit, needs only the repaint.
  if (resized) resize(mosaic_.width() * zoom_, mosaic_.height() * zoom_);
  update();
}

void EditorView::showStud(int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= shown_.width() || y >= shown_.height()) return;
  mosaic_.setPixel(x, y, colour);
  shown_.setPixel(x, y, qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  update(QRect(x * zoom_, y * zoom_, zoom_, zoom_));
}

void EditorView::setZoom(int zoom) {
  zoom = std::clamp(zoom, 1, kMaxZoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  resize(mosaic_.width() * zoom_, mosaic_.height() * zoom_);
  update();
  emit zoomChanged(zoom_);
}

void EditorView::zoomAbout(int zoom, QPoint anchor) {
  // Taken as a fraction of studs before setZoom changes zoom_. At zoom 8, with the view scrolled
  // by 300 and the anchor at 100, this is 400 / 8 = 50 studs; at zoom 16 that point lies at 800,
  // so the bar goes to 700.
  const QPointF studs = QPointF(mapFrom(scroller_->viewport(), anchor)) / zoom_;
  setZoom(zoom);
  const QPointF now = studs * zoom_;
  scroller_->horizontalScrollBar()->setValue(static_cast<int>(now.x()) - anchor.x());
  scroller_->verticalScrollBar()->setValue(static_cast<int>(now.y()) - anchor.y());
}

void EditorView::zoomIn() {
  // The first step strictly above the zoom: fit can leave one between steps, so 10 goes to 12, and
  // 12 to 16.
  const int* next = std::upper_bound(std::begin(kZooms), std::end(kZooms), zoom_);
  setZoom(next == std::end(kZooms) ? kMaxZoom : *next);
}

void EditorView::zoomOut() {
  // lower_bound finds the first step not below the zoom, so the one before it is strictly smaller:
  // 10 and 12 both go to 8.
  const int* below = std::lower_bound(std::begin(kZooms), std::end(kZooms), zoom_);
  setZoom(below == std::begin(kZooms) ? 1 : *(below - 1));
}

void EditorView::fit() {
  if (mosaic_.empty()) return;
  const QSize room = scroller_->viewport()->size();
  // The divisions round down, so the tighter side decides: 96 x 96 studs in 800 x 600 pixels give
  // min(8, 6) = 6.
  setZoom(std::max(1, std::min(room.width() / mosaic_.width(), room.height() / mosaic_.height())));
}

std::optional<QPoint> EditorView::studAt(QPoint point) const {
  // Tested before dividing, because -3 / 8 is 0 and would pass as the first stud.
  if (point.x() < 0 || point.y() < 0) return std::nullopt;
  const QPoint stud(point.x() / zoom_, point.y() / zoom_);
  if (stud.x() >= mosaic_.width() || stud.y() >= mosaic_.height()) return std::nullopt;
  return stud;
}

void EditorView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect dirty = event->rect();
  // Only the studs the rectangle touches are drawn, so a large mosaic zoomed in stays quick.
  const int x0 = std::max(0, dirty.left() / zoom_);
  const int y0 = std::max(0, dirty.top() / zoom_);
  // right() is the last pixel inside, hence the + 1 for an exclusive end: at zoom 8, pixels 10 to
  // 20 touch studs 1 and 2, and x1 is 3.
  const int x1 = std::min(mosaic_.width(), dirty.right() / zoom_ + 1);
  const int y1 = std::min(mosaic_.height(), dirty.bottom() / zoom_ + 1);
  if (x1 <= x0 || y1 <= y0) return;
  painter.drawImage(QRect(x0 * zoom_, y0 * zoom_, (x1 - x0) * zoom_, (y1 - y0) * zoom_), shown_,
                    QRect(x0, y0, x1 - x0, y1 - y0));
  if (!gridShown()) return;
  // Grey lines, mid-way between black and white, show on every colour.
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  for (int x = x0; x <= x1; ++x) painter.drawLine(x * zoom_, y0 * zoom_, x * zoom_, y1 * zoom_);
  for (int y = y0; y <= y1; ++y) painter.drawLine(x0 * zoom_, y * zoom_, x1 * zoom_, y * zoom_);
}

void EditorView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const std::optional<QPoint> stud = studAt(event->position().toPoint());
  if (!stud) return;
  dragging_ = true;
  lastStud_ = *stud;
  emit pressed(*stud);
}

void EditorView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  emit hovered(studAt(point));
  if (!dragging_) return;
  // Beyond the edge the drag goes on along it.
  const QPoint stud(std::clamp(point.x() / std::max(1, zoom_), 0, mosaic_.width() - 1),
                    std::clamp(point.y() / std::max(1, zoom_), 0, mosaic_.height() - 1));
  if (stud == lastStud_) return;
  lastStud_ = stud;
  emit dragged(stud);
}

void EditorView::mouseReleaseEvent(QMouseEvent* event) {
  // Only a press that began on a stud is answered by released.
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  emit released();
}

void EditorView::leaveEvent(QEvent* /*event*/) { emit hovered(std::nullopt); }

void EditorView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();  // the scroll area scrolls
    return;
  }
  // The event's own position is relative to this widget, which scrolls; zoomAbout wants a point of
  // the viewport.
  const QPoint anchor = scroller_->viewport()->mapFromGlobal(event->globalPosition().toPoint());
  const int steps = event->angleDelta().y() / 120;
  int zoom = zoom_;
  // Each 120 of wheel angle is one step of kZooms: 240 from zoom 8 passes 12 and ends at 16,
  // applied as a single zoom.
  for (int i = 0; i < std::abs(steps); ++i) {
    const int* at = steps > 0 ? std::upper_bound(std::begin(kZooms), std::end(kZooms), zoom)
                              : std::lower_bound(std::begin(kZooms), std::end(kZooms), zoom);
    zoom = steps > 0 ? (at == std::end(kZooms) ? kMaxZoom : *at)
                     : (at == std::begin(kZooms) ? 1 : *(at - 1));
  }
  zoomAbout(zoom, anchor);
  event->accept();
}

}  // namespace tilemond
