#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace tilemond {

// A table of cells that start as zero and cost nothing until they are written: the zeroes are
// the system's fresh pages (calloc), not written one by one, so a large table of which a small
// picture uses a corner touches only that corner. Copies copy every cell.
template <typename T>
class ZeroedCells {
 public:
  ZeroedCells() = default;
  ZeroedCells(const ZeroedCells& other) { copyFrom(other); }
  ZeroedCells& operator=(const ZeroedCells& other) {
    if (this != &other) copyFrom(other);
    return *this;
  }
  ZeroedCells(ZeroedCells&&) noexcept = default;
  ZeroedCells& operator=(ZeroedCells&&) noexcept = default;
  ~ZeroedCells() = default;

  // Makes `size` cells of zero in place of the present ones.
  void make(std::size_t size) {
    cells_.reset(size == 0 ? nullptr : static_cast<T*>(std::calloc(size, sizeof(T))));
    if (size != 0 && !cells_) throw std::bad_alloc();
    size_ = size;
  }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  T* data() { return cells_.get(); }
  const T* data() const { return cells_.get(); }
  T* begin() { return data(); }
  T& operator[](std::size_t i) { return cells_[i]; }
  const T& operator[](std::size_t i) const { return cells_[i]; }

  friend bool operator==(const ZeroedCells& a, const ZeroedCells& b) {
    return a.size_ == b.size_ && std::equal(a.data(), a.data() + a.size_, b.data());
  }

 private:
  struct Free {
    void operator()(T* cells) const { std::free(cells); }
  };
  void copyFrom(const ZeroedCells& other) {
    make(other.size_);
    if (size_ != 0) std::memcpy(data(), other.data(), size_ * sizeof(T));
  }

  std::unique_ptr<T[], Free> cells_;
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
