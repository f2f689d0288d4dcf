// An exact solver module that fails on every model it is given, for the tests of the tool's
// failures: with TILEMOND_TEST_SOLVER_FAILURE=memory it runs out of memory, otherwise it throws
// the program's own error.
#include <cstdlib>
#include <cstring>
#include <new>

#include "batch/roads.h"
#include "core/base/error.h"
#include "core/base/version.h"

namespace {

std::optional<std::vector<std::int32_t>> Fail(const tilemond::CoverProblem& /*problem*/) {
  const char* failure = std::getenv("TILEMOND_TEST_SOLVER_FAILURE");
  if (failure && std::strcmp(failure, "memory") == 0) throw std::bad_alloc();
  throw tilemond::Error("The solver failed on a model of the test.");
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const tilemond::ExactRoad* tilemond_exact_road() {
  static const tilemond::ExactRoad road{tilemond::kVersion, &Fail};
  return &road;
}
