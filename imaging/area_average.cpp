/*
 * Resamples an area of a picture to a grid of cells, averaging in linear light with each pixel
 * weighted by how much of it a cell covers. The constructor works out the pixel span and weights
 * of each grid column and row, addRow adds one picture row into sums_, and result divides by the
 * weights and encodes back to sRGB. Rows are known only by the count of calls, so they must come
 * from the top, none left out, before result is read.
 */
#include "imaging/area_average.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tilemond {

namespace {

const std::array<double, 256>& LinearTable() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const double c = v / 255.0;
      t[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

}  // namespace

double DecodeSrgb(int value) { return LinearTable()[std::clamp(value, 0, 255)]; }

int EncodeSrgb(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return std::clamp(static_cast<int>(std::lround(c * 255)), 0, 255);
}

// Splits `length` into `count` equal cells and lists each one's pixels with the share covered. Ten
// pixels in four cells: the first covers 0 to 2.5 with weights 1, 1, 0.5, the second 2.5 to 5 with
// 0.5, 1, 1, so both use pixel 2.
std::vector<AreaAverage::Span> AreaAverage::Spans(double start, double length, int count,
                                                  int pixels) {
  std::vector<Span> spans(count);
  for (int i = 0; i < count; ++i) {
    const double from = start + length * i / count;
    const double to = start + length * (i + 1) / count;
    // The clamps keep at least one valid pixel in every span; for a cell wholly outside the
    // picture its weight comes out as 0.
    const int first = std::clamp(static_cast<int>(std::floor(from)), 0, pixels - 1);
    const int last = std::clamp(static_cast<int>(std::ceil(to)) - 1, first, pixels - 1);
    spans[i].first = first;
    for (int p = first; p <= last; ++p) {
      spans[i].weights.push_back(std::max(0.0, std::min(to, p + 1.0) - std::max(from, double(p))));
    }
  }
  return spans;
}

AreaAverage::AreaAverage(PhotoSize picture, Area area, StudCount cells)
    : picture_(picture),
      cells_(cells),
      columns_(Spans(area.x, area.width, cells.width, picture.width)),
      rows_(Spans(area.y, area.height, cells.height, picture.height)),
      sums_(std::size_t(cells.width) * cells.height * 3, 0.0),
      across_(std::size_t(cells.width) * 3, 0.0) {}

void AreaAverage::addRow(const std::uint8_t* rgb) {
  const int y = y_++;
  // Passes grid rows that ended above this picture row; it never goes back, which relies on rows
  // arriving in order.
  while (nextCellRow_ < cells_.height &&
         rows_[nextCellRow_].first + int(rows_[nextCellRow_].weights.size()) <= y) {
    ++nextCellRow_;
  }
  if (nextCellRow_ == cells_.height || rows_[nextCellRow_].first > y) return;

  const std::array<double, 256>& linear = LinearTable();
  // The sums across are made once per picture row and then reused for each grid row it touches.
  for (int i = 0; i < cells_.width; ++i) {
    const Span& span = columns_[i];
    double sum[3] = {0, 0, 0};
    const std::uint8_t* pixel = rgb + std::size_t(span.first) * 3;
    for (const double weight : span.weights) {
      for (int c = 0; c < 3; ++c) sum[c] += weight * linear[pixel[c]];
      pixel += 3;
    }
    for (int c = 0; c < 3; ++c) across_[std::size_t(i) * 3 + c] = sum[c];
  }
  // Where cells are smaller than pixels, one row reaches several grid rows.
  for (int j = nextCellRow_; j < cells_.height && rows_[j].first <= y; ++j) {
    const std::size_t at = std::size_t(y - rows_[j].first);
    if (at >= rows_[j].weights.size()) continue;
    const double weight = rows_[j].weights[at];
    double* sums = sums_.data() + std::size_t(j) * cells_.width * 3;
    for (std::size_t k = 0; k < across_.size(); ++k) sums[k] += weight * across_[k];
  }
}

Picture AreaAverage::result() const {
  Picture grid(cells_.width, cells_.height);
  for (int j = 0; j < cells_.height; ++j) {
    double rowWeight = 0;
    for (const double w : rows_[j].weights) rowWeight += w;
    for (int i = 0; i < cells_.width; ++i) {
      double weight = 0;
      for (const double w : columns_[i].weights) weight += w;
      // Dividing by the weight really covered, not by the cell's area, keeps cells that hang over
      // the picture's edge from turning dark. A cell with no coverage becomes white.
      weight *= rowWeight;
      const double* sum = sums_.data() + (std::size_t(j) * cells_.width + i) * 3;
      auto channel = [&](int c) { return weight > 0 ? EncodeSrgb(sum[c] / weight) : 255; };
      grid.setPixel(i, j, MakeColour(channel(0), channel(1), channel(2)));
    }
  }
  return grid;
}

}  // namespace tilemond
