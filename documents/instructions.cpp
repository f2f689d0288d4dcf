#include "documents/instructions.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/base/error.h"
#include "core/catalogue/palette_index.h"

namespace tilemond {

namespace {

// Rounds up for a >= 0 and b > 0: 50 studs in sections of 16 give 65 / 16 = 4, and 0 studs give 0.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

std::string HexName(Colour colour) {
  // Holds '#', six digits and the terminating zero exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
  return text;
}

// The catalogue type of a brick of ex x ey studs, or -1.
std::int32_t TypeOfSize(const Catalogue& catalogue, std::int32_t ex, std::int32_t ey) {
  // The first match wins when several types have the same size.
  for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
    const BrickType& type = catalogue.BrickTypes[t];
    if ((type.Rows == ex && type.Columns == ey) || (type.Rows == ey && type.Columns == ex)) {
      return t;
    }
  }
  return -1;
}

// Sort key of a colour: catalogue colours first in their order, then the others by value.
std::int64_t ColourKey(const PaletteIndex& palette, Colour colour) {
  const std::int32_t c = palette.index(colour);
  return c >= 0 ? c : kMaxColours + std::int64_t{colour};
}

}  // namespace

std::string PartKind(const Catalogue& catalogue) {
  for (const char* kind : {"Brick", "Plate", "Tile"}) {
    const std::string word = std::string(kind) + " ";
    std::int32_t of = 0;
    for (const BrickType& type : catalogue.BrickTypes) {
      if (type.Name.rfind(word, 0) == 0) ++of;
    }
    if (2 * of > catalogue.BrickTypeCount) {
      std::string plural = std::string(kind) + "s";
      plural[0] = static_cast<char>(plural[0] - 'A' + 'a');
      return plural;
    }
  }
  return "parts";
}

bool RunsOn(const LaidBrick& brick, const Section& section) {
  return brick.x0 + brick.ex > section.x0 + section.width ||
         brick.y0 + brick.ey > section.y0 + section.height;
}

std::string LegendSymbol(std::int32_t n) {
  std::string symbol;
  // Counts in base 26 without a zero digit, hence the k - 1 in both places. For n = 27, k = 28
  // gives 'B', then k = 1 puts 'A' in front: "AB". For n = 25 the loop stops after "Z".
  for (std::int32_t k = n + 1; k > 0; k = (k - 1) / 26) {
    symbol.insert(symbol.begin(), static_cast<char>('A' + (k - 1) % 26));
  }
  return symbol;
}

