// A solver that fails inside the fewest-bricks search: its failure leaves the search, from
// whichever thread called the solver, and ends nothing else.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "core/base/error.h"
#include "core/tiling/fewest.h"
#include "fewest_fixture.h"

namespace tilemond {
namespace {

// Two colours meeting along a ragged line across a picture 48 cells wide: each of the two regions
// is too wide for a window and small enough to be solved whole, beside the strips.
TilingProblem TwoWideRegions() {
  std::mt19937 random(5);
  TilingProblem p = ClassicTypes(48, 20, 2);
  for (std::int32_t x = 0; x < p.width; ++x) {
    const std::int32_t line = 8 + static_cast<std::int32_t>(random() % 5);
    for (std::int32_t y = 0; y < p.height; ++y) {
      p.cells[static_cast<std::size_t>(y) * p.width + x] = y < line ? 0 : 1;
    }
  }
  return p;
}

using Answer = std::optional<std::vector<std::int32_t>>;

// Until `failed` is set, or a generous while at most (a batch of a single window runs on the
// caller alone).
void AwaitFailure(const std::atomic<int>& failed) {
  for (int waited = 0; failed.load() == 0 && waited < 200; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The solver is called for the whole regions on a thread of their own (models that ask for a
// least solution), and for the windows on the caller's thread and a second one.
TEST(FewestFailure, SolverFailureOnAnyThreadLeavesTheSearch) {
  const TilingProblem p = TwoWideRegions();
  const std::thread::id caller = std::this_thread::get_id();
  struct Case {
    const char* name;
    bool region;       // fails for a whole region; else for a window
    bool onCaller;     // (windows) fails on the caller's thread; else on the second
    bool outOfMemory;  // throws std::bad_alloc; else Error
  };
  const Case cases[] = {
      {"a whole region, beside the strips", true, false, true},
      {"a window on the caller's thread", false, true, false},
      {"a window on the second thread", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> failed{0};
    const CoverSolver solver = [&](const CoverProblem& m) -> Answer {
      const bool here = std::this_thread::get_id() == caller;
      if (m.leastOnly == c.region && (c.region || here == c.onCaller)) {
        ++failed;
        if (c.outOfMemory) throw std::bad_alloc();
        throw Error("The solver failed.");
      }
      // The other window thread holds back, so that the failing one takes the next window.
      if (!m.leastOnly && !c.region) AwaitFailure(failed);
      return std::nullopt;
    };
    if (c.outOfMemory) {
      EXPECT_THROW(FewestPlacements(p, {}, solver), std::bad_alloc);
    } else {
      EXPECT_THROW(FewestPlacements(p, {}, solver), Error);
    }
    EXPECT_GE(failed.load(), 1);
  }
  // The same search with a solver that declines every model ends as the search without one.
  EXPECT_EQ(FewestPlacements(p, {}, [](const CoverProblem&) { return Answer(); }),
            FewestPlacements(p));
}

}  // namespace
}  // namespace tilemond
