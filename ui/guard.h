#pragma once

class QWidget;

namespace tilemond {

// The standard error display for the exception being handled: a PictureRefused shows its own
// caption and one OK button; any other failure a box captioned "Tilemond" with an error icon and
// the error's own message. Never throws. Call only inside a catch block.
void ShowCurrentException(QWidget* parent) noexcept;

// Runs an event handler so that no exception reaches Qt's event loop: a failure ends the handler
// where it arises and is shown by the standard error display.
template <typename Handler>
void Guard(QWidget* parent, Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowCurrentException(parent);
  }
}

}  // namespace tilemond
