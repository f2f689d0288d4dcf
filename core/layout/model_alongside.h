#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/alongside.h"
#include "core/export/ldraw.h"
#include "core/layout/drawing.h"
#include "core/layout/workspace.h"

namespace tilemond {

// Writes the model lines of a greedy layout run on a thread of its own while the run lays the
// bricks, so that on two cores the run spends none of its own time on the text (a 999 x 999
// picture has 130,000 lines). The lines are the ones the run would add itself, in the same order:
// each brick in the order laid, with the colour code of its cell and the orientation and part
// number of its pass.
//
// The run tells it when a pass starts and, after a column, that bricks were laid; the thread
// reads them from the drawing, which does not move while the run fills it (its room for a brick
// on every stud is made before the first). Nothing else of the model or the drawing may be read
// or changed until finish() has returned.
class ModelAlongside {
 public:
  // For a run that has started (StartLayout) over `ws` into `drawing`: the model holds its
  // header, the drawing no bricks (Fits). Throws std::system_error when no thread is to be had.
  ModelAlongside(Workspace& ws, const ResultDrawing& drawing);
  // Hands over the bricks laid so far, waits for the thread to write their lines and gives the
  // model back (finish() without the rethrow).
  ~ModelAlongside();
  ModelAlongside(const ModelAlongside&) = delete;
  ModelAlongside& operator=(const ModelAlongside&) = delete;

  // Whether a run into `drawing` can have its lines written alongside.
  static bool Fits(const ResultDrawing& drawing);

  // The bricks laid from now on are of the pass whose lines `lines` makes (their part number and
  // orientation).
  void startPass(const LDrawBrickLines& lines);
  // Hands over the bricks laid so far.
  void laid();
  // Waits until every brick handed over has its line in the model; rethrows what the thread
  // failed with (no memory for the text).
  void finish();

 private:
  struct Pass {
    std::size_t first;  // the index of its first brick in the drawing
    LDrawBrickLines lines;
  };

  void write();
  void stop();

  // Set before the first brick is handed over; the reading thread uses them read only.
  Workspace& ws_;
  const ResultDrawing& drawing_;
  const LaidBrick* bricks_;
  // Room for every pass of the run, made up front so that passes never move while read.
  std::vector<Pass> passes_;
  std::atomic<std::size_t> passCount_{0};
  // The bricks handed over, with kClosed once no more come. Each side's own data is on a cache
  // line of its own, so that neither side's writes slow the other's reads.
  static constexpr std::size_t kClosed = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
  static constexpr std::size_t kLine = 64;
  alignas(kLine) std::atomic<std::size_t> handed_{0};
  alignas(kLine) std::size_t lastHanded_ = 0;  // the run's own copy
  static constexpr std::size_t kBatch = 2048;
  // The thread's: the model while it is written (ws.LDrawLines holds it again after finish()).
  alignas(kLine) TextLines model_;
  Alongside thread_;
};

}  // namespace tilemond
