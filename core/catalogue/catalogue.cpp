/*
 * Builds catalogues and holds the rules their entries must meet. MakeCatalogue is the gate: it
 * runs TypeProblem and ColourProblem over the entries, checks and orders the denied pairs, then
 * derives the counts and colour bytes. The problem functions return a message without a closing
 * full stop, or an empty string, so that a caller can put the place of the entry in front before
 * throwing. FillCatalogue sends the classic tables along the same path, and IsDenied relies on the
 * order MakeCatalogue gives the pairs.
 */
#include "core/catalogue/catalogue.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/base/error.h"

namespace tilemond {

namespace {

struct TypeRow {
  const char* name;
  int rows;
  int columns;
  const char* partNumber;
};

// The value is in 0x00BBGGRR order: Orange, 0x0066FF, has red 0xFF, green 0x66 and blue 0.
struct ColourRow {
  const char* name;
  Colour value;
  int brickLink;
  int ldraw;
};

// Table order is visible everywhere: matrix rows, order of laying, order of the exported lines.
constexpr TypeRow kTypes[] = {
    {"Brick 1x1", 1, 1, "3005"}, {"Brick 1x2", 1, 2, "3004"}, {"Brick 1x3", 1, 3, "3622"},
    {"Brick 2x2", 2, 2, "3003"}, {"Brick 1x4", 1, 4, "3010"}, {"Brick 2x3", 2, 3, "3002"},
    {"Brick 2x4", 2, 4, "3001"}, {"Plate 4x6", 4, 6, "3032"},
};

// "Gree" is the catalogue's own spelling and reaches the parts list as it stands.
constexpr ColourRow kColours[] = {
    {"White", 0xFFFFFF, 1, 15},        {"Blue", 0xFF0000, 7, 1},
    {"Orange", 0x0066FF, 4, 25},       {"Red", 0x0000FF, 5, 4},
    {"Black", 0x000000, 11, 0},        {"Yellow", 0x00FFFF, 3, 14},
    {"Gree", 0x00FF00, 6, 2},          {"Brown", 0x336699, 8, 6},
    {"Purple", 0xCC0099, 24, 22},      {"Tan", 0x99CCFF, 2, 19},
    {"Light Grey", 0xCCCCCC, 9, 7},    {"Dark Grey", 0x888888, 10, 8},
    {"Medium Blue", 0xC89C61, 42, 73},
};

// Length of the UTF-8 sequence starting at text[i] that encodes a code point other than a
// control character (C0, DEL, C1), or 0 when there is none: a broken, overlong or surrogate
// sequence, or a control character.
std::size_t PrintableSequence(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x20 || lead == 0x7F) return 0;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Leads 0xC0 and 0xC1 could only start overlong forms and leads above 0xF4 would pass U+10FFFF,
  // so no branch takes them. The masks keep the payload bits of the lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to text[i + length - 1].
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length: the smallest code point that needs that many bytes. E0 80 AF decodes to
  // 0x2F, below least[3] = 0x800, and is refused as overlong.
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  // C1 controls take two bytes, so the tests on the lead cannot catch them: C2 85 decodes to 0x85.
  if (code >= 0x80 && code <= 0x9F) return 0;
  return length;
}

// Steps by whole sequences, so each check starts at the lead byte of a code point. A ';' is
// refused because it separates the fields of a catalogue file, where the name would split in two.
std::string NameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  for (std::size_t i = 0; i < name.size();) {
    if (name[i] == ';') return "the name '" + name + "' holds a ';'";
    const std::size_t length = PrintableSequence(name, i);
    if (length == 0) return "the name holds a control character or is no valid UTF-8 text";
    i += length;
  }
  return {};
}

bool IsPartNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
         c == '_' || c == '-';
}

// Widens before multiplying, so that two large 32-bit sides cannot overflow; TypeProblem does not
// check the sides of the previous type itself.
std::int64_t Area(const BrickType& type) { return std::int64_t{type.Rows} * type.Columns; }

}  // namespace

// Takes the first exact match, case included; in the classic catalogue that is index 4.
std::int32_t DefaultBacking(const Catalogue& catalogue) {
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    if (catalogue.Palette[c].Name == "Black") return c;
  }
  return -1;
}

bool IsRoundCatalogue(const Catalogue& catalogue) {
  // Without this the loop would pass over nothing and call a catalogue without types round.
  if (catalogue.BrickTypeCount == 0) return false;
  for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
    if (!catalogue.BrickTypes[t].Round) return false;
  }
  return true;
}

// Replaces the whole of `catalogue`, denied pairs included. The rows set no Round, so it keeps its
// default of false.
void FillCatalogue(Catalogue& catalogue) {
  std::vector<BrickType> types;
  for (const TypeRow& row : kTypes) {
    types.push_back(BrickType{row.name, row.rows, row.columns, row.partNumber});
  }
  std::vector<PaletteColour> colours;
  for (const ColourRow& row : kColours) {
    PaletteColour colour;
    colour.Value = row.value;
    colour.BrickLinkCode = row.brickLink;
    colour.LDrawCode = row.ldraw;
    colour.Name = row.name;
    colours.push_back(colour);
  }
  catalogue = MakeCatalogue(std::move(types), std::move(colours));
}

