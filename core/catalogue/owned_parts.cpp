/*
 * Reads an inventory CSV into lots, matches the lots to a catalogue and works out the studs they
 * cover. Text enters through ParseInventoryCsv, which splits each line with CsvFields and checks
 * it with CsvLot and LotProblem. MatchOwnedParts then sorts the lots into quantities, which
 * OwnedStuds weighs by area, and leftovers, which UnmatchedWarning puts into words. Reading is all
 * or nothing, since the first bad line throws, whereas a lot the catalogue lacks is only set
 * aside.
 */
#include "core/catalogue/owned_parts.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "core/base/error.h"
#include "core/base/text_file_lines.h"

namespace tilemond {

namespace {

// How many unmatched lots the warning names.
constexpr std::size_t kNamedUnmatched = 3;

// The fields of one CSV line, separated by ','; a field in '"' may hold ',' and '""' for '"'.
// Throws Error for a quote left open or text after a closing quote.
std::vector<std::string> CsvFields(std::string_view line) {
  // Starting with one field makes the count one more than the separators: "a,b," gives three
  // fields, the last one empty.
  std::vector<std::string> fields(1);
  std::size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ',') {
      fields.emplace_back();
      ++i;
    } else if (ch == '"' && fields.back().empty()) {
      // A quote opens a quoted field only while the field is still empty; later on, as in ab"c, it
      // is kept as an ordinary character.
      ++i;
      while (true) {
        if (i >= line.size()) throw Error("a quoted field is not closed");
        if (line[i] == '"') {
          // The bounds test comes first, so a quote that ends the line closes the field instead of
          // reading past it.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        fields.back() += line[i++];
      }
      if (i < line.size() && line[i] != ',') throw Error("text follows a closing quote");
    } else {
      fields.back() += ch;
      ++i;
    }
  }
  // Trimming comes after the quotes are gone, so blanks inside quotes are cut too, and a field of
  // blanks alone becomes empty.
  for (std::string& field : fields) {
    const std::size_t first = field.find_first_not_of(" \t");
    const std::size_t last = field.find_last_not_of(" \t");
    field = first == std::string::npos ? std::string() : field.substr(first, last - first + 1);
  }
  return fields;
}

// A field of decimal digits only, in 0..high, or -1 for anything else.
std::int64_t WholeNumber(const std::string& field, std::int64_t high) {
  // from_chars would accept a leading minus, so anything but digits is turned away first; that
  // leaves -1 free to mean failure.
  if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) return -1;
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // Digits too long for 64 bits make from_chars report an error, so they give -1 just like a
  // number merely above high.
  if (error != std::errc() || stop != field.data() + field.size() || value > high) return -1;
  return value;
}

InventoryLot CsvLot(const std::vector<std::string>& fields) {
  if (fields.size() != 3) {
    throw Error("the line has " + std::to_string(fields.size()) +
                " fields, not the 3 of part,colour,quantity");
  }
  InventoryLot lot;
  lot.PartNumber = fields[0];
  // The INT32_MAX limit is what makes the narrowing cast below lossless.
  const std::int64_t colour = WholeNumber(fields[1], INT32_MAX);
  if (colour < 0) throw Error("the BrickLink colour id '" + fields[1] + "' is no whole number");
  lot.BrickLinkColour = static_cast<std::int32_t>(colour);
  // A quantity of 0 passes here and is refused by LotProblem below; -1 means the field is no
  // number or is too large.
  lot.Quantity = WholeNumber(fields[2], kMaxLotQuantity);
  if (lot.Quantity < 0) {
    throw Error("the quantity '" + fields[2] + "' is no whole number in 1.." +
                std::to_string(kMaxLotQuantity));
  }
  if (const std::string problem = LotProblem(lot); !problem.empty()) throw Error(problem);
  return lot;
}

}  // namespace

std::string InventoryWhere(const std::string& fileName, std::int64_t line) {
  return "The inventory file \"" + fileName + "\", line " + std::to_string(line);
}

// The tests run in order and the first one that fails gives the text. It has no full stop, because
// ParseInventoryCsv puts the file and line before it and the stop after it.
std::string LotProblem(const InventoryLot& lot) {
  if (lot.ItemType.empty() || lot.ItemType.size() > 4 ||
      lot.ItemType.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
    return "the item type '" + lot.ItemType + "' is not one to four capital letters";
  }
  if (lot.PartNumber.empty()) return "the part number is empty";
  if (lot.PartNumber.size() > 64 ||
      lot.PartNumber.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789._-") != std::string::npos) {
    return "the part number '" + lot.PartNumber +
           "' holds more than 64 characters or one other than letters, digits, '.', '_' and '-'";
  }
  if (lot.BrickLinkColour < 0) return "the BrickLink colour id is negative";
  if (lot.Quantity < 1 || lot.Quantity > kMaxLotQuantity) {
    return "the quantity " + std::to_string(lot.Quantity) + " lies outside 1.." +
           std::to_string(kMaxLotQuantity);
  }
  return "";
}

