#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "core/base/picture.h"
#include "imaging/photo.h"

namespace tilemond {

// The photo shown whole, scaled to the view, with the rectangle of the part that becomes the
// mosaic over it (the rest dimmed). Dragging inside the rectangle moves it; dragging one of its
// corners resizes it, the opposite corner staying. With an aspect set (a mosaic of W x H studs)
// the rectangle keeps that shape. The rectangle is in whole pixels of the upright photo and
// always lies inside it.
class CropView : public QWidget {
  Q_OBJECT

 public:
  // `preview` is the photo scaled down (empty: a grey field of the photo's shape).
  CropView(QWidget* parent, PhotoSize photo, const Picture& preview);

  PhotoCrop crop() const { return crop_; }
  // Sets the rectangle, brought inside the photo and to the aspect.
  void setCrop(PhotoCrop crop);
  // The shape the rectangle keeps, width by height; nothing for a free one. Setting one fits the
  // rectangle the user last set (by setCrop or a drag) to it around its centre, so that shapes
  // passed through on the way (a height typed digit by digit) leave no trace.
  void setAspect(std::optional<StudCount> aspect);
  // The rectangle as it shows in the view, in the view's pixels.
  QRect shownCrop() const;

  QSize sizeHint() const override;

 signals:
  void cropChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum class Drag { kNone, kMove, kCorner };
  // The photo's place in the view and its scale (view pixels per photo pixel).
  QRectF photoRect() const;
  double scale() const;
  QPointF toPhoto(QPointF viewPoint) const;
  // The rectangle with corners `fixed` and `moving` (photo pixels), inside the photo, at the
  // aspect when one is set.
  PhotoCrop spanned(QPointF fixed, QPointF moving) const;
  PhotoCrop fitted(PhotoCrop crop) const;
  void change(PhotoCrop crop);

  PhotoSize photo_;
  QImage preview_;
  PhotoCrop crop_;
  PhotoCrop chosen_;  // the rectangle as the user last set it, before any aspect
  std::optional<StudCount> aspect_;
  Drag drag_ = Drag::kNone;
  QPointF grab_;         // where the drag started, photo pixels
  PhotoCrop grabbed_;    // the rectangle then
  QPointF fixedCorner_;  // the corner that stays while one is dragged
};

}  // namespace tilemond
