#pragma once

#include <cstdint>
#include <vector>

namespace tilemond {

// The counting bound on the bricks of a layout. Every cell the layout must cover weighs 1 / the
// largest area of a brick that could cover it (CellWeight); a brick of area a covers only cells
// whose largest covering area is a or more, each weighing at most 1 / a, so a brick carries
// weight 1 at most and a layout needs at least the sum of the weights. Cells no brick covers
// weigh nothing.

inline double CellWeight(std::int32_t largestArea) {
  return largestArea > 0 ? 1.0 / largestArea : 0.0;
}

// The sum of the weights of the cells added, rounded up, exactly: the cells are counted by their
// largest area and each count divided by its area.
class CountingBound {
 public:
  // A cell to cover whose largest covering area is `largestArea` (0: none covers it).
  void add(std::int32_t largestArea) {
    if (largestArea <= 0) return;
    const auto area = static_cast<std::size_t>(largestArea);
    if (area >= counts_.size()) counts_.resize(area + 1, 0);
    ++counts_[area];
  }

  // The bound: the fewest bricks a layout covering every cell added can have.
  std::int64_t bricks() const;

 private:
  std::vector<std::int64_t> counts_;  // cells per largest area
};

}  // namespace tilemond
