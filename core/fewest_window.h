#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "fewest.h"
#include "fewest_shapes.h"

namespace tilemond {

// A layout that improves itself window by window. A window's bricks that lie wholly inside it
// are taken up and their cells laid anew by an exact branch and bound, together with the free
// cells of the window that a brick of their colour could cover; the new bricks replace the old
// ones only when they are fewer. So the layout never gains a brick, and every cell covered
// stays covered.
class LocalSearch {
 public:
  LocalSearch(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
              const std::vector<Placement>& start);

  // Re-solves the window with top left (x, y) and size w x h (clipped to the picture). Returns
  // true iff it saved bricks.
  bool improveWindow(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

  std::int64_t nodesSpent() const { return nodesSpent_; }
  std::vector<Placement> placements() const;

  // Search nodes one window may spend; the best layout found by then is used.
  static constexpr std::int64_t kNodesPerWindow = 20000;

 private:
  struct Local {  // one cell of the window being solved
    std::int32_t colour = -1;
    std::uint8_t state = 0;  // 0 not ours, 1 must be covered, 2 may be covered
    std::uint8_t covered = 0;
    double weight = 0;  // 1 / largest shape that can cover it, for cells that must be covered
  };

  void add(const Placement& p);
  void remove(std::int32_t id);
  void search(std::int32_t pos, std::int32_t count, double remaining);
  bool fits(std::int32_t lx, std::int32_t ly, const Shape& s, std::int32_t colour) const;
  void setCovered(std::int32_t lx, std::int32_t ly, const Shape& s, std::uint8_t value);

  const TilingProblem& problem_;
  const std::vector<std::vector<Shape>>& shapes_;
  std::vector<std::int32_t> owner_;      // brick id per cell, -1 where none
  std::vector<std::int64_t> changedAt_;  // the change counter when the cell's owner last changed
  std::vector<Placement> bricks_;
  std::vector<std::uint8_t> alive_;
  std::vector<std::int32_t> freeIds_;
  std::int64_t changes_ = 0;
  std::int64_t nodesSpent_ = 0;
  // Windows solved without gain, with the change counter at that time.
  std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>, std::int64_t>
      settled_;

  // The window being solved.
  std::int32_t wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
  std::vector<Local> local_;
  std::vector<std::pair<std::int32_t, const Shape*>> stack_;  // local origin, shape
  std::vector<std::pair<std::int32_t, const Shape*>> best_;
  std::int32_t bestCount_ = 0;
  std::int64_t nodes_ = 0;
};

}  // namespace tilemond
