#pragma once

#include <cstddef>
#include <string_view>

namespace tilemond {

// Calls each(line, number) for every line of a text file's content, numbered from 1: a leading
// UTF-8 byte order mark is dropped, lines end at LF, and a CR before the LF is no part of the line.
// A last line without LF is a line; an empty content has none.
template <typename Each>
void ForEachTextFileLine(std::string_view text, Each&& each) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line, number);
  }
}

}  // namespace tilemond
