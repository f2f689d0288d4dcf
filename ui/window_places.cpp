#include "ui/window_places.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

namespace tilemond {

namespace {

// The available area of the screen that `window` is on, or of the primary screen.
QRect Available(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen ? screen->availableGeometry() : QRect();
}

// `frame` moved to lie inside `area` as far as it fits.
QRect Inside(QRect frame, const QRect& area) {
  const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
  const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
  frame.moveTopLeft(QPoint(x, y));
  return frame;
}

// Moves `window` so that its frame's top left corner comes to `frameTopLeft`.
void MoveFrame(QWidget& window, const QPoint& frameTopLeft) {
  window.move(window.pos() + frameTopLeft - FrameOf(window).topLeft());
}

int Overlap(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : common.width() * common.height();
}

}  // namespace

QRect FrameOf(const QWidget& window) {
  if (window.isVisible()) return window.frameGeometry();
  return window.geometry().marginsAdded(kAssumedFrame);
}

void KeepOnScreen(QWidget& window) {
  const QRect area = Available(window);
  if (area.isEmpty()) return;
  MoveFrame(window, Inside(FrameOf(window), area).topLeft());
}

void PlaceBeside(QWidget& window, const QWidget& main) {
  const QRect area = Available(main);
  const QRect mainFrame = FrameOf(main);
  QRect frame = FrameOf(window);
  if (area.isEmpty()) return;
  const int top = mainFrame.top();
  const std::array<QRect, 4> places = {
      QRect(QPoint(mainFrame.right() + 1, top), frame.size()),
      QRect(QPoint(mainFrame.left() - frame.width(), top), frame.size()),
      QRect(QPoint(area.left(), top), frame.size()),
      QRect(QPoint(area.right() + 1 - frame.width(), top), frame.size()),
  };
  // The first place that fits the screen and covers none of the main window, else the one
  // inside the screen that covers the least of it.
  QRect best;
  int least = -1;
  for (const QRect& place : places) {
    const QRect inside = Inside(place, area);
    const int covered = Overlap(inside, mainFrame);
    if (least < 0 || covered < least) {
      best = inside;
      least = covered;
    }
    if (covered == 0) break;
  }
  frame = best;
  MoveFrame(window, frame.topLeft());
}

}  // namespace tilemond
