#include "ui/save_progress.h"

#include <QFileInfo>
#include <memory>
#include <utility>

#include "ui/dialogs.h"

namespace tilemond {

namespace {

// Thrown through the writer when the user cancels; caught only by SaveWithProgress.
struct SaveCancelled {};

}  // namespace

bool SaveWithProgress(QWidget* parent, const QString& target, std::int64_t height,
                      const RowSource& rows, const std::function<void(const RowSource&)>& save) {
  return SaveWithProgress(parent, target,
                          [&](const RowWrapper& wrap) { save(wrap(height, rows)); });
}

bool SaveWithProgress(QWidget* parent, const QString& target,
                      const std::function<void(const RowWrapper&)>& save) {
  std::unique_ptr<ProgressDisplay> display;
  std::int64_t done = 0;
  const RowWrapper wrap = [&](std::int64_t height, RowSource rows) -> RowSource {
    display = Dialogs().showProgress(
        parent, QStringLiteral("Saving \"%1\"...").arg(QFileInfo(target).fileName()), height);
    done = 0;
    return [&display, &done, rows = std::move(rows)](std::int64_t y, Colour* row) {
      rows(y, row);
      if (!display->advance(++done)) throw SaveCancelled{};
    };
  };
  try {
    save(wrap);
  } catch (const SaveCancelled&) {
    return false;
  }
  return true;
}

}  // namespace tilemond
