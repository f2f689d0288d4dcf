#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/files.h"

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

  TextLines() = default;
  TextLines(const TextLines& other) { *this = other; }
  TextLines& operator=(const TextLines& other);
  TextLines(TextLines&& other) noexcept { *this = std::move(other); }
  TextLines& operator=(TextLines&& other) noexcept {
    text_ = std::move(other.text_);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    ends_ = std::move(other.ends_);
    other.ends_.clear();
    return *this;
  }

  std::size_t size() const { return ends_.size(); }
  // The characters that can still be added without the text moving.
  std::size_t room() const { return capacity_ - length_; }
  bool empty() const { return ends_.empty(); }
  void clear() {
    length_ = 0;
    ends_.clear();
  }
  // Room for `items` items of `bytes` characters in all, CR LF included. The room is memory
  // that is touched only as far as items fill it.
  void reserve(std::size_t items, std::size_t bytes) {
    ends_.reserve(items);
    reserveText(bytes);
  }

  void push_back(std::string_view item);
  // Appends the item that `write(at)` puts at `at`, where there is room for `most` characters,
  // returning its end. It is written in place, after the items before it.
  template <typename Write>
  void append(std::size_t most, Write&& write) {
    if (capacity_ - length_ < most + 2) reserveText(std::max(2 * capacity_, length_ + most + 2));
    char* end = write(text_.get() + length_);
    end[0] = '\r';
    end[1] = '\n';
    length_ = static_cast<std::size_t>(end + 2 - text_.get());
    ends_.push_back(length_);
  }

  std::string operator[](std::size_t i) const { return std::string(item(i)); }
  // Item i without its CR LF.
  std::string_view item(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return content().substr(start, ends_[i] - 2 - start);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // TextFileContent of the items.
  std::string_view content() const { return {text_.get(), length_}; }

  operator std::vector<std::string>() const;

  friend bool operator==(const TextLines& a, const TextLines& b) {
    return a.content() == b.content() && a.ends_ == b.ends_;
  }
  friend bool operator==(const TextLines& lines, const std::vector<std::string>& items);

 private:
  // Makes room for `bytes` characters in all, keeping the text.
  void reserveText(std::size_t bytes);

  // The text: length_ characters of capacity_, left unwritten past length_.
  std::unique_ptr<char[]> text_;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
  std::vector<std::size_t> ends_;  // where each item ends, its CR LF included
};

// Writes lines.content() to `writer`, and to `path` through an AtomicFileWriter: the same file
// as for a list of strings with those items.
void WriteTextItems(AtomicFileWriter& writer, const TextLines& lines);
void WriteTextFile(const std::string& path, const TextLines& lines);

}  // namespace tilemond
