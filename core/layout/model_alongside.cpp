#include "core/layout/model_alongside.h"

#include <stdexcept>

namespace tilemond {

bool ModelAlongside::Fits(const ResultDrawing& drawing) {
  // Every brick covers a stud of its own, so a drawing with room for a brick on every stud never
  // grows while the run lays.
  const auto studs = static_cast<std::size_t>(drawing.widthStuds()) *
                     static_cast<std::size_t>(drawing.heightStuds());
  return drawing.bricks().empty() && drawing.bricks().capacity() >= studs;
}

ModelAlongside::ModelAlongside(Workspace& ws, const ResultDrawing& drawing)
    : ws_(ws), drawing_(drawing), bricks_(drawing.bricks().data()) {
  if (!Fits(drawing)) throw std::logic_error("the drawing has no room for every brick");
  // A square type lays one pass, any other two.
  passes_.reserve(2 * static_cast<std::size_t>(ws.BrickTypeCount));
  // The model's own members sit among the workspace's that the run reads all the time: the
  // thread writes it elsewhere.
  model_ = std::move(ws.LDrawLines);
  try {
    thread_ = Alongside([this] { write(); });
  } catch (...) {
    ws.LDrawLines = std::move(model_);
    throw;
  }
}

ModelAlongside::~ModelAlongside() { stop(); }

void ModelAlongside::startPass(const LDrawBrickLines& lines) {
  if (passes_.size() == passes_.capacity()) throw std::logic_error("more passes than types allow");
  passes_.push_back(Pass{drawing_.bricks().size(), lines});
  passCount_.store(passes_.size(), std::memory_order_release);
}

void ModelAlongside::laid() {
  // Handed over in batches: waking the thread for every column would cost more than the lines.
  const std::size_t count = drawing_.bricks().size();
  if (count - lastHanded_ < kBatch) return;
  lastHanded_ = count;
  handed_.store(count, std::memory_order_release);
  handed_.notify_one();
}

void ModelAlongside::stop() {
  if (!thread_.running()) return;
  handed_.store(drawing_.bricks().size() | kClosed, std::memory_order_release);
  handed_.notify_one();
  thread_.wait();
  ws_.LDrawLines = std::move(model_);
}

void ModelAlongside::finish() {
  stop();
  thread_.finish();
}

void ModelAlongside::write() {
  std::size_t done = 0;
  std::size_t pass = 0;
  for (;;) {
    const std::size_t handed = handed_.load(std::memory_order_acquire);
    const std::size_t count = handed & ~kClosed;
    if (done < count) {
      const std::size_t passes = passCount_.load(std::memory_order_acquire);
      for (; done < count; ++done) {
        while (pass + 1 < passes && passes_[pass + 1].first <= done) ++pass;
        const LaidBrick& brick = bricks_[done];
        const PaletteColour& colour = ws_.Palette[ws_.ColourGrid(brick.x0, brick.y0)];
        passes_[pass].lines.add(model_, colour.LDrawCode, brick.x0, brick.y0, brick.ex, brick.ey);
      }
    }
    if ((handed & kClosed) != 0) return;
    handed_.wait(handed, std::memory_order_acquire);
  }
}

}  // namespace tilemond
