/*
 * Turns the steps of a run into lines on a stream, and does nothing when there is none. The
 * percentage lines read the file name when they are printed, so startFile() has to come before the
 * counted work.
 */
#include "batch/progress.h"

#include <chrono>
#include <cmath>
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
  std::function<void()> counted = steps(height);
  if (!counted) return rows;
  return [rows = std::move(rows), counted = std::move(counted)](std::int64_t y, Colour* row) {
    rows(y, row);
    counted();
  };
}

std::function<void()> Progress::steps(std::int64_t count) {
  if (out_ == nullptr || count <= 0) return {};
  struct Count {
    std::int64_t done = 0;
    std::int64_t tenthsShown = 0;
  };
  // The count is shared because copies of a std::function must go on counting together.
  return [this, count, counted = std::make_shared<Count>()] {
    // Rounds down: of 25 rows the third gives 30 / 25 = 1, the 10% line. Of 4 rows the first gives
    // 2, so the loop prints 10% and 20%.
    const std::int64_t tenths = ++counted->done * 10 / count;
    while (counted->tenthsShown < tenths) {
      ++counted->tenthsShown;
      step("writing " + file_ + ": " + std::to_string(counted->tenthsShown * 10) + "%");
    }
  };
}

FewestWatch Progress::search() {
  FewestWatch watch;
  if (out_ == nullptr) return watch;
  watch.every = std::chrono::milliseconds(500);
  watch.report = [this](const FewestProgress& now) {
    const auto percent = static_cast<std::int64_t>(std::floor(100 * now.done));
    step("laying the bricks: " + std::to_string(percent) + "% of the budget, " +
         std::to_string(now.bricks) + " bricks");
  };
  return watch;
}

}  // namespace tilemond
