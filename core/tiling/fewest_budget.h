#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "core/tiling/fewest.h"

namespace tilemond {

// What one fewest-bricks run may spend: the work units of its strip and window searches, the
// work of its exact solver, and, for a mosaic of more than kUntimedCells cells, the wall-clock
// time from its start. Work is counted in the models' sizes and the solvers' steps, which the
// input alone decides; only the clock depends on the machine.
class FewestBudget {
 public:
  using Clock = std::chrono::steady_clock;

  FewestBudget(std::int64_t cells, const FewestLimits& limits, Clock::time_point start)
      : start_(start),
        clock_(limits.budget),
        timed_(cells > kUntimedCells),
        searchWork_(std::max<std::int64_t>(cells * limits.workPerCell, 100000)),
        exactWork_(limits.exactWork) {}

  // The clock has run out (never for a mosaic that ends on its work alone).
  bool outOfTime() const { return timed_ && Clock::now() - start_ >= clock_; }
  // The clock is past its first half: too late to begin a model that may take the solver half a
  // second, since the windows wait for the last one begun.
  bool pastHalf() const { return timed_ && Clock::now() - start_ >= clock_ / 2; }

  // The searches have spent their work (`spent`: their count so far).
  bool searchDone(std::int64_t spent) const { return spent >= searchWork_; }

  // The exact solver's work: what is left, and spending it.
  bool exactLeft() const { return exactSpent_ < exactWork_; }
  bool exactDone() const { return !exactLeft() || outOfTime(); }
  void spendExact(std::int64_t work) { exactSpent_ += work; }
  std::int64_t exactWork() const { return exactWork_; }

 private:
  Clock::time_point start_;
  std::chrono::milliseconds clock_;
  bool timed_;
  std::int64_t searchWork_;
  std::int64_t exactWork_;
  std::int64_t exactSpent_ = 0;
};

}  // namespace tilemond
