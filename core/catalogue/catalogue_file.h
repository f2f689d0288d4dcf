#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace tilemond {

// The catalogue file format: UTF-8 text, one entry a line, fields separated by ';', blank lines
// and lines starting with '#' ignored, lines ending in LF or CR LF:
//   colour;NAME;#RRGGBB;BRICKLINK-COLOUR-ID;LDRAW-COLOUR-CODE
//   type;NAME;ROWS;COLUMNS;PART-NUMBER[;round]   (round: a round part, as the art catalogue's)
//   deny;COLOUR;TYPE
// Colours and types may be interleaved; each list keeps the order of its lines. A deny line
// keeps that type from being laid in that colour (a part not made in it); it names a colour
// and a type of the file, anywhere in it, each by its index (decimal digits) or its name.

// The largest catalogue file read; a real one is a few kilobytes.
inline constexpr std::size_t kMaxCatalogueFileBytes = 1 << 20;

// Reads the catalogue in `text`. Throws Error naming `fileName`, the line number and what is
// wrong with the first line that breaks a rule of the format or of MakeCatalogue.
Catalogue ParseCatalogue(std::string_view text, const std::string& fileName);

// The catalogue in the file format: every colour, then every type, then every denied pair, one
// line each; a denied pair names each entry by its name, or by its index where the name would
// read back as another entry or as an index.
std::string CatalogueText(const Catalogue& catalogue);

// Reads and parses the catalogue file at `path`. Throws Error.
Catalogue ReadCatalogueFile(const std::string& path);

// The names of the built-in catalogues: "classic" (FillCatalogue's, the default), then
// "bricks", "plates" and "tiles" in those of today's solid colours in which their 1x1 part is
// made, each denying its parts that are not made in a colour, and "art", the round 1x1 tile
// (LEGO Art style) in the colours it is made in.
std::vector<std::string> BuiltInCatalogueNames();

// The built-in catalogue `name`. Throws Error for a name that is none.
Catalogue BuiltInCatalogue(const std::string& name);

// The built-in catalogue of that name, else the catalogue file at that path. Throws Error.
Catalogue ChooseCatalogue(const std::string& nameOrPath);

}  // namespace tilemond
