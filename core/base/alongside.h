#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace tilemond {

// The one way the program runs work on a second thread. The thread is always joined before its
// owner goes, and what the work throws is caught on that thread and thrown again in the thread
// that waits for it, so that no failure (an error, no memory, a solver that gives up) ever ends
// the program: it reaches the windows' error display or the batch tool's exit status like any
// other.
class Alongside {
 public:
  // Nothing running.
  Alongside() = default;
  // Starts `work` on a thread of its own. Throws std::system_error when no thread is to be had;
  // nothing runs then.
  explicit Alongside(std::function<void()> work);
  // Waits for the work to end; a failure not taken by finish() is dropped (the owner is going
  // already, most often because of a failure of its own).
  ~Alongside();
  Alongside(Alongside&& other) noexcept = default;
  // Waits for the work this one holds to end first.
  Alongside& operator=(Alongside&& other) noexcept;
  Alongside(const Alongside&) = delete;
  Alongside& operator=(const Alongside&) = delete;

  // Whether work was started and has not been waited for.
  bool running() const;
  // Waits for the work to end and keeps what it threw for finish().
  void wait() noexcept;
  // Waits for the work to end and throws again what it threw, once.
  void finish();

 private:
  struct Run {
    std::function<void()> work;
    std::exception_ptr failure;
    std::thread thread;
  };
  // Apart from the object, so that the object may move while the thread runs.
  std::unique_ptr<Run> run_;
};

// Runs `here` on the calling thread while `there` runs on a second one, and returns once both
// have ended; where no second thread is to be had, `there` runs after `here`. Throws again the
// failure of `here` where it failed, else that of `there`. Neither may wait for the other to do
// something, since the other may have failed or may run after it.
void RunAlongside(const std::function<void()>& here, const std::function<void()>& there);

}  // namespace tilemond
