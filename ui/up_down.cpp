/*
 * Keeps an integer position within a range and moves it by one from two arrow buttons or the arrow
 * keys. Both routes go through step(), the one place that emits clicked(), while setRange() and
 * setPosition() change the position silently.
 */
#include "ui/up_down.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

namespace tilemond {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  // Keyboard focus stays off the arrows, so key presses reach keyPressEvent of the control itself.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent),
      down_(MakeArrow(this, Qt::LeftArrow, "down")),
      up_(MakeArrow(this, Qt::RightArrow, "up")) {
  setFocusPolicy(Qt::TabFocus);
  connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
  connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
}

void UpDown::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it, as std::clamp needs ordered bounds: setRange(5,
  // 2) gives 5 to 5.
  maximum_ = std::max(minimum, maximum);
  position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDown::setPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void UpDown::step(int delta) {
  const int next = std::clamp(position_ + delta, minimum_, maximum_);
  if (next == position_) return;
  position_ = next;
  emit clicked();
}

void UpDown::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      step(-1);
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      step(+1);
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void UpDown::resizeEvent(QResizeEvent* /*event*/) {
  const int half = width() / 2;
  down_->setGeometry(0, 0, half, height());
  // The right arrow takes the odd pixel: a width of 17 splits into 8 and 9.
  up_->setGeometry(half, 0, width() - half, height());
}

}  // namespace tilemond
