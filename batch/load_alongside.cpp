#include "batch/load_alongside.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "core/base/alongside.h"
#include "core/base/error.h"
#include "core/colour/adjustments.h"
#include "core/colour/brightness.h"
#include "core/colour/reduction.h"
#include "imaging/picture_files.h"

namespace tilemond {

namespace {

// The rows handed from the loading thread to the one that reduces them.
struct Handover {
  std::mutex lock;
  std::condition_variable told;
  Colour* pixels = nullptr;
  int width = 0;
  int height = 0;
  int rows = 0;          // rows complete from the top
  bool stopped = false;  // the load ended without a picture
};

// The second thread's work: each row that comes is pressed and reduced, and each band of the
// cells made as soon as its rows and the one below are reduced.
void ReduceAsRowsCome(Handover& handover, const BatchOptions& options, RowReduction& reduction,
                      Workspace& ws, std::unique_ptr<CellStart>& cells, bool makeCells) {
  int done = 0;
  for (;;) {
    std::unique_lock lock(handover.lock);
    handover.told.wait(lock, [&] { return handover.stopped || handover.rows > done; });
    if (handover.stopped) return;
    Colour* const pixels = handover.pixels;
    const int width = handover.width;
    const int height = handover.height;
    const int rows = handover.rows;
    lock.unlock();
    if (done == 0 && makeCells) {
      try {
        cells = std::make_unique<CellStart>(ws, width, height);
      } catch (const Error&) {
        // Too large to lay: the layout says so in its turn.
      }
    }
    for (; done < rows; ++done) {
      Colour* row = pixels + static_cast<std::size_t>(done) * static_cast<std::size_t>(width);
      for (const std::int32_t step : options.brightnessSteps) ShiftRowBrightness(row, width, step);
      AdjustRow(row, width, options.adjustments);
      reduction.reduce(row, row, width);
    }
    if (cells) cells->addRows(pixels, done);
    if (done == height) return;
  }
}

}  // namespace

bool LoadsAlongside(const BatchOptions& options, const Catalogue& ws) {
  const PaletteColour* const palette = ws.Palette.data();
  return !options.studs && !options.source && options.colourChoice == ColourChoice{} &&
         !options.limitColoursOwned && !IsRoundCatalogue(ws) &&
         std::any_of(palette, palette + ws.ColourCount,
                     [](const PaletteColour& colour) { return colour.Enabled != 0; });
}

Picture LoadReducedAlongside(Workspace& ws, const BatchOptions& options,
                             std::unique_ptr<CellStart>& cells) {
  RowReduction reduction(ws);
  const bool makeCells = options.needsLayout() && options.layout == LayoutStrategy::kGreedy;
  Handover handover;
  Alongside reducer([&] { ReduceAsRowsCome(handover, options, reduction, ws, cells, makeCells); });
  const auto stop = [&handover] {
    {
      const std::lock_guard lock(handover.lock);
      handover.stopped = true;
    }
    handover.told.notify_one();
  };
  Picture picture;
  try {
    picture = LoadPicture(options.picture, [&](Picture& loading, int rows) {
      if (rows == kRowsLost) {
        // The rows are about to be freed: the reducer lets go of them first.
        stop();
        reducer.wait();
        return;
      }
      {
        const std::lock_guard lock(handover.lock);
        handover.pixels = loading.row(0);
        handover.width = loading.width();
        handover.height = loading.height();
        handover.rows = rows;
      }
      handover.told.notify_one();
    });
  } catch (...) {
    stop();
    throw;
  }
  // A picture of no rows is never handed over.
  if (picture.empty()) stop();
  reducer.finish();
  return picture;
}

}  // namespace tilemond
