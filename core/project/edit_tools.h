#pragma once

#include <cstdint>
#include <vector>

#include "core/project/project.h"

namespace tilemond {

// The tools of the stud editor on a mosaic. Each returns the stroke of edits the tool makes, in
// a fixed order (so that the same gesture gives the same edits), for one EditStep; a stud that
// already holds the colour is left out, so a stroke that changes nothing is empty.

// The pencil dragged from (x0, y0) to (x1, y1): the straight line of studs between them, both
// ends included and without gaps (each stud touches the next by an edge or a corner), those
// outside the mosaic left out.
std::vector<StudEdit> LineEdits(const Mosaic& mosaic, std::int32_t x0, std::int32_t y0,
                                std::int32_t x1, std::int32_t y1, std::int32_t colour);

// The fill at (x, y): every stud of that stud's colour that a path of edge neighbours (not
// corners) of the colour joins to it, by rows from the top and left to right. Empty for a stud
// outside the mosaic.
std::vector<StudEdit> FillEdits(const Mosaic& mosaic, std::int32_t x, std::int32_t y,
                                std::int32_t colour);

// The replace: every stud of colour `from` becomes `to`, by rows from the top.
std::vector<StudEdit> ReplaceEdits(const Mosaic& mosaic, std::int32_t from, std::int32_t to);

// The colour index of stud (x, y) (the eyedropper); -1 outside the mosaic.
std::int32_t ColourAt(const Mosaic& mosaic, std::int32_t x, std::int32_t y);

}  // namespace tilemond
