#pragma once

#include <QWidget>
#include <cstddef>

#include "core/layout/drawing.h"

namespace tilemond {

// Shows a ResultDrawing one pixel for one pixel, with its grid or without, plain or with studs.
// Only the rectangle Qt asks to repaint is rendered, row by row from the description, so a drawing
// of 29970 x 29970 pixels costs no more to show than the part on the screen. The view's size is set
// by its owner. It paints every pixel it is asked to (outside the drawing the window's background),
// so Qt clears nothing beneath it first.
class DrawingView : public QWidget {
 public:
  explicit DrawingView(QWidget* parent = nullptr);

  // `drawing` must outlive the view or be replaced first; nullptr shows nothing.
  void setDrawing(const ResultDrawing* drawing, bool withGrid);
  // On: the bricks as built (round studs with light and shadow, seams at the brick edges), the
  // grid's dots over them as over the plain drawing. Off: the drawing as it is.
  void setStuds(bool on);
  bool studs() const { return studs_; }
  // Repaints, of the part on the screen, only where the bricks from index `first` of the
  // drawing's list lie: what a layout run has added since then, when nothing else has changed.
  // Each brick's pixels follow from the brick alone, so the rest of the screen stays right.
  void showBricksFrom(std::size_t first);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ResultDrawing* drawing_ = nullptr;
  bool withGrid_ = true;
  bool studs_ = false;
};

}  // namespace tilemond
