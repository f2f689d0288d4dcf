/*
 * Reads catalogues from text and writes them back in the same format. ParseCatalogue hands each
 * line that is neither empty nor a comment to a CatalogueReader, which collects colours and types
 * as they come and keeps deny lines aside until finish can resolve them against the full lists.
 * Helpers throw messages without a place or a full stop; the callers that know the file and line
 * catch them and add both. CatalogueText is the way back, and ChooseCatalogue picks between a
 * built-in catalogue and a file.
 */
#include "core/catalogue/catalogue_file.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/base/text_file_lines.h"

namespace tilemond {

namespace {

// Gives at least one field, even for an empty line, so fields[0] can be read without a check.
// Empty fields are kept: "a;;b" gives three, and a ';' at the end adds an empty last one.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t semicolon = line.find(';', start);
    // At the last field semicolon is npos; the count is then huge and substr cuts it off at the
    // end of the line.
    fields.emplace_back(line.substr(start, semicolon - start));
    if (semicolon == std::string_view::npos) return fields;
    start = semicolon + 1;
  }
}

// A field of decimal digits only, in 0..high; an Error names `what` otherwise.
std::int32_t Number(const std::string& field, const std::string& what, std::int32_t high) {
  std::int32_t value = 0;
  const char* end = field.data() + field.size();
  // from_chars alone would accept a leading '-' and stop quietly at the first other character, so
  // the digits are tested separately. It does report overflow, which is what limits a field when
  // high is INT32_MAX. Leading zeros pass: "007" is 7.
  const bool digits = !field.empty() && field.find_first_not_of("0123456789") == std::string::npos;
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (!digits || error != std::errc() || stop != end || value > high) {
    throw Error("the " + what + " '" + field + "' is no whole number in 0.." +
                std::to_string(high));
  }
  return value;
}

Colour ColourValue(const std::string& field) {
  const bool hex = field.size() == 7 && field[0] == '#' &&
                   field.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!hex) throw Error("the colour value '" + field + "' is not of the form #RRGGBB");
  int rgb = 0;
  // The result needs no check: six hex digits are certain here and fit an int. "#FF6600" gives
  // 0xFF6600, split into 255, 102 and 0.
  std::from_chars(field.data() + 1, field.data() + field.size(), rgb, 16);
  return MakeColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool AllDigits(const std::string& field) {
  return !field.empty() && field.find_first_not_of("0123456789") == std::string::npos;
}

// The index of the entry that `field` names in `entries` (colours or types): its index in
// decimal digits, else its name as listed (the first of that name). An Error says which
// `what` it is not.
template <typename T>
std::int32_t EntryIndex(const std::string& field, const std::vector<T>& entries, const char* what) {
  const auto count = static_cast<std::int32_t>(entries.size());
  // Digits always mean an index, with no second try as a name. In a file of two colours "7" is an
  // error even if one of them is named "7".
  if (AllDigits(field)) return Number(field, std::string(what) + " index", count - 1);
  for (std::int32_t i = 0; i < count; ++i) {
    if (entries[i].Name == field) return i;
  }
  throw Error("'" + field + "' is no " + what + " index 0.." + std::to_string(count - 1) +
              " and no " + what + " name of the file");
}

// How a deny line names entry `index` of `entries`: by its name where the name reads back as
// that entry, else by its index.
template <typename T>
std::string EntryField(std::int32_t index, const std::vector<T>& entries) {
  // Mirrors EntryIndex, which reads digits as an index and takes the first entry of a name. If
  // entries 2 and 5 are both named "Red", entry 5 has to be written as "5".
  const std::string& name = entries[index].Name;
  if (AllDigits(name)) return std::to_string(index);
  for (std::int32_t i = 0; i < index; ++i) {
    if (entries[i].Name == name) return std::to_string(index);
  }
  return name;
}

// The count includes the keyword in front.
void CheckFieldCount(const std::vector<std::string>& fields, const char* form) {
  if (fields.size() != 5) {
    throw Error("the line has " + std::to_string(fields.size()) + " fields, not the 5 of " + form);
  }
}

// Takes the lines in file order through line, then one call of finish, which moves the lists out
// and leaves the reader spent.
class CatalogueReader {
 public:
  void line(std::string_view text, std::size_t number) {
    const std::vector<std::string> fields = Fields(text);
    if (fields[0] == "colour") {
      colour(fields);
    } else if (fields[0] == "type") {
      type(fields);
    } else if (fields[0] == "deny") {
      if (fields.size() != 3) {
        throw Error("the line has " + std::to_string(fields.size()) +
                    " fields, not the 3 of deny;COLOUR;TYPE");
      }
      // Only stored, since the colour or type it names may stand further down in the file.
      denyLines_.push_back({number, fields[1], fields[2]});
    } else {
      throw Error("'" + fields[0] + "' is neither colour, type nor deny");
    }
  }

  // The catalogue read; `where` opens the message of an Error, which names the line of a deny
  // line that names no colour or type of the file.
  Catalogue finish(const std::string& where) {
    // These checks come before the deny lines, because EntryIndex needs a non-empty list for its
    // range 0..count - 1.
    if (colours_.empty()) throw Error(where + ": it lists no colour.");
    if (types_.empty()) throw Error(where + ": it lists no type.");
    std::vector<DeniedPair> denied;
    for (const DenyLine& deny : denyLines_) {
      try {
        denied.push_back(
            {EntryIndex(deny.colour, colours_, "colour"), EntryIndex(deny.type, types_, "type")});
      } catch (const Error& error) {
        throw Error(where + ", line " + std::to_string(deny.number) + ": " + error.what() + ".");
      }
    }
    try {
      return MakeCatalogue(std::move(types_), std::move(colours_), std::move(denied));
    } catch (const Error& error) {
      // No full stop is added here, unlike above: the messages of MakeCatalogue already end in
      // one.
      throw Error(where + ": " + error.what());
    }
  }

