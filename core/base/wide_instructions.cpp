/*
 * Chooses between the AVX2 and the plain road from the processor and one environment variable.
 */
#include "core/base/wide_instructions.h"

#include <cstdlib>
#include <cstring>

namespace tilemond {

namespace {

bool MachineHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

bool ScalarAsked() {
  const char* scalar = std::getenv("TILEMOND_SCALAR");
  return scalar != nullptr && *scalar != '\0' && std::strcmp(scalar, "0") != 0;
}

}  // namespace

bool WideInstructions() {
  // Initialised once even when several threads make the first call together; a later change of the
  // variable has no effect.
  static const bool wide = MachineHasAvx2() && !ScalarAsked();
  return wide;
}

}  // namespace tilemond
