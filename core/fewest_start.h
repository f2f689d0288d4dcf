#pragma once

#include <functional>
#include <vector>

#include "fewest.h"
#include "fewest_shapes.h"

namespace tilemond {

// The layout the fewest-bricks search starts from. The classic greedy rule is applied to eight
// views of the picture (as it is, mirrored across, down, both, and each of these turned a
// quarter) and each view's bricks are taken back onto the picture. Regions (cells of one colour
// joined side by side) share no brick, so each region takes the bricks of the view that lays it
// with the largest bricks (the largest sum of squared areas, then the fewest) among the views
// that cover every cell of it the classic greedy layout covers, with no more bricks than greedy
// there; ties go to the earlier view, the picture as it is first. So the start keeps every
// rule, covers every cell greedy covers and never has more bricks. The search only improves on
// its start, and which alignment of the large bricks a wide region ends in depends much on where
// greedy began it; larger bricks leave it more to merge. The views are laid on two threads;
// a view that `stop` (where given, asked before each column of each pass) ends before it is
// laid whole is left out; the picture as it is is always laid and always counts.
std::vector<Placement> StartPlacements(const TilingProblem& problem,
                                       const std::vector<std::vector<Shape>>& shapes,
                                       const std::function<bool()>& stop = {});

}  // namespace tilemond
