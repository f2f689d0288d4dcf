#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "fewest.h"
#include "fewest_shapes.h"

namespace tilemond {

// A layout that improves itself window by window. A window's bricks that lie wholly inside it
// are taken up and their cells laid anew, together with the free cells of the window that a
// brick of their colour could cover, by an exact search; the new bricks replace the old ones
// only when they are fewer. So the layout never gains a brick, and every cell covered stays
// covered.
class LocalSearch {
 public:
  // Windows hold at most this many cells.
  static constexpr std::int32_t kMaxWindowCells = 256;
  // Search nodes one window may spend; a window whose search runs out keeps its bricks.
  static constexpr std::int64_t kNodesPerWindow = 40000;

  LocalSearch(const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
              const std::vector<Placement>& start);

  // Re-solves the window with top left (x, y) and size w x h (clipped to the picture; w * h at
  // most kMaxWindowCells). Returns true iff it saved bricks.
  bool improveWindow(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

  std::int64_t nodesSpent() const { return nodesSpent_; }
  std::vector<Placement> placements() const;

 private:
  using Bits = std::array<std::uint64_t, kMaxWindowCells / 64>;
  struct State {  // the cells still open: the first one's index and which later ones are covered
    std::int32_t pos;
    Bits covered;
    friend bool operator==(const State&, const State&) = default;
  };
  struct StateHash {
    std::size_t operator()(const State& s) const;
  };
  struct Known {
    std::int32_t value;  // the fewest bricks that finish the window from the state if exact,
    bool exact;          // else a lower bound on them
    std::int32_t choice;  // exact only: the shape index laid at pos, or -1 for leaving it open
  };

  void add(const Placement& p);
  void remove(std::int32_t id);
  bool loadWindow(std::int32_t x1, std::int32_t y1, std::vector<std::int32_t>& inside);
  std::int32_t solve(std::int32_t pos, std::int32_t limit, double remaining);
  bool fits(std::int32_t pos, const Shape& s, std::int32_t colour) const;
  double cover(std::int32_t pos, const Shape& s, bool on);
  bool open(std::int32_t pos) const;
  State stateAt(std::int32_t pos) const;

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

  // The window being solved, its cells in row order.
  std::int32_t wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
  std::vector<std::int32_t> colour_;
  std::vector<std::uint8_t> must_;    // 1 where the cell must be covered
  std::vector<std::uint8_t> usable_;  // 1 where a new brick may lie
  std::vector<double> weight_;        // 1 / the largest shape that can cover a cell it must
  Bits covered_{};
  std::unordered_map<State, Known, StateHash> known_;
  std::int64_t nodes_ = 0;
};

}  // namespace tilemond
