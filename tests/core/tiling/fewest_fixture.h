#pragma once

// Pictures and checks shared by the tests of the fewest-bricks layout and of its exact solver.
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "core/tiling/fewest.h"

namespace tilemond {

// The classic eight types (Rows x Columns, by index), every type allowed in every colour, every
// cell of colour 0.
TilingProblem ClassicTypes(std::int32_t width, std::int32_t height, std::int32_t colours);

// One region of colour 0, 13 wide and 8 high, with a ragged outline, every type allowed: every
// classic greedy view lays it with 13 bricks, the least layout (4x6 plates fitted to the
// outline) has 12.
TilingProblem RaggedRegion();

// Patches of `colours` colours (and cells of none) with a random allowed matrix; with
// `singlesEverywhere` the 1x1 is allowed in every colour.
TilingProblem RandomProblem(std::mt19937& random, std::int32_t width, std::int32_t height,
                            std::int32_t colours, bool singlesEverywhere);

// The least number of bricks covering every coloured cell from `pos` on, by trying every layout.
int BruteForceOptimum(const TilingProblem& p, std::vector<std::uint8_t>& used, std::size_t pos);

// Every rule a layout must keep: bricks inside the picture, on cells of their own colour only,
// of an allowed type with that type's extents and orientation, never overlapping. Returns the
// covered cells.
std::set<std::int32_t> CheckRules(const TilingProblem& p, const std::vector<Placement>& bricks);

}  // namespace tilemond
