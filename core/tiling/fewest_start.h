#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/tiling/fewest.h"
#include "core/tiling/fewest_dual.h"
#include "core/tiling/fewest_shapes.h"

namespace tilemond {

// The contact rule: bricks of one area at a time, the largest area first; of the placements of
// that area that lie on uncovered cells of one colour in a shape the colour allows, the one
// whose edge touches the most of what no brick of its colour may still cover there (the
// picture's edge, another colour, a covered cell), as a share of its edge, is laid first (ties:
// the upper, then the further left, then the earlier shape). A wide region so gets its large
// bricks fitted to its outline from the outline in, where the classic rule packs them in rows
// from one corner. Nothing when `stop` (where given) ends it first.
std::optional<std::vector<Placement>> ContactPlacements(
    const TilingProblem& problem, const std::vector<std::vector<Shape>>& shapes,
    const std::function<bool()>& stop = {});

// The layout the fewest-bricks search starts from. The classic greedy rule is applied to eight
// views of the picture (as it is, mirrored across, down, both, and each of these turned a
// quarter) and each view's bricks are taken back onto the picture. Regions (cells of one colour
// joined side by side) share no brick, so each region takes the bricks of the view that lays it
// with the largest bricks (the largest sum of squared areas, then the fewest) among the views
// that cover every cell of it the classic greedy layout covers, with no more bricks than greedy
// there; ties go to the earlier view, the picture as it is first. The contact rule
// (ContactPlacements) is laid too, and a region takes its bricks instead where they cover what
// greedy covers there with at least 5 % fewer bricks than the fewest any view lays. On a mosaic
// of more than kUntimedCells cells, a region of a few thousand cells whose colour has a shape of
// one cell is laid from its Lagrangian dual too (DualPlacements), and takes that layout where it
// has fewer bricks than the one chosen so far (`stop` is asked there every 64 steps). So the start
// keeps every rule, covers every cell greedy covers and never has more bricks. The search only
// improves on its start, and which alignment of the large bricks a wide region ends in depends
// much on where its start began it; larger bricks leave it more to merge. The views are laid on
// two threads; a view that `stop` (where given, asked before each column of each pass, and now
// and then by the contact rule) ends before it is laid whole is left out; the picture as it is
// is always laid and always counts. Where `likely` is given, it is set to the likely placements
// (DualLayout::likely) of every region laid from its dual, in the order of the regions' first
// cells.
std::vector<Placement> StartPlacements(const TilingProblem& problem,
                                       const std::vector<std::vector<Shape>>& shapes,
                                       const std::function<bool()>& stop = {},
                                       std::vector<DualShare>* likely = nullptr);

}  // namespace tilemond
