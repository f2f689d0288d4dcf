/*
 * Holds the bricks laid in a drawing and yields its pixels singly or by the row. addBrick writes
 * each brick's list index into cover_, a map of studs stored column by column, and the pixel
 * methods go from pixel to stud to brick through it. A row follows the same colour rules as single
 * pixels, with the grid dotted over it last. reset must come before addBrick, because it sets the
 * size that bricks are clipped to and the length of cover_.
 */
#include "drawing.h"

#include <algorithm>

namespace tilemond {

void ResultDrawing::reset(std::int32_t studSize, std::int32_t widthStuds,
                          std::int32_t heightStuds) {
  studSize_ = studSize;
  widthStuds_ = widthStuds;
  heightStuds_ = heightStuds;
  bricks_.clear();
  // Room for a brick on every stud, the most there can be, so the list never moves while a run
  // fills it; its memory is touched only as far as it is filled.
  bricks_.reserve(static_cast<std::size_t>(widthStuds) * static_cast<std::size_t>(heightStuds));
  cover_.assign(static_cast<std::size_t>(widthStuds) * static_cast<std::size_t>(heightStuds), -1);
}

// Only the right and bottom are clipped, so x0 and y0 must not be negative. Where bricks overlap,
// the later one takes the stud.
void ResultDrawing::addBrick(const LaidBrick& brick) {
  const auto index = static_cast<std::int32_t>(bricks_.size());
  bricks_.push_back(brick);
  const std::int32_t right = std::min(brick.x0 + brick.ex, widthStuds_);
  const std::int32_t bottom = std::min(brick.y0 + brick.ey, heightStuds_);
  // A brick that starts below the last row covers nothing; its offset into cover_ would otherwise
  // fall in the next column or past the end.
  if (bottom <= brick.y0) return;
  for (std::int32_t x = brick.x0; x < right; ++x) {
    std::fill_n(cover_.begin() + static_cast<std::ptrdiff_t>(x) * heightStuds_ + brick.y0,
                bottom - brick.y0, index);
  }
}

std::int32_t ResultDrawing::brickAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= widthStuds_ || y >= heightStuds_) return -1;
  return cover_[static_cast<std::size_t>(x) * heightStuds_ + y];
}

Colour ResultDrawing::cleanPixel(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return kOutsideColour;
  const std::int64_t sx = x / studSize_;
  const std::int64_t sy = y / studSize_;
  const std::int32_t index = cover_[static_cast<std::size_t>(sx * heightStuds_ + sy)];
  if (index < 0) return kUsedMarker;
  const LaidBrick& b = bricks_[static_cast<std::size_t>(index)];
  const std::int64_t left = std::int64_t{b.x0} * studSize_;
  const std::int64_t top = std::int64_t{b.y0} * studSize_;
  // Right and bottom are the last pixels inside the brick: from stud 2, two studs wide at 10
  // pixels a stud, it spans 20 to 39.
  const std::int64_t right = std::int64_t{b.x0 + b.ex} * studSize_ - 1;
  const std::int64_t bottom = std::int64_t{b.y0 + b.ey} * studSize_ - 1;
  if (x == left || x == right || y == top || y == bottom) return kSilver;
  return b.colour;
}

// With stepX 2 and studs of 10 pixels, columns 0, 20, 40 and so on are dotted on even rows.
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
  // onGridLine checks no bounds, so pixels outside the drawing are kept out of it here.
  if (clean != kOutsideColour && onGridLine(x, y)) return kBlack;
  return clean;
}

void ResultDrawing::renderRow(std::int64_t y, std::int64_t x, std::int64_t count, Colour* out,
                              bool withGrid) const {
  // `i` and `studEnd` are offsets into `out`, so x + i is the column in the drawing.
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
    // A side edge is drawn only if it falls in this stud's stretch, since a brick may span several
    // studs and the row may begin or end inside it.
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
    // Dots sit on even columns of the drawing, not of the row: a begin of 7 starts at 8.
    for (std::int64_t px = begin + (begin & 1); px < end; px += 2) out[px - x] = kBlack;
  }
  if (grid_.stepX > 0 && y % 2 == 0) {
    const std::int64_t apart = std::int64_t{grid_.stepX} * studSize_;
    // Rounds begin up to a multiple of `apart`, which relies on begin being at least 0: with 20
    // apart, 33 gives 52 / 20 * 20 = 40.
    for (std::int64_t px = (begin + apart - 1) / apart * apart; px < end; px += apart) {
      out[px - x] = kBlack;
    }
  }
}

}  // namespace tilemond
