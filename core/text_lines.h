#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"

namespace tilemond {

// The items of a text file held as the file's own content: each item followed by CR LF, as
// TextFileContent joins them, in one buffer. A list of 130,000 model lines is then one block of
// memory (not one per line) and is written as it is. It reads like a list of strings (items
// come out as std::string) and compares equal to one with the same items.
class TextLines {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string;

    const_iterator() = default;
    const_iterator(const TextLines* lines, std::size_t index) : lines_(lines), index_(index) {}
    std::string operator*() const { return std::string(lines_->item(index_)); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }

   private:
    const TextLines* lines_ = nullptr;
    std::size_t index_ = 0;
  };
  using value_type = std::string;
  using iterator = const_iterator;

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  void clear() {
    text_.clear();
    ends_.clear();
  }
  // Room for `items` items of `bytes` characters in all, CR LF included.
  void reserve(std::size_t items, std::size_t bytes) {
    ends_.reserve(items);
    text_.reserve(bytes);
  }

  void push_back(std::string_view item);
  // Appends the item that `write(at)` puts at `at`, where there is room for `most` characters,
  // returning its end.
  template <typename Write>
  void append(std::size_t most, Write&& write) {
    // A short item (a model line, unless its part number is very long) is made on the stack and
    // copied once; only a longer one is made in a buffer of its own.
    constexpr std::size_t kShort = 256;
    if (most <= kShort) {
      char item[kShort + 2];
      char* end = write(item);
      *end++ = '\r';
      *end++ = '\n';
      text_.append(item, static_cast<std::size_t>(end - item));
      ends_.push_back(text_.size());
    } else {
      std::string item(most, ' ');
      item.resize(static_cast<std::size_t>(write(item.data()) - item.data()));
      push_back(item);
    }
  }

  std::string operator[](std::size_t i) const { return std::string(item(i)); }
  // Item i without its CR LF.
  std::string_view item(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - 2 - start);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // TextFileContent of the items.
  std::string_view content() const { return text_; }

  operator std::vector<std::string>() const;

  friend bool operator==(const TextLines&, const TextLines&) = default;
  friend bool operator==(const TextLines& lines, const std::vector<std::string>& items);

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // where each item ends, its CR LF included
};

// Writes lines.content() to `writer`, and to `path` through an AtomicFileWriter: the same file
// as for a list of strings with those items.
void WriteTextItems(AtomicFileWriter& writer, const TextLines& lines);
void WriteTextFile(const std::string& path, const TextLines& lines);

}  // namespace tilemond
