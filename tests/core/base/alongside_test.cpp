/*
 * Checks that work handed to a second thread is always waited for and that its failure reaches the
 * caller at most once. An Alongside starts its callable on construction; finish() joins it and
 * throws what it threw, wait() joins but keeps the failure for a later finish(), and destruction
 * joins and drops it. RunAlongside pairs one callable on the caller's side with one on a second
 * thread.
 */
#include "core/base/alongside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/base/error.h"

namespace tilemond {
namespace {

TEST(AlongsideTest, RunsTheWorkOnAnotherThreadAndThrowsItsFailureInFinishOnce) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id worker;
  // A plain variable is enough here, because finish() joins the thread before worker is read.
  Alongside done([&] { worker = std::this_thread::get_id(); });
  done.finish();
  EXPECT_NE(worker, caller);
  EXPECT_FALSE(done.running());

  Alongside failing([] { throw Error("The solver gave up."); });
  EXPECT_THROW(failing.finish(), Error);
  EXPECT_NO_THROW(failing.finish()) << "the failure is thrown once";
}

TEST(AlongsideTest, WaitKeepsTheFailureAndAnUnfinishedOneIsJoinedAndDropped) {
  std::atomic<bool> ended{false};
  {
    // The sleep lets the scope close while the work still runs. The exception must be swallowed
    // there, as one leaving a destructor would end the program.
    Alongside dropped([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ended = true;
      throw std::bad_alloc();
    });
  }
  EXPECT_TRUE(ended) << "the thread is joined before its owner goes";

  Alongside kept([] { throw std::runtime_error("no memory for the text"); });
  kept.wait();
  EXPECT_FALSE(kept.running());
  EXPECT_THROW(kept.finish(), std::runtime_error);
}

TEST(AlongsideTest, MovesWhileTheWorkRunsAndAssigningWaitsForTheEarlierWork) {
  std::atomic<int> ended{0};
  std::vector<Alongside> all;
  for (int i = 0; i < 5; ++i) {
    // Nothing is reserved, so the growing vector moves objects whose threads may still be running.
    all.emplace_back([&ended] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ++ended;
    });
  }
  Alongside moved = std::move(all.front());
  moved = Alongside([&ended] { ++ended; });
  EXPECT_GE(ended.load(), 1) << "the first work ended before the second took its place";
  moved.finish();
  // The first element was moved from, and finish() on it must do nothing. The five counted works
  // and the assigned one make 6.
  for (Alongside& one : all) one.finish();
  EXPECT_EQ(ended.load(), 6);
}

// Both sides always end; the caller's own failure comes first, the second thread's after it.
TEST(AlongsideTest, RunAlongsideEndsBothAndThrowsTheFirstFailure) {
  struct Case {
    const char* name;
    bool hereFails;
    bool thereFails;
    std::string thrown;  // empty: nothing
  };
  const Case cases[] = {
      {"neither fails", false, false, ""},
      {"the caller's side fails", true, false, "here"},
      {"the second thread fails", false, true, "there"},
      {"both fail", true, true, "here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> hereEnded{false};
    std::atomic<bool> thereEnded{false};
    std::string thrown;
    try {
      RunAlongside(
          [&] {
            hereEnded = true;
            if (c.hereFails) throw Error("here");
          },
          [&] {
            // The caller's side ends at once, so thereEnded is true only if RunAlongside waits
            // even after a failure here.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            thereEnded = true;
            if (c.thereFails) throw Error("there");
          });
    } catch (const Error& error) {
      thrown = error.what();
    }
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_TRUE(hereEnded);
    EXPECT_TRUE(thereEnded) << "the second thread has ended when RunAlongside returns";
  }
}

}  // namespace
}  // namespace tilemond
