#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/catalogue/owned_parts.h"

namespace tilemond {

// Reads a BrickLink XML inventory: an INVENTORY root of ITEM elements, each with ITEMTYPE,
// ITEMID, COLOR and QTY or MINQTY (QTY wins where both are given, as in a store's inventory);
// other elements are ignored. An item of a type other than P (a set, a minifigure) is a lot like
// any other and matches no part. Throws Error naming `fileName`, the line and the fault: XML
// that does not parse, another root, an item lacking or repeating one of these elements, a value
// that is no whole number in range.
std::vector<InventoryLot> ParseInventoryXml(std::span<const std::uint8_t> bytes,
                                            const std::string& fileName);

// The lots of an inventory in either format: XML when its first character other than white
// space (after a byte order mark) is '<', else CSV (ParseInventoryCsv). Throws Error.
std::vector<InventoryLot> ParseInventory(std::span<const std::uint8_t> bytes,
                                         const std::string& fileName);

// Reads the inventory file at `path` and parses it. Throws Error, naming the file, for one
// that is no regular file or is larger than kMaxInventoryFileBytes, before reading it.
std::vector<InventoryLot> ReadInventoryFile(const std::string& path);

// The lots of ReadInventoryFile(path) as a project keeps its owned parts: without the lines
// they began on, which a project file does not store. Throws Error.
std::vector<InventoryLot> ReadOwnedLots(const std::string& path);

}  // namespace tilemond
