/*
 * Copies and grows the one text buffer and writes it out in a single piece. Items enter through
 * append(), which gets room from reserveText() and records where each one ends; conversion and
 * comparison read them back through item().
 */
#include "core/base/text_lines.h"

#include <cstring>

namespace tilemond {

TextLines& TextLines::operator=(const TextLines& other) {
  // clear() sets the length to 0 before the copy, so self-assignment would lose the text.
  if (this != &other) {
    clear();
    reserve(other.size(), other.length_);
    if (other.length_ != 0) std::memcpy(text_.get(), other.text_.get(), other.length_);
    length_ = other.length_;
    ends_ = other.ends_;
  }
  return *this;
}

// Allocates exactly `bytes`; the doubling is in append(): at capacity 100 with 95 used, an item of
// 10 asks for 200.
void TextLines::reserveText(std::size_t bytes) {
  if (bytes <= capacity_) return;
  auto text = std::make_unique_for_overwrite<char[]>(bytes);
  if (length_ != 0) std::memcpy(text.get(), text_.get(), length_);
  text_ = std::move(text);
  capacity_ = bytes;
}

void TextLines::push_back(std::string_view item) {
  append(item.size(), [&](char* at) {
    if (!item.empty()) std::memcpy(at, item.data(), item.size());
    return at + item.size();
  });
}

TextLines::operator std::vector<std::string>() const {
  std::vector<std::string> items;
  items.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) items.emplace_back(item(i));
  return items;
}

bool operator==(const TextLines& lines, const std::vector<std::string>& items) {
  if (lines.size() != items.size()) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (lines.item(i) != items[i]) return false;
  }
  return true;
}

void WriteTextItems(AtomicFileWriter& writer, const TextLines& lines) {
  writer.write(lines.content().data(), lines.content().size());
}

void WriteTextFile(const std::string& path, const TextLines& lines) {
  AtomicFileWriter writer(path);
  WriteTextItems(writer, lines);
  writer.commit();
}

}  // namespace tilemond
