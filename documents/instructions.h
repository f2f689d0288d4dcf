#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/size_limits.h"
#include "core/catalogue/catalogue.h"
#include "core/layout/drawing.h"

namespace tilemond {

// One colour the mosaic uses, as the legend shows it.
struct LegendEntry {
  Colour colour = 0;
  std::int32_t paletteIndex = -1;  // -1 for a colour the catalogue does not hold
  std::string name;                // the catalogue's name, or #RRGGBB
  std::string brickLinkId;         // the BrickLink colour id, empty when unknown
  std::string symbol;              // A, B, ... Z, AA, AB, ...
  std::int64_t count = 0;          // bricks of this colour
};

// How many bricks of one colour and one type.
struct PartCount {
  std::int32_t legend = 0;  // index into InstructionsModel::legend
  std::int32_t type = -1;   // catalogue type, -1 for a size the catalogue does not hold
  std::string typeName;     // the catalogue's name, or "Brick AxB" for an unknown size
  std::string partNumber;   // empty when unknown
  std::int64_t count = 0;
  // In a section's list: how many of these start in the section and run on into a later one.
  std::int64_t runningOn = 0;
  friend bool operator==(const PartCount&, const PartCount&) = default;
};

// One page of N x N studs (smaller in the last row and column of sections).
struct Section {
  std::int32_t row = 0;  // 0-based, top to bottom
  std::int32_t column = 0;
  std::int32_t x0 = 0;  // first stud
  std::int32_t y0 = 0;
  std::int32_t width = 0;  // in studs
  std::int32_t height = 0;
  // The bricks whose top left stud lies in this section: they are placed and counted here,
  // whole; a brick reaching into later sections is marked where this section cuts it, and
  // shown there, hatched, but not counted again.
  std::vector<PartCount> parts;
  std::int64_t brickCount = 0;
  std::int64_t runningOn = 0;  // of brickCount, those that reach into a later section
};

// Everything the instructions say, worked out from the drawing of a layout and a catalogue
// before anything is drawn: the legend, the parts list and the sections in reading order.
struct InstructionsModel {
  std::int32_t widthStuds = 0;
  std::int32_t heightStuds = 0;
  std::int32_t sectionSide = 0;
  std::int32_t sectionRows = 0;
  std::int32_t sectionColumns = 0;
  std::int64_t brickCount = 0;
  // What the pages call the parts: "bricks", "plates" or "tiles" where most of the catalogue's
  // types are of that kind (the first word of their names), else "parts".
  std::string kind = "bricks";
  std::vector<LegendEntry> legend;  // catalogue order, then unknown colours by value
  std::vector<PartCount> parts;     // by legend entry, then catalogue type order
  std::vector<Section> sections;    // reading order: left to right, top to bottom
  // Per brick of the drawing: its legend entry and its part (index into parts).
  std::vector<std::int32_t> brickLegend;
  std::vector<std::int32_t> brickPart;
};

inline constexpr std::int32_t kMinSectionSide = kSectionSide.low;
inline constexpr std::int32_t kMaxSectionSide = kSectionSide.high;
inline constexpr std::int32_t kDefaultSectionSide = kSectionSide.initial;

// The word for the parts of `catalogue`, as InstructionsModel::kind.
std::string PartKind(const Catalogue& catalogue);

// True iff `brick`, placed in `section` (its top left stud lies there), reaches past the
// section's right or bottom edge into a later section.
bool RunsOn(const LaidBrick& brick, const Section& section);

// The legend symbol of the n-th colour (0-based): A..Z, then AA, AB, ...
std::string LegendSymbol(std::int32_t n);

// Works the instructions out from whatever layout `drawing` holds: a brick's colour is found by
// value in the catalogue, its type by its size (either way round). Throws Error for a section
// side outside kMinSectionSide..kMaxSectionSide.
InstructionsModel BuildInstructions(const Catalogue& catalogue, const ResultDrawing& drawing,
                                    std::int32_t sectionSide);

}  // namespace tilemond