std::vector<InventoryLot> ParseInventoryCsv(std::string_view text, const std::string& fileName) {
  if (text.size() > kMaxInventoryFileBytes) {
    throw Error("The inventory file \"" + fileName + "\" is larger than " +
                std::to_string(kMaxInventoryFileBytes) + " bytes; it is no inventory.");
  }
  std::vector<InventoryLot> lots;
  // Stays true until the first line that is not blank, so blank lines may come before the header.
  bool header = true;
  ForEachTextFileLine(text, [&](std::string_view line, std::size_t lineNumber) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    // The size limit above keeps the number of lines far below the 32-bit range, so the cast loses
    // nothing.
    const auto number = static_cast<std::int32_t>(lineNumber);
    try {
      if (line.find('\0') != std::string_view::npos) throw Error("the line holds a zero byte");
      const std::vector<std::string> fields = CsvFields(line);
      if (header) {
        // The header's wording is not compared with anything; any line that splits into fields and
        // does not read as a lot will do.
        header = false;
        // A first line that reads as a lot is a lot whose header is missing, not a header.
        if (fields.size() == 3 && WholeNumber(fields[1], INT32_MAX) >= 0 &&
            WholeNumber(fields[2], INT64_MAX) >= 0) {
          // The quantity was tested against INT64_MAX, not kMaxLotQuantity, so 3005,5,2000000000
          // is still recognised as a lot here although CsvLot would refuse it.
          throw Error("it holds a lot, not the header line part,colour,quantity");
        }
        return;
      }
      InventoryLot lot = CsvLot(fields);
      lot.Line = number;
      lots.push_back(std::move(lot));
    } catch (const Error& error) {
      // The helpers' messages know neither file nor line, so both are added here; the lots read so
      // far are dropped with the throw.
      throw Error(InventoryWhere(fileName, number) + ": " + error.what() + ".");
    }
  });
  // A file with a header and no lots is accepted and gives an empty list.
  if (header) throw Error("The inventory file \"" + fileName + "\" is empty.");
  return lots;
}

OwnedParts MatchOwnedParts(const Catalogue& catalogue, const std::vector<InventoryLot>& lots) {
  std::map<std::string, int> types;
  // Both maps are filled from the last index down, so an earlier duplicate overwrites a later one
  // and the lowest index remains.
  for (int t = catalogue.BrickTypeCount - 1; t >= 0; --t) {
    types[catalogue.BrickTypes[t].PartNumber] = t;
  }
  std::map<std::int32_t, int> colours;
  for (int c = catalogue.ColourCount - 1; c >= 0; --c) {
    colours[catalogue.Palette[c].BrickLinkCode] = c;
  }
  OwnedParts owned;
  for (const InventoryLot& lot : lots) {
    const auto type = types.find(lot.PartNumber);
    const auto colour = colours.find(lot.BrickLinkColour);
    // A lot of another item type is left over even if its number equals that of a catalogue part.
    if (lot.ItemType != "P" || type == types.end() || colour == colours.end()) {
      owned.Unmatched.push_back(lot);
      continue;
    }
    std::int64_t& quantity = owned.Quantities[colour->second][type->second];
    // Capping after each lot keeps the sum small: for lots that passed LotProblem it reaches at
    // most 2,000,000,000 before the cap.
    quantity = std::min(quantity + lot.Quantity, kMaxLotQuantity);
  }
  return owned;
}

IndexLine<std::int64_t> OwnedStuds(const Catalogue& catalogue, const OwnedParts& owned,
                                   const IndexTable<bool>& cells, const IndexLine<bool>& rows) {
  IndexLine<std::int64_t> studs(0);
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    std::int64_t sum = 0;
    for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
      if (!cells[c][t] || !rows[t] || IsDenied(catalogue, c, t)) continue;
      const BrickType& type = catalogue.BrickTypes[t];
      // Ten owned parts of 2 by 4 studs add 10 * 2 * 4 = 80.
      sum += owned.Quantities[c][t] * type.Rows * type.Columns;
    }
    studs[c] = sum;
  }
  return studs;
}

std::string UnmatchedWarning(const OwnedParts& owned) {
  const std::size_t count = owned.Unmatched.size();
  if (count == 0) return "";
  std::string text = count == 1 ? std::string(
                                      "1 lot matches no type and colour of the catalogue "
                                      "and is left out: ")
                                : std::to_string(count) +
                                      " lots match no type and colour of the catalogue and are "
                                      "left out: ";
  for (std::size_t i = 0; i < count && i < kNamedUnmatched; ++i) {
    const InventoryLot& lot = owned.Unmatched[i];
    if (i != 0) text += ", ";
    text += (lot.ItemType == "P" ? "part " : "item " + lot.ItemType + " ") + lot.PartNumber +
            " in colour " + std::to_string(lot.BrickLinkColour);
  }
  // With five unmatched lots, three are named and the text goes on with " and 2 more".
  if (count > kNamedUnmatched) text += " and " + std::to_string(count - kNamedUnmatched) + " more";
  return text + ".";
}

}  // namespace tilemond
