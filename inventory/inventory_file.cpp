/*
 * Turns the bytes of an inventory file, XML or CSV, into a list of lots, or throws at the first
 * fault. The first character that is not blank picks the format: '<' leads to the pugixml reader
 * here, anything else to ParseInventoryCsv. The XML reader gathers the child elements of an item,
 * then checks and converts their text, so one bad item ends the read and no partial list comes
 * back. Faults within the XML are reported by line, counted from pugixml's byte offsets in the
 * text kept beside the parsed document.
 */
#include "inventory/inventory_file.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>
#include <string_view>

#include "core/base/error.h"
#include "core/base/files.h"

namespace tilemond {

namespace {

// The elements of an item that make the lot.
struct ItemFields {
  // A node that stays empty means the item has no such element; <QTY/> without text still gives a
  // node.
  pugi::xml_node type, id, colour, quantity, minimum;
};

class XmlInventoryReader {
 public:
  XmlInventoryReader(std::string_view text, const std::string& fileName)
      : text_(text), fileName_(fileName) {}

  std::vector<InventoryLot> read() {
    pugi::xml_document document;
    // pugixml parses a copy and, with UTF-8 fixed, converts nothing, so its offsets index text_
    // directly.
    const pugi::xml_parse_result parsed =
        document.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
      refuse(parsed.offset, std::string("the XML does not parse: ") + parsed.description());
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "INVENTORY") {
      refuse(root.offset_debug(),
             "the root element is <" + std::string(root.name()) + ">, not <INVENTORY>");
    }
    std::vector<InventoryLot> lots;
    for (const pugi::xml_node item : root.children()) {
      // Text between the items is passed over; only elements are judged.
      if (item.type() != pugi::node_element) continue;
      if (std::string_view(item.name()) != "ITEM") {
        refuse(item.offset_debug(),
               "<" + std::string(item.name()) + "> stands where an <ITEM> belongs");
      }
      lots.push_back(lot(item));
    }
    return lots;
  }

 private:
  [[noreturn]] void refuse(std::ptrdiff_t offset, const std::string& fault) const {
    const std::size_t end =
        std::min<std::size_t>(std::max<std::ptrdiff_t>(offset, 0), text_.size());
    const std::int64_t line = 1 + std::count(text_.begin(), text_.begin() + end, '\n');
    throw Error(InventoryWhere(fileName_, line) + ": " + fault + ".");
  }

  ItemFields fields(const pugi::xml_node item) const {
    ItemFields fields;
    for (const pugi::xml_node child : item.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view name = child.name();
      pugi::xml_node* slot = name == "ITEMTYPE" ? &fields.type
                             : name == "ITEMID" ? &fields.id
                             : name == "COLOR"  ? &fields.colour
                             : name == "QTY"    ? &fields.quantity
                             : name == "MINQTY" ? &fields.minimum
                                                : nullptr;
      // Elements of other names are ignored, even when repeated.
      if (slot == nullptr) continue;
      if (*slot)
        refuse(child.offset_debug(), "the item holds a second <" + std::string(name) + ">");
      *slot = child;
    }
    return fields;
  }

  std::int64_t number(const pugi::xml_node node, std::int64_t high) const {
    const std::string text = node.child_value();
    std::int64_t value = -1;
    // from_chars alone would take "-5", so the text must be digits throughout; blanks around a
    // number are refused too. "007" gives 7.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!digits || error != std::errc() || stop != text.data() + text.size() || value > high) {
      refuse(node.offset_debug(), "<" + std::string(node.name()) + "> holds '" + text +
                                      "', no whole number in 0.." + std::to_string(high));
    }
    return value;
  }

  InventoryLot lot(const pugi::xml_node item) const {
    const ItemFields f = fields(item);
    for (const auto& [node, name] :
         {std::pair{f.type, "ITEMTYPE"}, std::pair{f.id, "ITEMID"}, std::pair{f.colour, "COLOR"}}) {
      if (!node) refuse(item.offset_debug(), std::string("the item has no <") + name + ">");
    }
    // <MINQTY> counts only where <QTY> is absent: an empty <QTY/> is still chosen, and then
    // refused by number().
    const pugi::xml_node quantity = f.quantity ? f.quantity : f.minimum;
    if (!quantity) refuse(item.offset_debug(), "the item has neither <QTY> nor <MINQTY>");
    InventoryLot lot;
    lot.ItemType = f.type.child_value();
    lot.PartNumber = f.id.child_value();
    // The upper bound INT32_MAX keeps the cast from changing the value: 2147483648 is refused.
    lot.BrickLinkColour = static_cast<std::int32_t>(number(f.colour, INT32_MAX));
    lot.Quantity = number(quantity, kMaxLotQuantity);
    const std::ptrdiff_t offset = item.offset_debug();
    lot.Line = static_cast<std::int32_t>(
        1 + std::count(text_.begin(), text_.begin() + std::max<std::ptrdiff_t>(offset, 0), '\n'));
    if (const std::string problem = LotProblem(lot); !problem.empty()) refuse(offset, problem);
    return lot;
  }

  std::string_view text_;
  // Like text_, this only refers to the caller's data, which must outlive the reader.
  const std::string& fileName_;
};

std::string_view TextOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::vector<InventoryLot> ParseInventoryXml(std::span<const std::uint8_t> bytes,
                                            const std::string& fileName) {
  if (bytes.size() > kMaxInventoryFileBytes) {
    throw Error("The inventory file \"" + fileName + "\" is larger than " +
                std::to_string(kMaxInventoryFileBytes) + " bytes; it is no inventory.");
  }
  return XmlInventoryReader(TextOf(bytes), fileName).read();
}

std::vector<InventoryLot> ParseInventory(std::span<const std::uint8_t> bytes,
                                         const std::string& fileName) {
  std::string_view text = TextOf(bytes);
  // The byte order mark is dropped from this local view alone; both parsers receive the full
  // bytes. An empty or blank file goes to the CSV parser.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && text[first] == '<')
    return ParseInventoryXml(bytes, fileName);
  return ParseInventoryCsv(TextOf(bytes), fileName);
}

std::vector<InventoryLot> ReadInventoryFile(const std::string& path) {
  return ParseInventory(ReadFileBytesOfKind(path, "inventory", kMaxInventoryFileBytes), path);
}

std::vector<InventoryLot> ReadOwnedLots(const std::string& path) {
  std::vector<InventoryLot> lots = ReadInventoryFile(path);
  // Lines in a file count from 1, so 0 stands for no line.
  for (InventoryLot& lot : lots) lot.Line = 0;
  return lots;
}

}  // namespace tilemond
