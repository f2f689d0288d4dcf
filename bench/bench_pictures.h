#pragma once

#include "core/base/picture.h"

namespace tilemond {

// The side of the largest picture that loads, the benchmarks' picture size.
inline constexpr int kBenchSide = 999;

// Smooth colour fields with a little noise, like a photo: large areas of few colours after
// reduction, ragged borders between them. kBenchSide x kBenchSide, the same on every run.
Picture PhotoLike();

}  // namespace tilemond
