#include "ui/save_progress.h"

#include <QFileInfo>

#include "ui/dialogs.h"

namespace tilemond {

namespace {

// Thrown through the writer when the user cancels; caught only by SaveWithProgress.
struct SaveCancelled {};

}  // namespace

bool SaveWithProgress(QWidget* parent, const QString& target, std::int64_t height,
                      const RowSource& rows, const std::function<void(const RowSource&)>& save) {
  const auto display = Dialogs().showProgress(
      parent, QStringLiteral("Saving \"%1\"...").arg(QFileInfo(target).fileName()), height);
  std::int64_t done = 0;
  const RowSource reported = [&](std::int64_t y, Colour* row) {
    rows(y, row);
    if (!display->advance(++done)) throw SaveCancelled{};
  };
  try {
    save(reported);
  } catch (const SaveCancelled&) {
    return false;
  }
  return true;
}

}  // namespace tilemond
