#pragma once

#include <cstddef>
#include <vector>

#include "core/base/colour.h"

namespace tilemond {

// A raster of 0x00BBGGRR colours, stored row by row from the top.
class Picture {
 public:
  Picture() = default;
  // Throws Error for a negative size.
  Picture(int width, int height, Colour fill = kWhite);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Returns kOutsideColour for a point outside the picture.
  Colour pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kOutsideColour;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
  }
  // A write outside the picture is ignored.
  void setPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  }

  Colour* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Colour* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::vector<Colour>& pixels() const { return pixels_; }

  void fill(Colour c);

  friend bool operator==(const Picture&, const Picture&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

}  // namespace tilemond
