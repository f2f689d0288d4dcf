#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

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
        clock_(cells > kFullShareCells ? limits.largeBudget : limits.budget),
        timed_(cells > kUntimedCells),
        searchWork_(FewestSearchWork(cells, limits.workPerCell)),
        exactWork_(FewestExactWork(cells, limits.exactWork)),
        watch_(limits.watch) {}

  // The clock has run out (never for a mosaic that ends on its work alone), or the run was
  // cancelled. Asked often on every thread of the run, so it is also where the watch hears
  // what the run has done.
  bool outOfTime() const {
    report();
    return cancelled() || (timed_ && Clock::now() - start_ >= clock_);
  }
  // The clock is past its first half: too late to begin a model that may take the solver half a
  // second, since the windows wait for the last one begun. Also once the run is cancelled.
  bool pastHalf() const { return cancelled() || (timed_ && Clock::now() - start_ >= clock_ / 2); }

  // The searches have spent their work (`spent`: their count so far).
  bool searchDone(std::int64_t spent) const { return spent >= searchWork_; }

  // The exact solver's work: what is left, and spending it.
  bool exactLeft() const { return exactSpent_ < exactWork_; }
  bool exactDone() const { return !exactLeft() || outOfTime(); }
  void spendExact(std::int64_t work) { exactSpent_ += work; }
  std::int64_t exactWork() const { return exactWork_; }

  // Tells the watch's next reports what the run has done: `searchSpent` of the searches' work,
  // the exact solver's spent work as counted here, and the layout's `bricks`. Called on the
  // run's own thread between its steps; the share reported is the mean of the two shares spent.
  void publish(std::int64_t searchSpent, std::int64_t bricks) {
    const double search = std::min(1.0, static_cast<double>(searchSpent) / searchWork_);
    const double exact =
        exactWork_ > 0 ? std::min(1.0, static_cast<double>(exactSpent_) / exactWork_) : 1.0;
    done_.store(std::max(done_.load(), (search + exact) / 2));
    bricks_.store(bricks);
  }
  // The watch's last report: the run has ended with `bricks`.
  void end(std::int64_t bricks) const {
    if (!watch_.report) return;
    const std::lock_guard<std::mutex> lock(reporting_);
    watch_.report(FewestProgress{1.0, bricks});
  }

 private:
  bool cancelled() const { return watch_.cancel != nullptr && watch_.cancel->load(); }
  // Reports to the watch where its interval has passed since the last report; a thread that
  // finds another one reporting goes on.
  void report() const {
    if (!watch_.report) return;
    const Clock::rep now = (Clock::now() - start_).count();
    if (now < nextReport_.load()) return;
    const std::unique_lock<std::mutex> lock(reporting_, std::try_to_lock);
    if (!lock.owns_lock() || now < nextReport_.load()) return;
    nextReport_.store(now + std::chrono::duration_cast<Clock::duration>(watch_.every).count());
    watch_.report(FewestProgress{done_.load(), bricks_.load()});
  }

  Clock::time_point start_;
  std::chrono::milliseconds clock_;
  bool timed_;
  std::int64_t searchWork_;
  std::int64_t exactWork_;
  std::int64_t exactSpent_ = 0;
  FewestWatch watch_;
  // What the watch hears, published by the run's thread and read by any.
  std::atomic<double> done_{0};
  std::atomic<std::int64_t> bricks_{0};
  mutable std::atomic<Clock::rep> nextReport_{0};
  mutable std::mutex reporting_;
};

}  // namespace tilemond
