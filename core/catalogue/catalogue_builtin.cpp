#include <utility>

#include "core/base/error.h"
#include "core/catalogue/catalogue_file.h"
#include "core/catalogue/made.h"

namespace tilemond {

namespace {

struct ColourRow {
  const char* name;
  int rgb;  // 0xRRGGBB as written in colour tables
  int brickLink;
  int ldraw;
};

PaletteColour PaletteColourOf(const ColourRow& row) {
  PaletteColour colour;
  colour.Name = row.name;
  colour.Value = MakeColour((row.rgb >> 16) & 0xFF, (row.rgb >> 8) & 0xFF, row.rgb & 0xFF);
  colour.BrickLinkCode = row.brickLink;
  colour.LDrawCode = row.ldraw;
  return colour;
}

// Today's solid colours: opaque colours made in recent years in at least one 1x1 plate, tile or
// brick. Each catalogue keeps those in which its 1x1 part is made and denies its parts that are
// not made in a colour (MadeCatalogue). Names and colour ids are BrickLink's; the RGB values are
// the LDraw library's (LDConfig.ldr, 2024 and 2025 releases), which follow the manufacturer's
// palette. Each BrickLink/LDraw id pair is one that two independent mapping tables agree on
// (Rebrickable's colour table with external ids, the BrickUtils table), so colours that only one of
// them lists yet are left out. The retired Brown, Light Gray and Dark Gray of the classic catalogue
// appear as their successors Reddish Brown, Light Bluish Gray and Dark Bluish Gray.
constexpr ColourRow kTodaysColours[] = {
    {"White", 0xF4F4F4, 1, 15},
    {"Tan", 0xD7BA8C, 2, 19},
    {"Yellow", 0xFAC80A, 3, 14},
    {"Orange", 0xD67923, 4, 25},
    {"Red", 0xB40000, 5, 4},
    {"Green", 0x00852B, 6, 2},
    {"Blue", 0x1E5AA8, 7, 1},
    {"Black", 0x1B2A34, 11, 0},
    {"Nougat", 0xBB805A, 28, 92},
    {"Lime", 0xA5CA18, 34, 27},
    {"Bright Green", 0x58AB41, 36, 10},
    {"Dark Turquoise", 0x069D9F, 39, 3},
    {"Medium Blue", 0x7396C8, 42, 73},
    {"Dark Pink", 0xD3359D, 47, 5},
    {"Sand Green", 0x708E7C, 48, 378},
    {"Sand Blue", 0x70819A, 55, 379},
    {"Dark Red", 0x720012, 59, 320},
    {"Dark Blue", 0x19325A, 63, 272},
    {"Dark Orange", 0x91501C, 68, 484},
    {"Dark Tan", 0x897D62, 69, 28},
    {"Magenta", 0x901F76, 71, 26},
    {"Dark Green", 0x00451A, 80, 288},
    {"Dark Bluish Gray", 0x646464, 85, 72},
    {"Light Bluish Gray", 0x969696, 86, 71},
    {"Reddish Brown", 0x5F3109, 88, 70},
    {"Dark Purple", 0x441A91, 89, 85},
    {"Light Nougat", 0xFFC995, 90, 78},
    {"Bright Light Yellow", 0xFFEC6C, 103, 226},
    {"Bright Pink", 0xFF9ECD, 104, 29},
    {"Bright Light Blue", 0x9DC3F7, 105, 212},
    {"Bright Light Orange", 0xFCAC00, 110, 191},
    {"Dark Brown", 0x352100, 120, 308},
    {"Medium Nougat", 0xAA7D55, 150, 84},
    {"Light Aqua", 0xD3F2EA, 152, 323},
    {"Dark Azure", 0x469BC3, 153, 321},
    {"Lavender", 0xCDA4DE, 154, 31},
    {"Olive Green", 0x77774E, 155, 330},
    {"Medium Azure", 0x68C3E2, 156, 322},
    {"Medium Lavender", 0xA06EB9, 157, 30},
    {"Yellowish Green", 0xE2F99A, 158, 326},
};

struct TypeRow {
  int rows;
  int columns;
  const char* partNumber;
};

// By non-decreasing area; of two of one area the wider is listed later, so it is laid first.
constexpr TypeRow kBricks[] = {
    {1, 1, "3005"}, {1, 2, "3004"}, {1, 3, "3622"}, {1, 4, "3010"}, {2, 2, "3003"}, {1, 6, "3009"},
    {2, 3, "3002"}, {1, 8, "3008"}, {2, 4, "3001"}, {2, 6, "2456"}, {2, 8, "3007"},
};
constexpr TypeRow kPlates[] = {
    {1, 1, "3024"}, {1, 2, "3023"}, {1, 3, "3623"}, {1, 4, "3710"}, {2, 2, "3022"},
    {1, 6, "3666"}, {2, 3, "3021"}, {1, 8, "3460"}, {2, 4, "3020"}, {2, 6, "3795"},
    {2, 8, "3034"}, {4, 4, "3031"}, {4, 6, "3032"},
};
// Tiles with the smooth face as made today (the "b" parts have the groove along the bottom).
constexpr TypeRow kTiles[] = {
    {1, 1, "3070b"}, {1, 2, "3069b"}, {1, 3, "63864"}, {1, 4, "2431"},  {2, 2, "3068b"},
    {1, 6, "6636"},  {2, 3, "26603"}, {1, 8, "4162"},  {2, 4, "87079"}, {2, 6, "69729"},
};

template <std::size_t N>
Catalogue TodaysCatalogue(const char* kind, const TypeRow (&rows)[N]) {
  std::vector<BrickType> types;
  for (const TypeRow& row : rows) {
    types.push_back(BrickType{
        std::string(kind) + " " + std::to_string(row.rows) + "x" + std::to_string(row.columns),
        row.rows, row.columns, row.partNumber});
  }
  std::vector<PaletteColour> colours;
  for (const ColourRow& row : kTodaysColours) colours.push_back(PaletteColourOf(row));
  return MadeCatalogue(std::move(types), std::move(colours));
}

// The colours of the round tile's catalogue beyond today's forty: the newest solid colours, which
// one mapping table lists so far (the shared colour data's current.tsv, confirmed 1).
constexpr ColourRow kNewestColours[] = {
    {"Reddish Orange", 0xCA4C0B, 167, 402},
    {"Coral", 0xFF6D77, 220, 353},
    {"Neon Yellow", 0xEDFF21, 236, 368},
};

// The LEGO Art style catalogue: the round 1x1 tile in every colour of today's forty and the
// newest three in which it is made. Which those are comes from the made table (core/catalogue/
// made.tsv): the part and colour exports of 2022 and 2024 and the colours the LEGO Art sets use.
// So Sand Green, Reddish Orange and Neon Yellow are left out (no such tile known), Coral is in
// (an Art-set colour), and Dark Purple is in through the Art sets alone.
Catalogue ArtCatalogue() {
  std::vector<BrickType> types{BrickType{"Tile Round 1x1", 1, 1, "98138", true}};
  std::vector<PaletteColour> colours;
  const auto add = [&colours](const ColourRow& row) {
    if (IsMade("98138", row.brickLink)) colours.push_back(PaletteColourOf(row));
  };
  for (const ColourRow& row : kTodaysColours) add(row);
  for (const ColourRow& row : kNewestColours) add(row);
  return MakeCatalogue(std::move(types), std::move(colours));
}

}  // namespace

std::vector<std::string> BuiltInCatalogueNames() {
  return {"classic", "bricks", "plates", "tiles", "art"};
}

Catalogue BuiltInCatalogue(const std::string& name) {
  if (name == "classic") {
    Catalogue catalogue;
    FillCatalogue(catalogue);
    return catalogue;
  }
  if (name == "bricks") return TodaysCatalogue("Brick", kBricks);
  if (name == "plates") return TodaysCatalogue("Plate", kPlates);
  if (name == "tiles") return TodaysCatalogue("Tile", kTiles);
  if (name == "art") return ArtCatalogue();
  throw Error("There is no built-in catalogue named \"" + name + "\".");
}

}  // namespace tilemond
