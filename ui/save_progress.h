#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "imaging/picture_files.h"

class QWidget;

namespace tilemond {

// Runs `save` with `rows` wrapped so that every row is reported to a progress display
// (Dialogs().showProgress) for the file `target` of `height` rows. When the user cancels, the
// save is stopped by an exception of its own before the next row, so the writer removes its
// temporary file and an earlier file of that name stays as it was; SaveWithProgress then
// returns false. Any other failure propagates.
bool SaveWithProgress(QWidget* parent, const QString& target, std::int64_t height,
                      const RowSource& rows, const std::function<void(const RowSource&)>& save);
// The same for a save that makes its rows itself: it passes them through the wrapper it is
// given, which opens the progress display with their number.
bool SaveWithProgress(QWidget* parent, const QString& target,
                      const std::function<void(const RowWrapper&)>& save);
// The same for a save that counts steps of its own, such as pages: it tells the counter it is
// given how many, which opens the progress display, and calls what that returns after each.
bool SaveCountingSteps(QWidget* parent, const QString& target,
                       const std::function<void(const StepCounter&)>& save);

}  // namespace tilemond
