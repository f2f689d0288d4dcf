/*
 * Works out the colour of any pixel of a laid mosaic from the brick list, singly or a row at a
 * time. Both ways find the covering brick in a per-stud table that const readers bring up to date
 * on demand, and both must give the same colours. The lock guards only the building and copying of
 * that table, so reset and the adding of bricks must not run alongside a reader.
 */
#include "core/layout/drawing.h"

#include <algorithm>

namespace tilemond {

ResultDrawing::Cover& ResultDrawing::Cover::operator=(const Cover& other) {
  // Locking one mutex twice would be undefined, so self-assignment leaves here.
  if (this == &other) return *this;
  // A const reader may be filling the source's table on another thread, so cells and count are
  // copied under its lock; scoped_lock avoids deadlock when two threads assign in opposite
  // directions.
  std::scoped_lock both(lock, other.lock);
  cells = other.cells;
  bricks.store(other.bricks.load(std::memory_order_relaxed), std::memory_order_relaxed);
  return *this;
}

ResultDrawing::Cover& ResultDrawing::Cover::operator=(Cover&& other) noexcept {
  cells = std::move(other.cells);
  // The source's cells have moved away, so its count returns to kNotMade and its next reader
  // builds a new table.
  bricks.store(other.bricks.exchange(kNotMade, std::memory_order_relaxed),
               std::memory_order_relaxed);
  return *this;
}

void ResultDrawing::reset(std::int32_t studSize, std::int32_t widthStuds,
                          std::int32_t heightStuds) {
  studSize_ = studSize;
  widthStuds_ = widthStuds;
  heightStuds_ = heightStuds;
  bricks_.clear();
  // Room for a brick on every stud, the most there can be, so the list never moves while a run
  // fills it; its memory is touched only as far as it is filled.
  bricks_.reserve(static_cast<std::size_t>(widthStuds) * static_cast<std::size_t>(heightStuds));
  cover_.bricks.store(Cover::kNotMade, std::memory_order_relaxed);
}

const std::int32_t* ResultDrawing::coverTable() const {
  // Pairs with the release store below: a reader that sees the full count also sees the cells
  // written before it.
  if (cover_.bricks.load(std::memory_order_acquire) == bricks_.size()) return cover_.cells.data();
  std::lock_guard<std::mutex> hold(cover_.lock);
  std::size_t done = cover_.bricks.load(std::memory_order_relaxed);
  if (done == Cover::kNotMade) {
    cover_.cells.assign(
        static_cast<std::size_t>(widthStuds_) * static_cast<std::size_t>(heightStuds_), -1);
    done = 0;
  }
  // Resumes where the table stopped: with 5 of 8 bricks entered, only indices 5, 6 and 7 are
  // written.
  for (; done < bricks_.size(); ++done) {
    const LaidBrick& brick = bricks_[done];
    const std::int32_t right = std::min(brick.x0 + brick.ex, widthStuds_);
    const std::int32_t bottom = std::min(brick.y0 + brick.ey, heightStuds_);
    // The studs of a column lie together: at height 10, a brick at (2, 3) two studs high fills
    // entries 23 and 24 for x = 2.
    for (std::int32_t x = brick.x0; x < right && brick.y0 < bottom; ++x) {
      std::fill_n(cover_.cells.begin() + static_cast<std::ptrdiff_t>(x) * heightStuds_ + brick.y0,
                  bottom - brick.y0, static_cast<std::int32_t>(done));
    }
  }
  cover_.bricks.store(done, std::memory_order_release);
  return cover_.cells.data();
}

std::int32_t ResultDrawing::brickAt(std::int32_t x, std::int32_t y) const {
  // Without the y test, y = heightStuds_ would read the top of the next column.
  if (x < 0 || y < 0 || x >= widthStuds_ || y >= heightStuds_) return -1;
  return coverTable()[static_cast<std::size_t>(x) * heightStuds_ + y];
}

Colour ResultDrawing::cleanPixel(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return kOutsideColour;
  const std::int64_t sx = x / studSize_;
  const std::int64_t sy = y / studSize_;
  const std::int32_t index = coverTable()[static_cast<std::size_t>(sx * heightStuds_ + sy)];
  if (index < 0) return kUsedMarker;
  const LaidBrick& b = bricks_[static_cast<std::size_t>(index)];
  const std::int64_t left = std::int64_t{b.x0} * studSize_;
  const std::int64_t top = std::int64_t{b.y0} * studSize_;
  // The last pixel is inclusive: at 10 pixels per stud, x0 = 2 and ex = 3 give left 20 and right
  // 49.
  const std::int64_t right = std::int64_t{b.x0 + b.ex} * studSize_ - 1;
  const std::int64_t bottom = std::int64_t{b.y0 + b.ey} * studSize_ - 1;
  if (x == left || x == right || y == top || y == bottom) return kSilver;
  return b.colour;
}

bool ResultDrawing::onGridLine(std::int64_t x, std::int64_t y) const {
  if (!grid_.on) return false;
  // The line of a boundary a covers its start and stops one pixel short of its end, so it spans
  // the whole drawing; a line at the far edge lies outside and leaves no mark.
  if (grid_.stepX > 0 && y % 2 == 0 && x % studSize_ == 0 && (x / studSize_) % grid_.stepX == 0)
    return true;
  if (grid_.stepY > 0 && x % 2 == 0 && y % studSize_ == 0 && (y / studSize_) % grid_.stepY == 0)
    return true;
  return false;
}

Colour ResultDrawing::pixel(std::int64_t x, std::int64_t y) const {
  const Colour clean = cleanPixel(x, y);
  // The dots also cover silver edges and bare studs, but nothing outside the drawing.
  if (clean != kOutsideColour && onGridLine(x, y)) return kBlack;
  return clean;
}

void ResultDrawing::renderRow(std::int64_t y, std::int64_t x, std::int64_t count, Colour* out,
                              bool withGrid) const {
  const auto stud = [&](std::int64_t i, std::int64_t studEnd, std::int64_t /*sx*/,
                        std::int32_t index) {
    if (index < 0) {
      std::fill(out + i, out + studEnd, kUsedMarker);
      return;
    }
    const LaidBrick& b = bricks_[static_cast<std::size_t>(index)];
    const std::int64_t left = std::int64_t{b.x0} * studSize_;
    const std::int64_t right = std::int64_t{b.x0 + b.ex} * studSize_ - 1;
    const bool edgeRow =
        y == std::int64_t{b.y0} * studSize_ || y == std::int64_t{b.y0 + b.ey} * studSize_ - 1;
    std::fill(out + i, out + studEnd, edgeRow ? kSilver : b.colour);
    // The edges are the whole brick's, while this call fills one stud, perhaps cut off by the
    // row's start. With that brick and x = 25, left 20 is skipped and right 49 lands in out[24].
    if (left >= x + i && left < x + studEnd) out[left - x] = kSilver;
    if (right >= x + i && right < x + studEnd) out[right - x] = kSilver;
  };
  forEachStudInRow(studSize_, y, x, count, out, stud);
  if (withGrid) dotGridRow(y, x, count, out);
}

void ResultDrawing::dotGridRow(std::int64_t y, std::int64_t x, std::int64_t count,
                               Colour* out) const {
  if (!grid_.on || y < 0 || y >= pixelHeight()) return;
  const std::int64_t begin = std::max<std::int64_t>(x, 0);
  const std::int64_t end = std::min(x + count, pixelWidth());
  if (begin >= end) return;
  // The rules of onGridLine, visiting only the dotted pixels.
  if (grid_.stepY > 0 && y % studSize_ == 0 && (y / studSize_) % grid_.stepY == 0) {
    for (std::int64_t px = begin + (begin & 1); px < end; px += 2) out[px - x] = kBlack;
  }
  if (grid_.stepX > 0 && y % 2 == 0) {
    const std::int64_t apart = std::int64_t{grid_.stepX} * studSize_;
    for (std::int64_t px = (begin + apart - 1) / apart * apart; px < end; px += apart) {
      out[px - x] = kBlack;
    }
  }
}

}  // namespace tilemond