namespace {

// Where each laid colour stands in the legend, by colour.
using LegendPlaces = std::map<Colour, std::int32_t>;
// A part: its legend entry, then its catalogue type, or kMaxTypes and the sides of a size that
// is no type.
using PartKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
// Where each part stands in the list of parts, by part.
using PartPlaces = std::map<PartKey, std::int32_t>;

// The legend: every colour laid, in catalogue order, catalogue colours by name and the others
// by value. Returns where each colour stands in it.
LegendPlaces MakeLegend(const Catalogue& catalogue, const std::vector<LaidBrick>& bricks,
                        InstructionsModel& model) {
  std::map<std::int64_t, Colour> colours;
  const PaletteIndex palette(catalogue);
  for (const LaidBrick& b : bricks) colours.emplace(ColourKey(palette, b.colour), b.colour);
  LegendPlaces legendOf;
  for (const auto& [key, colour] : colours) {
    LegendEntry entry;
    entry.colour = colour;
    entry.symbol = LegendSymbol(static_cast<std::int32_t>(model.legend.size()));
    if (key < kMaxColours) {
      const PaletteColour& palette = catalogue.Palette[key];
      entry.paletteIndex = static_cast<std::int32_t>(key);
      entry.name = palette.Name;
      entry.brickLinkId = std::to_string(palette.BrickLinkCode);
    } else {
      entry.name = HexName(colour);
    }
    legendOf[colour] = static_cast<std::int32_t>(model.legend.size());
    model.legend.push_back(entry);
  }
  return legendOf;
}

PartKey PartOf(const Catalogue& catalogue, const LegendPlaces& legendOf, const LaidBrick& b) {
  const std::int32_t type = TypeOfSize(catalogue, b.ex, b.ey);
  const std::int32_t legend = legendOf.at(b.colour);
  if (type >= 0) return PartKey{legend, type, 0, 0};
  return PartKey{legend, kMaxTypes, std::min(b.ex, b.ey), std::max(b.ex, b.ey)};
}

// The parts: one per colour and type (or unknown size), ordered by legend entry, then type.
// Returns where each part stands among them.
PartPlaces MakeParts(const Catalogue& catalogue, const std::vector<LaidBrick>& bricks,
                     const LegendPlaces& legendOf, InstructionsModel& model) {
  PartPlaces partOf;
  for (const LaidBrick& b : bricks) partOf.emplace(PartOf(catalogue, legendOf, b), 0);
  for (auto& [key, index] : partOf) {
    const auto [legend, type, small, large] = key;
    PartCount part;
    part.legend = legend;
    if (type < kMaxTypes) {
      part.type = type;
      part.typeName = catalogue.BrickTypes[type].Name;
      part.partNumber = catalogue.BrickTypes[type].PartNumber;
    } else {
      part.typeName = "Brick " + std::to_string(small) + "x" + std::to_string(large);
    }
    index = static_cast<std::int32_t>(model.parts.size());
    model.parts.push_back(part);
  }
  return partOf;
}

// The sections, row by row, each sectionSide studs square or cut by the mosaic's edge.
void MakeSections(InstructionsModel& model) {
  for (std::int32_t row = 0; row < model.sectionRows; ++row) {
    for (std::int32_t column = 0; column < model.sectionColumns; ++column) {
      Section section;
      section.row = row;
      section.column = column;
      section.x0 = column * model.sectionSide;
      section.y0 = row * model.sectionSide;
      section.width = std::min(model.sectionSide, model.widthStuds - section.x0);
      section.height = std::min(model.sectionSide, model.heightStuds - section.y0);
      model.sections.push_back(section);
    }
  }
}

// Counts each brick once: in the whole list and in the section of its top left stud.
void CountBricks(const Catalogue& catalogue, const std::vector<LaidBrick>& bricks,
                 const LegendPlaces& legendOf, const PartPlaces& partOf, InstructionsModel& model) {
  std::vector<std::map<std::int32_t, PartCount>> sectionParts(model.sections.size());
  for (const LaidBrick& b : bricks) {
    const std::int32_t part = partOf.at(PartOf(catalogue, legendOf, b));
    model.brickLegend.push_back(model.parts[part].legend);
    model.brickPart.push_back(part);
    ++model.parts[part].count;
    ++model.legend[model.parts[part].legend].count;
    const std::size_t s =
        static_cast<std::size_t>(b.y0 / model.sectionSide) * model.sectionColumns +
        static_cast<std::size_t>(b.x0 / model.sectionSide);
    if (s >= sectionParts.size()) continue;
    const auto [place, first] = sectionParts[s].try_emplace(part, model.parts[part]);
    PartCount& entry = place->second;
    if (first) entry.count = 0;
    ++entry.count;
    if (RunsOn(b, model.sections[s])) ++entry.runningOn;
  }
  for (std::size_t s = 0; s < model.sections.size(); ++s) {
    for (auto& [part, entry] : sectionParts[s]) {
      model.sections[s].brickCount += entry.count;
      model.sections[s].runningOn += entry.runningOn;
      model.sections[s].parts.push_back(std::move(entry));
    }
  }
}

}  // namespace

InstructionsModel BuildInstructions(const Catalogue& catalogue, const ResultDrawing& drawing,
                                    std::int32_t sectionSide) {
  if (sectionSide < kMinSectionSide || sectionSide > kMaxSectionSide) {
    throw Error("A section of " + std::to_string(sectionSide) + " studs is not possible: it is " +
                std::to_string(kMinSectionSide) + " to " + std::to_string(kMaxSectionSide) +
                " studs");
  }
  InstructionsModel model;
  model.widthStuds = drawing.widthStuds();
  model.heightStuds = drawing.heightStuds();
  model.sectionSide = sectionSide;
  model.sectionColumns = CeilDiv(model.widthStuds, sectionSide);
  model.sectionRows = CeilDiv(model.heightStuds, sectionSide);
  const std::vector<LaidBrick>& bricks = drawing.bricks();
  model.brickCount = static_cast<std::int64_t>(bricks.size());
  model.kind = PartKind(catalogue);
  const LegendPlaces legendOf = MakeLegend(catalogue, bricks, model);
  const PartPlaces partOf = MakeParts(catalogue, bricks, legendOf, model);
  MakeSections(model);
  CountBricks(catalogue, bricks, legendOf, partOf, model);
  return model;
}

}  // namespace tilemond
