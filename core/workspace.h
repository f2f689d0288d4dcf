#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"
#include "picture.h"
#include "tables.h"

namespace tilemond {

// Pictures of up to this many pixels per side fit the colour grid; loading admits 999.
inline constexpr int kGridSide = 1000;

// The state of the one mosaic the program works on. Made once with the main window (or a batch
// run); a layout run allocates nothing for its tables.
struct Workspace : Catalogue {
  Workspace() : ColourGridCells(static_cast<std::size_t>(kGridSide) * kGridSide, 0) {}

  // ColourGrid[x][y]: palette index of cell (x, y), x first. Cells are never cleared.
  std::int32_t& ColourGrid(int x, int y) {
    return ColourGridCells[static_cast<std::size_t>(x) * kGridSide + y];
  }
  std::int32_t ColourGrid(int x, int y) const {
    return ColourGridCells[static_cast<std::size_t>(x) * kGridSide + y];
  }

  std::vector<std::int32_t> ColourGridCells;
  // Sized by use, so they serve a catalogue of any size; once a run has written them, the next
  // run of the same catalogue writes them without allocating.
  IndexTable<std::int32_t> AllowedMatrix;  // [colour][type]
  IndexTable<std::int32_t> BrickCounts;    // [type][colour]
  std::int32_t StudSize = 0;
  std::int32_t PictureHeight = 0;
  std::int32_t PictureWidth = 0;
  std::vector<std::string> LDrawLines;
  // The copy of the reduced picture that fitting marks with kUsedMarker; never shown.
  Picture WorkPicture;
};

}  // namespace tilemond
