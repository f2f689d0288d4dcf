/*
 * Runs a save while a progress display counts its rows or steps, and turns a cancel into a return
 * value of false. The row versions are layers over SaveCountingSteps: each wrapped row source
 * makes its row, then reports one step. The exception that carries a cancel passes through the
 * writer's code, so that code must let it through.
 */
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
  return SaveCountingSteps(parent, target, [&save](const StepCounter& count) {
    save([&count](std::int64_t height, RowSource rows) -> RowSource {
      // The counter is called while wrapping, so the display opens before the first row is asked
      // for.
      return [rows = std::move(rows), done = count(height)](std::int64_t y, Colour* row) {
        rows(y, row);
        done();
      };
    });
  });
}

bool SaveCountingSteps(QWidget* parent, const QString& target,
                       const std::function<void(const StepCounter&)>& save) {
  std::unique_ptr<ProgressDisplay> display;
  std::int64_t done = 0;
  const StepCounter count = [&](std::int64_t steps) -> std::function<void()> {
    display = Dialogs().showProgress(
        parent, QStringLiteral("Saving \"%1\"...").arg(QFileInfo(target).fileName()), steps);
    // A save may ask for a counter more than once; each request opens a new display and starts
    // again from zero. The returned function refers to locals here, so it must not be kept after
    // the save.
    done = 0;
    return [&display, &done] {
      if (!display->advance(++done)) throw SaveCancelled{};
    };
  };
  try {
    save(count);
  } catch (const SaveCancelled&) {
    return false;
  }
  return true;
}

}  // namespace tilemond