std::string TypeProblem(const BrickType& type, const BrickType* previous) {
  if (std::string problem = NameProblem(type.Name); !problem.empty()) return problem;
  for (const std::int32_t side : {type.Rows, type.Columns}) {
    if (side < 1 || side > kMaxTypeSide) {
      return "the size " + std::to_string(side) + " is outside 1.." + std::to_string(kMaxTypeSide);
    }
  }
  // Equal areas pass, so 2x2 may stand before 1x4 (4 studs each), but 1x3 after 2x2 is refused (3
  // < 4).
  if (previous && Area(type) < Area(*previous)) {
    return "'" + type.Name + "' covers " + std::to_string(Area(type)) + " studs, fewer than the " +
           std::to_string(Area(*previous)) +
           " of the type before it; types are listed by non-decreasing area";
  }
  if (type.PartNumber.empty()) return "the part number is empty";
  for (const char c : type.PartNumber) {
    if (!IsPartNumberCharacter(c)) {
      return "the part number '" + type.PartNumber +
             "' holds a character other than letters, digits, '.', '_' and '-'";
    }
  }
  return {};
}

std::string ColourProblem(const PaletteColour& colour) {
  if (std::string problem = NameProblem(colour.Name); !problem.empty()) return problem;
  // CatalogueText writes three bytes of the value, so a higher bit would be lost on the way
  // through a file.
  if ((colour.Value & ~0xFFFFFF) != 0) return "the colour value has bits above 24 set";
  if (colour.BrickLinkCode < 0) return "the BrickLink colour id is negative";
  if (colour.LDrawCode < 0) return "the LDraw colour code is negative";
  return {};
}

Catalogue MakeCatalogue(std::vector<BrickType> types, std::vector<PaletteColour> colours,
                        std::vector<DeniedPair> denied) {
  if (colours.empty()) throw Error("A catalogue needs at least one colour.");
  if (types.empty()) throw Error("A catalogue needs at least one type.");
  if (colours.size() > kMaxColours) {
    throw Error("A catalogue holds at most " + std::to_string(kMaxColours) + " colours.");
  }
  if (types.size() > kMaxTypes) {
    throw Error("A catalogue holds at most " + std::to_string(kMaxTypes) + " types.");
  }
  // Going upwards means that types[t - 1] has already passed when it serves as the previous type.
  // The numbers in the messages count from 0, as the indices do.
  for (std::size_t t = 0; t < types.size(); ++t) {
    const std::string problem = TypeProblem(types[t], t == 0 ? nullptr : &types[t - 1]);
    if (!problem.empty()) throw Error("Type " + std::to_string(t) + ": " + problem + ".");
  }
  for (std::size_t c = 0; c < colours.size(); ++c) {
    const std::string problem = ColourProblem(colours[c]);
    if (!problem.empty()) throw Error("Colour " + std::to_string(c) + ": " + problem + ".");
  }

  for (const DeniedPair& pair : denied) {
    if (pair.Colour < 0 || pair.Colour >= std::ssize(colours) || pair.Type < 0 ||
        pair.Type >= std::ssize(types)) {
      throw Error("The denied pair of colour " + std::to_string(pair.Colour) + " and type " +
                  std::to_string(pair.Type) + " names no colour and type of the catalogue.");
    }
  }
  // IsDenied searches by halving and needs this order, colour first and then type. unique removes
  // only neighbours, so it has to follow the sort: {2,1}, {0,3}, {2,1} becomes {0,3}, {2,1}.
  std::sort(denied.begin(), denied.end());
  denied.erase(std::unique(denied.begin(), denied.end()), denied.end());

  Catalogue catalogue;
  catalogue.Denied = std::move(denied);
  catalogue.BrickTypes = std::move(types);
  catalogue.Palette = std::move(colours);
  catalogue.BrickTypeCount = static_cast<std::int32_t>(catalogue.BrickTypes.size());
  catalogue.ColourCount = static_cast<std::int32_t>(catalogue.Palette.size());
  // Overwrites whatever the caller put in these fields, so the bytes agree with Value.
  for (PaletteColour& colour : catalogue.Palette) {
    colour.Enabled = 0;
    colour.Blue = BlueOf(colour.Value);
    colour.Green = GreenOf(colour.Value);
    colour.Red = RedOf(colour.Value);
  }
  return catalogue;
}

// Needs Denied sorted as MakeCatalogue leaves it; pairs added by hand at the end could be missed.
// An index outside the catalogue gives false, not an error.
bool IsDenied(const Catalogue& catalogue, std::int32_t colour, std::int32_t type) {
  return std::binary_search(catalogue.Denied.begin(), catalogue.Denied.end(),
                            DeniedPair{colour, type});
}

}  // namespace tilemond
