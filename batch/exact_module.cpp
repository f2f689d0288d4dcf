// The exact solver of the fewest-bricks layout as a module of its own, loaded by the batch tool
// for --layout fewest alone.
#include "batch/roads.h"
#include "core/base/version.h"
#include "exact/cover_lp.h"

extern "C" __attribute__((visibility("default"))) const tilemond::ExactRoad* tilemond_exact_road() {
  static const tilemond::ExactRoad road{tilemond::kVersion, &tilemond::SolveCoverDiving};
  return &road;
}
