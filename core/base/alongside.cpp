#include "core/base/alongside.h"

#include <system_error>
#include <utility>

namespace tilemond {

Alongside::Alongside(std::function<void()> work) : run_(std::make_unique<Run>()) {
  run_->work = std::move(work);
  Run* const run = run_.get();
  run_->thread = std::thread([run] {
    try {
      run->work();
    } catch (...) {
      run->failure = std::current_exception();
    }
  });
}

Alongside::~Alongside() { wait(); }

Alongside& Alongside::operator=(Alongside&& other) noexcept {
  if (this != &other) {
    wait();
    run_ = std::move(other.run_);
  }
  return *this;
}

bool Alongside::running() const { return run_ && run_->thread.joinable(); }

void Alongside::wait() noexcept {
  if (!running()) return;
  // A thread of this process that is joinable and not the caller's own can always be joined.
  run_->thread.join();
}

void Alongside::finish() {
  wait();
  if (!run_ || !run_->failure) return;
  std::rethrow_exception(std::exchange(run_->failure, nullptr));
}

void RunAlongside(const std::function<void()>& here, const std::function<void()>& there) {
  Alongside second;
  try {
    second = Alongside(there);
  } catch (const std::system_error&) {
    here();
    there();
    return;
  }
  here();  // a failure here waits for `there` as `second` goes, then goes on
  second.finish();
}

}  // namespace tilemond
