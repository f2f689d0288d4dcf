// The photo road as a module of its own, loaded by the batch tool for --studs alone.
#include "batch/roads.h"
#include "core/base/version.h"

extern "C" __attribute__((visibility("default"))) const tilemond::PhotoRoad* tilemond_photo_road() {
  static const tilemond::PhotoRoad road{tilemond::kVersion, &tilemond::LoadPhoto};
  return &road;
}
