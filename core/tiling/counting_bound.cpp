#include "core/tiling/counting_bound.h"

#include <cmath>
#include <cstddef>

namespace tilemond {

std::int64_t CountingBound::bricks() const {
  // The sum of counts[a] / a, rounded up: whole parts apart, the remainders (each below 1) added
  // in long double with a margin far below the smallest step between two sums.
  std::int64_t whole = 0;
  long double fraction = 0;
  for (std::size_t a = 1; a < counts_.size(); ++a) {
    whole += counts_[a] / static_cast<std::int64_t>(a);
    fraction += static_cast<long double>(counts_[a] % static_cast<std::int64_t>(a)) /
                static_cast<long double>(a);
  }
  return whole + static_cast<std::int64_t>(std::ceil(fraction - 1e-9L));
}

}  // namespace tilemond
