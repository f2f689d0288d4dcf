/*
 * Stores a project file's values as they stream past: a frame gives the slot for each item, and
 * the slot takes a scalar or opens the next frame. For long lists, ListSlot first reads an item
 * into a scratch FileValue through ValueSlot, then a Take overload appends it in compact form.
 * When Take returns false, ListSlot moves that same item into the list's `odd`, so a refusing Take
 * must leave both the item and the kept entries as they were.
 */
#include "core/project/file_slots.h"

#include <cstdint>
#include <limits>

namespace tilemond {

namespace {

// `target` becomes the value other than an array or object in `value`.
void Assign(FileValue& target, FileValue& value) {
  // `items` and `first` are not touched: ObjectSlot::item and ListSlot::item empty a place before
  // its value arrives.
  target.kind = value.kind;
  target.flag = value.flag;
  target.whole = value.whole;
  target.positive = value.positive;
  target.text = std::move(value.text);
}

bool Whole32(const FileValue& value, std::int32_t& number) {
  std::int64_t wide = 0;
  // The range is checked in 64 bits before the cast, so 2147483648 is refused instead of wrapping
  // to a negative number.
  if (!value.within(std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), wide)) {
    return false;
  }
  number = static_cast<std::int32_t>(wide);
  return true;
}

// Whether `item` is an array of `count` whole numbers within 32 bits, each put into `numbers`.
bool Numbers(const FileValue& item, std::size_t count, std::int32_t* numbers) {
  // `items` also counts what `first` did not keep, so the slot must keep at least `count` items
  // for first[i] to exist.
  if (item.kind != FileKind::kArray || item.items != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!Whole32(item.first[i], numbers[i])) return false;
  }
  return true;
}

}  // namespace

void ValueSlot::scalar(FileValue& value) { Assign(*target_, value); }

Frame* ValueSlot::open(FileKind kind) {
  target_->kind = kind;
  return kind == FileKind::kArray ? this : nullptr;
}

Slot* ValueSlot::item(const std::string* /*key*/) {
  // Counted before the limit is tested: with `keep_` 2, [5, 6, 7] gives `items` 3 and `first`
  // holding 5 and 6.
  ++target_->items;
  if (target_->first.size() == keep_) return nullptr;
  // The one `item_` is pointed anew at each item, as emplace_back may move the earlier ones; a
  // returned slot serves only until the next call.
  item_.target = &target_->first.emplace_back();
  return &item_;
}

void ValueSlot::Item::scalar(FileValue& value) { Assign(*target, value); }

void ObjectSlot::clear() {
  shape_ = FileObject{};
  for (auto& [name, slot] : members_) slot->clear();
}

Slot* ObjectSlot::item(const std::string* key) {
  for (auto& [name, slot] : members_) {
    if (name == *key) {
      shape_.known.insert(name);
      // Clearing first lets a repeated key replace its earlier value instead of adding to it.
      slot->clear();
      return slot;
    }
  }
  // Keeping the smallest name makes the result independent of key order: "b" then "a" leaves "a".
  if (!shape_.firstUnknown || *key < *shape_.firstUnknown) shape_.firstUnknown = *key;
  return nullptr;
}

bool Take(FileValue& item, std::vector<std::uint8_t>& flags) {
  if (item.kind != FileKind::kFlag) return false;
  flags.push_back(item.flag ? 1 : 0);
  return true;
}

bool Take(FileValue& item, std::vector<std::int32_t>& presses) {
  std::int32_t press = 0;
  if (!Whole32(item, press)) return false;
  presses.push_back(press);
  return true;
}

bool Take(FileValue& item, std::vector<DeniedCell>& pairs) {
  DeniedCell pair{};
  if (!Numbers(item, pair.size(), pair.data())) return false;
  pairs.push_back(pair);
  return true;
}

bool Take(FileValue& item, std::vector<StudEdit>& edits) {
  std::int32_t numbers[3] = {};
  if (!Numbers(item, 3, numbers)) return false;
  edits.push_back({numbers[0], numbers[1], numbers[2]});
  return true;
}

bool Take(FileValue& item, std::vector<InventoryLot>& lots) {
  if (item.kind != FileKind::kArray || item.items != 4) return false;
  std::vector<FileValue>& field = item.first;
  InventoryLot lot;
  if (field[0].kind != FileKind::kString || field[1].kind != FileKind::kString ||
      !Whole32(field[2], lot.BrickLinkColour) ||
      !field[3].within(std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(), lot.Quantity)) {
    return false;
  }
  // Copied, not moved, because a refusal below must leave the texts in `item`.
  lot.ItemType = field[0].text;
  lot.PartNumber = field[1].text;
  // A lot that its checks refuse is left whole, so that what is kept of many lots stays as
  // small as lots of their kind are.
  if (!LotProblem(lot).empty()) return false;
  lots.push_back(std::move(lot));
  return true;
}

bool Take(FileValue& item, FileRows& rows) {
  // A row longer than its slot keeps has `items` above first.size() and is refused; an empty row
  // passes with length 0.
  if (item.kind != FileKind::kArray || item.items != item.first.size()) return false;
  const std::size_t start = rows.cells.size();
  for (const FileValue& cell : item.first) {
    std::int64_t index = 0;
    if (!cell.within(0, kMaxColours - 1, index)) {
      // Drops the cells already added, so `cells` stays the sum of `lengths`: after row [1, 2], a
      // row [3, 300] shrinks `cells` back to 2.
      rows.cells.resize(start);
      return false;
    }
    rows.cells.push_back(static_cast<std::uint8_t>(index));
  }
  rows.lengths.push_back(static_cast<std::uint32_t>(item.items));
  return true;
}

}  // namespace tilemond
