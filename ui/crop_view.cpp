/*
 * Draws a photo scaled to the view with a crop rectangle over it, and lets the mouse move or
 * resize that rectangle. The rectangle is kept in photo pixels: scale() and photoRect() map it to
 * the view for drawing and hit tests, and toPhoto() maps the pointer back. A new rectangle is
 * first brought inside the photo by fitted(), spanned() or the clamps of a move, then stored by
 * change(), which repaints and signals. crop_ is what shows, while chosen_ keeps what was last set
 * by setCrop() or a drag, as the starting point for setAspect().
 */
#include "ui/crop_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/picture_view.h"

namespace tilemond {

namespace {

// The size the view asks for; the photo is scaled to fit it.
constexpr int kViewWidth = 360;
constexpr int kViewHeight = 270;
// How near a corner, in view pixels, a press takes that corner.
constexpr double kCornerReach = 8;

PhotoCrop Whole(PhotoSize photo) { return {0, 0, photo.width, photo.height}; }

}  // namespace

// chosen_ is copied from crop_, which works only while crop_ is declared before it in the class.
CropView::CropView(QWidget* parent, PhotoSize photo, const Picture& preview)
    : QWidget(parent), photo_(photo), crop_(Whole(photo)), chosen_(crop_) {
  setObjectName(QStringLiteral("CropView"));
  if (!preview.empty()) preview_ = ToQImage(preview);
  setMinimumSize(160, 120);
  setMouseTracking(false);
}

QSize CropView::sizeHint() const { return {kViewWidth, kViewHeight}; }

QRectF CropView::photoRect() const {
  const double s = scale();
  const double w = photo_.width * s;
  const double h = photo_.height * s;
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

// The smaller of the two ratios lets the whole photo fit; photoRect() centres what is left over.
// An empty photo gives 1, which keeps the divisions here and in toPhoto() away from zero.
double CropView::scale() const {
  if (photo_.width <= 0 || photo_.height <= 0) return 1;
  return std::min(double(width()) / photo_.width, double(height()) / photo_.height);
}

// The result is not limited to the photo, so spanned() and the move clamp it themselves.
QPointF CropView::toPhoto(QPointF viewPoint) const {
  const QRectF place = photoRect();
  return (viewPoint - place.topLeft()) / scale();
}

QRect CropView::shownCrop() const {
  const QRectF place = photoRect();
  const double s = scale();
  return QRectF(place.left() + crop_.x * s, place.top() + crop_.y * s, crop_.width * s,
                crop_.height * s)
      .toRect();
}

// Sizes are limited before positions, because the upper bounds of the position clamps below are
// the photo's size less the crop's. The photo must be at least 1 by 1, or std::clamp would get a
// low bound above its high one.
PhotoCrop CropView::fitted(PhotoCrop crop) const {
  crop.width = std::clamp(crop.width, 1, photo_.width);
  crop.height = std::clamp(crop.height, 1, photo_.height);
  if (aspect_) {
    // The largest part of that shape inside the rectangle, around its centre.
    const double cx = crop.x + crop.width / 2.0;
    const double cy = crop.y + crop.height / 2.0;
    const double ratio = double(aspect_->width) / aspect_->height;
    double w = crop.width;
    double h = w / ratio;
    // Full width is tried first, then full height. A 400 x 300 rectangle at 0,0 with a 1:1 aspect
    // would need a height of 400, so it becomes 300 x 300 at 50,0.
    if (h > crop.height) {
      h = crop.height;
      w = h * ratio;
    }
    crop.width = std::max(1, static_cast<int>(std::lround(w)));
    crop.height = std::max(1, static_cast<int>(std::lround(h)));
    crop.x = static_cast<int>(std::lround(cx - crop.width / 2.0));
    crop.y = static_cast<int>(std::lround(cy - crop.height / 2.0));
  }
  crop.x = std::clamp(crop.x, 0, photo_.width - crop.width);
  crop.y = std::clamp(crop.y, 0, photo_.height - crop.height);
  return crop;
}

PhotoCrop CropView::spanned(QPointF fixed, QPointF moving) const {
  const double fx = std::clamp(fixed.x(), 0.0, double(photo_.width));
  const double fy = std::clamp(fixed.y(), 0.0, double(photo_.height));
  double mx = std::clamp(moving.x(), 0.0, double(photo_.width));
  double my = std::clamp(moving.y(), 0.0, double(photo_.height));
  if (aspect_) {
    // The side that the mouse went farther along leads; the other follows the shape, and both
    // shrink together where it would leave the photo.
    const double ratio = double(aspect_->width) / aspect_->height;
    double w = std::abs(mx - fx);
    double h = std::abs(my - fy);
    // The larger of the two widths is taken. With a 1:1 aspect, a fixed corner at 100,100 and the
    // mouse at 300,150, w is 200 and not 50; in a photo 220 high roomY is 120, so the result is
    // 120 x 120.
    if (w < h * ratio) w = h * ratio;
    const double roomX = mx >= fx ? photo_.width - fx : fx;
    const double roomY = my >= fy ? photo_.height - fy : fy;
    w = std::min({w, roomX, roomY * ratio});
    h = w / ratio;
    mx = mx >= fx ? fx + w : fx - w;
    my = my >= fy ? fy + h : fy - h;
  }
  const int left = static_cast<int>(std::lround(std::min(fx, mx)));
  const int top = static_cast<int>(std::lround(std::min(fy, my)));
  const int right = static_cast<int>(std::lround(std::max(fx, mx)));
  const int bottom = static_cast<int>(std::lround(std::max(fy, my)));
  // Corners that meet still give one pixel. If they meet on the right or bottom edge, that pixel
  // would start outside the photo, which the position clamps here or in fitted() put right.
  PhotoCrop crop{left, top, std::max(1, right - left), std::max(1, bottom - top)};
  if (!aspect_) return fitted(crop);
  // The shape is already applied, so only the position is limited; fitted() would fit the rounded
  // size to the aspect a second time.
  crop.x = std::clamp(crop.x, 0, photo_.width - std::min(crop.width, photo_.width));
  crop.y = std::clamp(crop.y, 0, photo_.height - std::min(crop.height, photo_.height));
  return crop;
}

void CropView::change(PhotoCrop crop) {
  // An unchanged rectangle sends no signal. Otherwise crop_ is set before the signal, so a slot
  // that calls crop() reads the new value.
  if (crop == crop_) return;
  crop_ = crop;
  update();
  emit cropChanged();
}

void CropView::setCrop(PhotoCrop crop) {
  // Kept as it was given, before any fitting, so that a later aspect starts from the full
  // rectangle.
  chosen_ = crop;
  change(fitted(crop));
}

void CropView::setAspect(std::optional<StudCount> aspect) {
  // A side of zero or less means a free shape, which also keeps the ratio computations from
  // dividing by zero.
  aspect_ = aspect && aspect->width > 0 && aspect->height > 0 ? aspect : std::nullopt;
  // Starting from chosen_ and not crop_ keeps shapes from adding up: 400 x 300 taken to 1:1 and
  // then to 4:3 is 400 x 300 again, not 300 x 225.
  change(fitted(chosen_));
}

void CropView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRectF place = photoRect();
  if (preview_.isNull()) {
    painter.fillRect(place, QColor(0xA0, 0xA0, 0xA0));
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, preview_);
  }
  const QRect shown = shownCrop();
  // The part left out is dimmed; the rectangle and its corners are drawn in white on black.
  QRegion outside = QRegion(place.toAlignedRect()).subtracted(QRegion(shown));
  painter.setClipRegion(outside);
  painter.fillRect(place, QColor(0, 0, 0, 0x90));
  painter.setClipping(false);
  painter.setPen(QPen(Qt::black, 3));
  // drawRect() draws its right and bottom lines one pixel beyond the rectangle's size, hence the
  // -1.
  painter.drawRect(shown.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(shown.adjusted(0, 0, -1, -1));
  for (const QPoint corner :
       {shown.topLeft(), shown.topRight(), shown.bottomLeft(), shown.bottomRight()}) {
    painter.fillRect(QRect(corner - QPoint(3, 3), QSize(7, 7)), Qt::white);
  }
}

void CropView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QRectF shown = shownCrop();
  const QPointF at = event->position();
  const QPointF corners[] = {shown.topLeft(), shown.topRight(), shown.bottomLeft(),
                             shown.bottomRight()};
  const QPointF opposite[] = {shown.bottomRight(), shown.bottomLeft(), shown.topRight(),
                              shown.topLeft()};
  // Corners are tried before the inside, since their reach extends into the rectangle. Both arrays
  // must keep the same order, as corners[i] and opposite[i] are a pair.
  for (int i = 0; i < 4; ++i) {
    if (std::hypot(at.x() - corners[i].x(), at.y() - corners[i].y()) <= kCornerReach) {
      drag_ = Drag::kCorner;
      fixedCorner_ = toPhoto(opposite[i]);
      return;
    }
  }
  if (shown.contains(at)) {
    drag_ = Drag::kMove;
    grab_ = toPhoto(at);
    grabbed_ = crop_;
  }
}

void CropView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = toPhoto(event->position());
  if (drag_ == Drag::kCorner) change(spanned(fixedCorner_, at));
  if (drag_ == Drag::kMove) {
    // Each move is worked out from the rectangle at the press, not from the last position, so
    // rounding does not build up and a rectangle stopped at an edge follows the mouse again once
    // it comes back.
    PhotoCrop moved = grabbed_;
    moved.x += static_cast<int>(std::lround(at.x() - grab_.x()));
    moved.y += static_cast<int>(std::lround(at.y() - grab_.y()));
    moved.x = std::clamp(moved.x, 0, photo_.width - moved.width);
    moved.y = std::clamp(moved.y, 0, photo_.height - moved.height);
    change(moved);
  }
}

void CropView::mouseReleaseEvent(QMouseEvent* event) {
  // The release position counts as a last move, so it must be applied before chosen_ takes the
  // result and the drag ends.
  mouseMoveEvent(event);
  if (drag_ != Drag::kNone) chosen_ = crop_;
  drag_ = Drag::kNone;
}

}  // namespace tilemond
