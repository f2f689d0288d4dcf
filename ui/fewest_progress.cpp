/*
 * Prepares the layout, searches for the placements on a second thread, and writes them into the
 * drawing back on the calling thread. While the search runs, the threads signal through three
 * atomics: cancel goes to the search, done and ended come back from it. The bricks are taken only
 * after thread.finish().
 */
#include "ui/fewest_progress.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/base/alongside.h"
#include "core/layout/fewest_layout.h"
#include "core/tiling/fewest.h"
#include "ui/dialogs.h"

namespace tilemond {

namespace {

// The scale of the progress display: a done of 0.25 is stored as 250.
constexpr std::int64_t kSteps = 1000;

// Sets `flag` when it goes, however the work it guards ends.
struct SetsOnExit {
  std::atomic<bool>& flag;
  ~SetsOnExit() { flag.store(true); }
};

}  // namespace

bool LayFewestWithProgress(QWidget* parent, Workspace& ws, const Picture& reduced,
                           std::int32_t studSize, ResultDrawing& drawing,
                           const TypeLaidCallback& afterType, const CoverSolver& exact) {
  StartLayout(ws, reduced, studSize, drawing);
  const TilingProblem problem = TilingProblemOf(ws, reduced);
  std::atomic<bool> cancel{false};
  std::atomic<bool> ended{false};
  std::atomic<std::int64_t> done{0};
  FewestLimits limits;
  limits.watch.every = std::chrono::milliseconds(50);
  limits.watch.cancel = &cancel;
  limits.watch.report = [&done](const FewestProgress& now) {
    done.store(static_cast<std::int64_t>(now.done * kSteps));
  };
  std::vector<Placement> bricks;
  const auto search = [&] {
    // If FewestPlacements threw without this, ended would stay false and the display loop would
    // never stop.
    const SetsOnExit end{ended};
    bricks = FewestPlacements(problem, limits, exact);
  };
  Alongside thread;
  try {
    thread = Alongside(search);
  } catch (const std::system_error&) {
    search();  // no second thread to be had: the search runs here, without a display
  }
  if (thread.running()) {
    const std::unique_ptr<ProgressDisplay> display =
        Dialogs().showProgress(parent, QStringLiteral("Laying the fewest bricks..."), kSteps);
    while (!ended.load()) {
      // Cancelling does not leave the loop: the search still has to return its bricks and set
      // ended.
      if (!display->advance(done.load())) cancel.store(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    display->advance(kSteps);
    thread.finish();
  }
  WritePlacements(ws, drawing, std::move(bricks), afterType);
  return cancel.load();
}

}  // namespace tilemond
