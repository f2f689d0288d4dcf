#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tilemond {

// A list indexed by a catalogue index (a colour or a type) that needs no size up front: a read
// past its end gives the fill value, a write past its end lengthens it with the fill value. So a
// default-made list serves a catalogue of any size, and fill() sets every index there is or
// will be.
template <typename T>
class IndexLine {
 public:
  explicit IndexLine(T fillValue = T()) : fill_(std::move(fillValue)) {}

  typename std::vector<T>::const_reference operator[](std::size_t i) const {
    return i < items_.size() ? items_[i] : fill_;
  }
  typename std::vector<T>::reference operator[](std::size_t i) {
    if (i >= items_.size()) items_.resize(i + 1, fill_);
    return items_[i];
  }
  void fill(const T& value) {
    std::fill(items_.begin(), items_.end(), value);
    fill_ = value;
  }

 private:
  std::vector<T> items_;
  T fill_;
};

// A table indexed [i][j] by two catalogue indices, made of IndexLines with one fill value.
template <typename T>
class IndexTable {
 public:
  explicit IndexTable(T fillValue = T()) : blank_(std::move(fillValue)) {}

  const IndexLine<T>& operator[](std::size_t i) const {
    return i < lines_.size() ? lines_[i] : blank_;
  }
  IndexLine<T>& operator[](std::size_t i) {
    if (i >= lines_.size()) lines_.resize(i + 1, blank_);
    return lines_[i];
  }

 private:
  std::vector<IndexLine<T>> lines_;
  IndexLine<T> blank_;
};

}  // namespace tilemond
