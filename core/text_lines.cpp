/*
 * Appending grows one CR LF buffer and its list of ends, so a file is written in one call, while
 * copying out and comparing go item by item.
 */
#include "text_lines.h"

namespace tilemond {

void TextLines::push_back(std::string_view item) {
  text_.append(item).append("\r\n");
  // The end counts the CR LF, which item() takes off: after "ab" and "c" the ends are 4 and 7.
  ends_.push_back(text_.size());
}

TextLines::operator std::vector<std::string>() const {
  std::vector<std::string> items;
  items.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) items.emplace_back(item(i));
  return items;
}

bool operator==(const TextLines& lines, const std::vector<std::string>& items) {
  // Must come first: item(i) does not check its index.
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
