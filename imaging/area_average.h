#pragma once

#include <cstdint>
#include <vector>

#include "core/base/picture.h"
#include "imaging/photo_geometry.h"

namespace tilemond {

// The 8-bit sRGB value of a linear-light intensity (0..1), rounded to the nearest.
int EncodeSrgb(double linear);
// The linear-light intensity of an 8-bit sRGB value.
double DecodeSrgb(int value);

// Area averaging of a picture streamed row by row onto a grid of cells: cell (i, j) of a grid
// of `cells` laid evenly over `area` is the mean of the picture over the part of the area it
// covers, each pixel weighted by the share of it that lies in the cell, in linear light (sRGB
// decoded, averaged, encoded back). So a fine black-and-white pattern becomes the grey the eye
// sees (188), not the darker mean of its sRGB values (128). The area must lie inside the picture.
class AreaAverage {
 public:
  AreaAverage(PhotoSize picture, Area area, StudCount cells);

  // Takes the next row of the picture, from the top: `picture.width` pixels of red, green and
  // blue bytes.
  void addRow(const std::uint8_t* rgb);

  // The grid, one pixel per cell, once every row that reaches into the area has been added.
  Picture result() const;

 private:
  // The pixels one cell spans along an axis, with the share of each that lies in the cell.
  struct Span {
    int first = 0;
    std::vector<double> weights;
  };
  static std::vector<Span> Spans(double start, double length, int count, int pixels);

  PhotoSize picture_;
  StudCount cells_;
  std::vector<Span> columns_;
  std::vector<Span> rows_;
  std::vector<double> sums_;    // per cell and channel: weighted linear intensity
  std::vector<double> across_;  // one row summed per column and channel
  int y_ = 0;
  int nextCellRow_ = 0;  // the first grid row that the coming rows can still reach
};

}  // namespace tilemond
