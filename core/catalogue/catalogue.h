#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/colour.h"

namespace tilemond {

// Limits of a catalogue. The main window makes two controls for every cell of the selection
// matrix; 255 x 64 cells keep that within what it builds in a moment.
inline constexpr int kMaxColours = 255;
inline constexpr int kMaxTypes = 64;
// The largest side of a brick type in studs: no picture is larger.
inline constexpr int kMaxTypeSide = 999;

struct BrickType {
  std::string Name;
  std::int32_t Rows = 0;     // the number before the "x" of the name
  std::int32_t Columns = 0;  // the number after the "x"
  std::string PartNumber;    // LDraw part file and BrickLink item number
  // A round part (a 1x1 round tile): what lies beneath shows at its corners. A catalogue file
  // marks it with a sixth field "round".
  bool Round = false;
  friend bool operator==(const BrickType&, const BrickType&) = default;
};

struct PaletteColour {
  Colour Value = 0;  // 0x00BBGGRR
  std::int32_t BrickLinkCode = 0;
  std::int32_t LDrawCode = 0;
  std::int32_t Enabled = 0;  // 1 where colour reduction may use the colour
  std::int32_t Blue = 0;
  std::int32_t Green = 0;
  std::int32_t Red = 0;
  std::string Name;
  friend bool operator==(const PaletteColour&, const PaletteColour&) = default;
};

// A colour and type pair that is never laid: Colour indexes the palette, Type the brick types.
struct DeniedPair {
  std::int32_t Colour = 0;
  std::int32_t Type = 0;
  friend auto operator<=>(const DeniedPair&, const DeniedPair&) = default;
};

// The brick types and colours the system lays, as data. Every index below BrickTypeCount and
// ColourCount names one entry; the counts equal the sizes of the two lists. Table order is
// visible everywhere: matrix rows and columns, order of laying (from the last type to the
// first), order of the exported lines, and ties in colour reduction (the first colour wins).
// Denied lists the pairs not to be laid (parts not made in that colour), by colour and then type,
// each once; no selection lets them be laid.
struct Catalogue {
  std::vector<BrickType> BrickTypes;
  std::vector<PaletteColour> Palette;
  std::int32_t BrickTypeCount = 0;
  std::int32_t ColourCount = 0;
  std::vector<DeniedPair> Denied;
  friend bool operator==(const Catalogue&, const Catalogue&) = default;
};

// The backing colour a mosaic takes unless told otherwise: the index of the catalogue's colour
// named "Black", or -1 when it has none.
std::int32_t DefaultBacking(const Catalogue& catalogue);

// True iff every type of `catalogue` is round: the mosaic is seen as round parts on a backing.
bool IsRoundCatalogue(const Catalogue& catalogue);

// Writes the classic catalogue, the eight brick types and the thirteen colours, and derives
// each colour's bytes.
void FillCatalogue(Catalogue& catalogue);

// A catalogue of `types` and `colours` in the order given, counts set and colour bytes derived
// from each Value (Enabled 0), and the pairs of `denied` in order, each once. Throws Error
// naming the first entry that breaks a rule of TypeProblem or ColourProblem, when either list is
// empty or longer than its limit, or when a denied pair names a colour or type there is not.
Catalogue MakeCatalogue(std::vector<BrickType> types, std::vector<PaletteColour> colours,
                        std::vector<DeniedPair> denied = {});

// True iff `catalogue` denies type `type` in colour `colour`.
bool IsDenied(const Catalogue& catalogue, std::int32_t colour, std::int32_t type);

// What is wrong with `type` listed after `previous` (nullptr for the first type), or "" when
// nothing is: the name is empty or holds ';', control characters or no valid UTF-8; a side is
// outside 1..kMaxTypeSide; the area is smaller than the previous type's, since the types are
// laid from the last one; the part number holds anything but letters, digits, '.', '_' and '-'
// (it goes into XML and into the model's file references).
std::string TypeProblem(const BrickType& type, const BrickType* previous);

// What is wrong with `colour`, or "": its name breaks the rules of a type name, or a code is
// negative, or the Value has bits above 24.
std::string ColourProblem(const PaletteColour& colour);

}  // namespace tilemond