 private:
  void colour(const std::vector<std::string>& fields) {
    CheckFieldCount(fields, "colour;NAME;#RRGGBB;BRICKLINK-COLOUR-ID;LDRAW-COLOUR-CODE");
    // Tested before adding, so the line that would be colour 256 is the one reported.
    if (colours_.size() == kMaxColours) {
      throw Error("more than " + std::to_string(kMaxColours) + " colours");
    }
    PaletteColour colour;
    colour.Name = fields[1];
    colour.Value = ColourValue(fields[2]);
    colour.BrickLinkCode = Number(fields[3], "BrickLink colour id", INT32_MAX);
    colour.LDrawCode = Number(fields[4], "LDraw colour code", INT32_MAX);
    // MakeCatalogue repeats this check, but by then the line number is gone; here ParseCatalogue
    // can still add it.
    if (const std::string problem = ColourProblem(colour); !problem.empty()) throw Error(problem);
    colours_.push_back(std::move(colour));
  }

  // Takes a copy because it drops the sixth field, after which one count check serves both forms.
  // Any other sixth field stays and is refused as 6 fields.
  void type(std::vector<std::string> fields) {
    // A sixth field "round" marks a round part.
    const bool round = fields.size() == 6 && fields[5] == "round";
    if (round) fields.pop_back();
    CheckFieldCount(fields, "type;NAME;ROWS;COLUMNS;PART-NUMBER[;round]");
    if (types_.size() == kMaxTypes) {
      throw Error("more than " + std::to_string(kMaxTypes) + " types");
    }
    BrickType type;
    type.Name = fields[1];
    type.Rows = Number(fields[2], "number of rows", kMaxTypeSide);
    type.Columns = Number(fields[3], "number of columns", kMaxTypeSide);
    type.PartNumber = fields[4];
    type.Round = round;
    // Points into types_, so it must not be used after the push_back below, which may move the
    // elements.
    const BrickType* previous = types_.empty() ? nullptr : &types_.back();
    if (const std::string problem = TypeProblem(type, previous); !problem.empty()) {
      throw Error(problem);
    }
    types_.push_back(std::move(type));
  }

  // Keeps the line number because the fields are resolved only after the last line has been read.
  struct DenyLine {
    std::size_t number;
    std::string colour;
    std::string type;
  };

  std::vector<PaletteColour> colours_;
  std::vector<BrickType> types_;
  std::vector<DenyLine> denyLines_;
};

std::string Hex2(int value) {
  // Two digits and the closing zero; the mask keeps the value from needing more.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

}  // namespace

Catalogue ParseCatalogue(std::string_view text, const std::string& fileName) {
  const std::string where = "The catalogue file \"" + fileName + "\"";
  if (text.size() > kMaxCatalogueFileBytes) {
    throw Error(where + " is larger than " + std::to_string(kMaxCatalogueFileBytes) +
                " bytes; it is no catalogue.");
  }
  CatalogueReader reader;
  ForEachTextFileLine(text, [&](std::string_view line, std::size_t number) {
    if (line.empty() || line.front() == '#') return;
    // Covers only the reading of single lines. Errors from finish pass outside it, as they already
    // carry `where` and, for deny lines, the number.
    try {
      reader.line(line, number);
    } catch (const Error& error) {
      throw Error(where + ", line " + std::to_string(number) + ": " + error.what() + ".");
    }
  });
  return reader.finish(where);
}

// Writes the entries in list order, so indices in the deny lines still fit when the text is read
// back. Enabled is not written and comes back as 0. An Orange of 0x0066FF is written as #FF6600.
std::string CatalogueText(const Catalogue& catalogue) {
  std::string text;
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    const PaletteColour& colour = catalogue.Palette[c];
    text += "colour;" + colour.Name + ";#" + Hex2(RedOf(colour.Value)) +
            Hex2(GreenOf(colour.Value)) + Hex2(BlueOf(colour.Value)) + ";" +
            std::to_string(colour.BrickLinkCode) + ";" + std::to_string(colour.LDrawCode) + "\n";
  }
  for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
    const BrickType& type = catalogue.BrickTypes[t];
    text += "type;" + type.Name + ";" + std::to_string(type.Rows) + ";" +
            std::to_string(type.Columns) + ";" + type.PartNumber + (type.Round ? ";round" : "") +
            "\n";
  }
  for (const DeniedPair& pair : catalogue.Denied) {
    text += "deny;" + EntryField(pair.Colour, catalogue.Palette) + ";" +
            EntryField(pair.Type, catalogue.BrickTypes) + "\n";
  }
  return text;
}

Catalogue ReadCatalogueFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes =
      ReadFileBytesOfKind(path, "catalogue", kMaxCatalogueFileBytes);
  // The view borrows from `bytes`, which lives until the parse has returned; the entries hold
  // strings of their own.
  return ParseCatalogue(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        path);
}

// A built-in name wins over a file of the same name; such a file can still be reached as "./art".
Catalogue ChooseCatalogue(const std::string& nameOrPath) {
  for (const std::string& name : BuiltInCatalogueNames()) {
    if (name == nameOrPath) return BuiltInCatalogue(name);
  }
  return ReadCatalogueFile(nameOrPath);
}

}  // namespace tilemond
