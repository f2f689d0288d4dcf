#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "core/base/picture.h"

class QScrollArea;

namespace tilemond {

// The mosaic in the stud editor: one square of `zoom()` pixels a stud, with a grid between the
// studs once they are large enough to aim at, inside a scroll area that it sizes itself in.
// Ctrl+wheel zooms about the stud under the mouse; zoomIn, zoomOut and fit come from the editor's
// buttons and keys. A press, a drag and a release of the left button are told as studs (the
// tools are the editor window's); the view itself changes nothing.
class EditorView : public QWidget {
  Q_OBJECT

 public:
  explicit EditorView(QScrollArea* scroller);

  void setMosaic(const Picture& mosaic);
  const Picture& mosaic() const { return mosaic_; }
  // Sets one stud as shown, while a stroke is drawn (the next setMosaic shows the project's).
  void showStud(int x, int y, Colour colour);

  // Pixels a stud: 1 to kMaxZoom.
  int zoom() const { return zoom_; }
  void setZoom(int zoom);
  void zoomIn();
  void zoomOut();
  // The largest zoom at which the whole mosaic fits the scroll area.
  void fit();
  // Whether the grid between the studs shows (from kGridZoom pixels a stud on).
  bool gridShown() const { return zoom_ >= kGridZoom; }
  // The stud under a point of the view; nothing outside the mosaic.
  std::optional<QPoint> studAt(QPoint point) const;

  static constexpr int kMaxZoom = 64;
  static constexpr int kGridZoom = 8;

 signals:
  void pressed(QPoint stud);
  void dragged(QPoint stud);
  void released();
  void zoomChanged(int zoom);
  // The mouse is over `stud` (also without a button down); nothing when it left the mosaic.
  void hovered(std::optional<QPoint> stud);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Zooms to `zoom` keeping the stud under `anchor` (a point of the scroll area's viewport)
  // where it is.
  void zoomAbout(int zoom, QPoint anchor);

  QScrollArea* scroller_;
  Picture mosaic_;
  QImage shown_;
  int zoom_ = 8;
  bool dragging_ = false;
  QPoint lastStud_{-1, -1};
};

}  // namespace tilemond
