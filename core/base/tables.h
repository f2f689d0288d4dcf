#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/large_pages.h"

namespace tilemond {

// A table of cells that start as zero and cost nothing until they are written: the zeroes are
// the system's fresh pages, not written one by one, so a large table of which a small picture
// uses a corner touches only that corner. Copies copy every cell.
template <typename T>
class ZeroedCells {
 public:
  ZeroedCells() = default;
  ZeroedCells(const ZeroedCells& other) { copyFrom(other); }
  ZeroedCells& operator=(const ZeroedCells& other) {
    if (this != &other) copyFrom(other);
    return *this;
  }
  ZeroedCells(ZeroedCells&& other) noexcept
      : cells_(std::exchange(other.cells_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  ZeroedCells& operator=(ZeroedCells&& other) noexcept {
    if (this != &other) {
      release();
      cells_ = std::exchange(other.cells_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~ZeroedCells() { release(); }

  // Makes `size` cells of zero in place of the present ones.
  void make(std::size_t size) {
    release();
    if (size == 0) return;
    cells_ = static_cast<T*>(MapZeroedBlock(size * sizeof(T)));
    size_ = size;
  }
  // The first `used` cells are about to be used: large pages serve them where that pays.
  void prepare(std::size_t used) {
    if (cells_) PreferLargePages(cells_, size_ * sizeof(T), used * sizeof(T));
  }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  T* data() { return cells_; }
  const T* data() const { return cells_; }
  T* begin() { return data(); }
  T& operator[](std::size_t i) { return cells_[i]; }
  const T& operator[](std::size_t i) const { return cells_[i]; }

  friend bool operator==(const ZeroedCells& a, const ZeroedCells& b) {
    return a.size_ == b.size_ && std::equal(a.data(), a.data() + a.size_, b.data());
  }

 private:
  void release() {
    UnmapZeroedBlock(cells_, size_ * sizeof(T));
    cells_ = nullptr;
    size_ = 0;
  }
  void copyFrom(const ZeroedCells& other) {
    make(other.size_);
    if (size_ != 0) std::memcpy(data(), other.data(), size_ * sizeof(T));
  }

  T* cells_ = nullptr;
  std::size_t size_ = 0;
};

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

  // Equal when every index there is or will be reads the same in both.
  friend bool operator==(const IndexLine& a, const IndexLine& b) {
    if (!(a.fill_ == b.fill_)) return false;
    const std::size_t size = std::max(a.items_.size(), b.items_.size());
    for (std::size_t i = 0; i < size; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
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

  // Equal when every cell there is or will be reads the same in both.
  friend bool operator==(const IndexTable& a, const IndexTable& b) {
    if (!(a.blank_ == b.blank_)) return false;
    const std::size_t size = std::max(a.lines_.size(), b.lines_.size());
    for (std::size_t i = 0; i < size; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  std::vector<IndexLine<T>> lines_;
  IndexLine<T> blank_;
};

}  // namespace tilemond
