#include "text_lines.h"

#include <cstring>

namespace tilemond {

void TextLines::push_back(std::string_view item) {
  const std::size_t start = text_.size();
  text_.resize(start + item.size() + 2);
  std::memcpy(text_.data() + start, item.data(), item.size());
  finishItem(start + item.size());
}

void TextLines::finishItem(std::size_t end) {
  text_.resize(end + 2);
  text_[end] = '\r';
  text_[end + 1] = '\n';
  ends_.push_back(end + 2);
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
