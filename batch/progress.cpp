#include "batch/progress.h"

#include <memory>
#include <utility>

namespace tilemond {

void Progress::step(const std::string& what) {
  if (out_ != nullptr) *out_ << "tilemond-batch: " << what << std::endl;
}

void Progress::startFile(const std::string& file) {
  file_ = file;
  step("writing " + file);
}

RowSource Progress::rows(std::int64_t height, RowSource rows) {
  if (out_ == nullptr || height <= 0) return rows;
  struct Count {
    std::int64_t done = 0;
    std::int64_t tenthsShown = 0;
  };
  return [this, height, rows = std::move(rows), count = std::make_shared<Count>()](std::int64_t y,
                                                                                   Colour* row) {
    rows(y, row);
    const std::int64_t tenths = ++count->done * 10 / height;
    while (count->tenthsShown < tenths) {
      ++count->tenthsShown;
      step("writing " + file_ + ": " + std::to_string(count->tenthsShown * 10) + "%");
    }
  };
}

}  // namespace tilemond
