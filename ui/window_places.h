#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace tilemond {

// Where the windows go on the screen. Window managers tell a window's frame (title bar and
// border) only once it is shown; before that the frame is taken as kAssumedFrame, which covers
// the title bars of the common desktops.
inline constexpr QMargins kAssumedFrame(4, 30, 4, 4);

// The frame of `window` as it stands on the screen, or would with kAssumedFrame.
QRect FrameOf(const QWidget& window);

// Moves `window` so that its frame lies inside the available area of its screen (without the
// desktop's panels), as little from its place as that takes; a window larger than the area
// keeps its top left corner in it.
void KeepOnScreen(QWidget& window);

// Places `window` beside `main` where the screen has room: to its right, else to its left, at
// the height of `main`'s top; where neither has room, at the side of the screen where it covers
// the least of `main`. The window stays inside the screen (KeepOnScreen).
void PlaceBeside(QWidget& window, const QWidget& main);

}  // namespace tilemond
