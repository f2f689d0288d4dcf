#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/colour.h"
#include "core/base/size_limits.h"

namespace tilemond {

struct LaidBrick {
  std::int32_t x0 = 0;  // origin cell
  std::int32_t y0 = 0;
  std::int32_t ex = 0;  // extent along x in studs
  std::int32_t ey = 0;  // extent along y in studs
  Colour colour = 0;
  friend bool operator==(const LaidBrick&, const LaidBrick&) = default;
};

// The dotted grid over the drawing: every stepX-th stud boundary across, every stepY-th down,
// counted from the top left corner.
struct GridSettings {
  bool on = false;
  std::int32_t stepX = kGridStep.initial;
  std::int32_t stepY = kGridStep.initial;
  friend bool operator==(const GridSettings&, const GridSettings&) = default;
};

// The result drawing as a description: the stud size, the picture size in studs, the laid bricks
// and which brick covers each stud, and the grid. Any pixel follows from it in constant time, so
// a 29970 x 29970 drawing is shown and saved without ever being held as a raster. The table of
// which brick covers each stud is made from the bricks when a reader first needs it (a run that
// writes only the lists and the model never does); readers on several threads at once are safe.
//
// Pixel rules: kUsedMarker where no brick lies; inside a brick its colour, with kSilver on the
// brick's outermost pixels; with the grid on, black dots on every even pixel along each grid line
// (a vertical line at x = a * S for a = 0, stepX, 2 * stepX, ... dots the pixels with even y, a
// horizontal line at y = a * S dots the pixels with even x).
class ResultDrawing {
 public:
  // Empties the drawing and gives it a new size; the grid settings are kept.
  void reset(std::int32_t studSize, std::int32_t widthStuds, std::int32_t heightStuds);
  // Draws one brick over the background. Bricks never overlap: fitting marks what it covers.
  void addBrick(const LaidBrick& brick) { bricks_.push_back(brick); }

  std::int32_t studSize() const { return studSize_; }
  std::int32_t widthStuds() const { return widthStuds_; }
  std::int32_t heightStuds() const { return heightStuds_; }
  std::int64_t pixelWidth() const { return std::int64_t{widthStuds_} * studSize_; }
  std::int64_t pixelHeight() const { return std::int64_t{heightStuds_} * studSize_; }
  const std::vector<LaidBrick>& bricks() const { return bricks_; }
  // The index in bricks() of the brick covering stud (x, y), or -1 where none lies or the stud
  // is outside the drawing.
  std::int32_t brickAt(std::int32_t x, std::int32_t y) const;

  const GridSettings& grid() const { return grid_; }
  void setGrid(const GridSettings& grid) { grid_ = grid; }

  // The colour beneath a mosaic of round parts, shown at each part's corners by the pictures of
  // the built mosaic (the preview, the instructions); none for square parts, the default. The
  // drawing itself draws every part square either way. Kept by reset(), like the grid.
  const std::optional<Colour>& roundBacking() const { return roundBacking_; }
  void setRoundBacking(std::optional<Colour> backing) { roundBacking_ = backing; }

  // The pixel as shown (grid included when on) and as drawn by the layout run (no grid).
  // Points outside the drawing give kOutsideColour.
  Colour pixel(std::int64_t x, std::int64_t y) const;
  Colour cleanPixel(std::int64_t x, std::int64_t y) const;

  // Writes `count` pixels of row `y` from column `x` into `out`. Columns outside the drawing
  // get kOutsideColour.
  void renderRow(std::int64_t y, std::int64_t x, std::int64_t count, Colour* out,
                 bool withGrid = true) const;

  // Returns true iff the grid is on and puts a black dot on pixel (x, y).
  bool onGridLine(std::int64_t x, std::int64_t y) const;
  // Puts the grid's black dots of row `y`, columns `x` to `x + count - 1`, into `out`, which
  // holds those columns: black wherever onGridLine holds inside the drawing; every other pixel,
  // and all of them while the grid is off, stay as they are.
  void dotGridRow(std::int64_t y, std::int64_t x, std::int64_t count, Colour* out) const;

  // Walks `count` pixels of row `y` from column `x` of the drawing laid out at `pixelsPerStud`
  // pixels per stud (its own stud size, or a rendering's), one stud at a time: columns outside
  // the drawing get kOutsideColour in `out`, and for each stud the row crosses,
  // stud(begin, end, sx, index) fills out[begin, end) for stud column sx, where index is the
  // brick covering the stud in bricks(), or -1. A whole row outside gets kOutsideColour only.
  template <typename Stud>
  void forEachStudInRow(std::int32_t pixelsPerStud, std::int64_t y, std::int64_t x,
                        std::int64_t count, Colour* out, Stud&& stud) const {
    const std::int64_t width = std::int64_t{widthStuds_} * pixelsPerStud;
    if (y < 0 || y >= std::int64_t{heightStuds_} * pixelsPerStud) {
      std::fill(out, out + count, kOutsideColour);
      return;
    }
    // Whole studs at a time: one cover lookup per stud instead of one per pixel.
    const std::int64_t sy = y / pixelsPerStud;
    const std::int32_t* const cover = coverTable();
    std::int64_t i = 0;
    while (i < count) {
      const std::int64_t px = x + i;
      if (px < 0 || px >= width) {
        out[i++] = kOutsideColour;
        continue;
      }
      const std::int64_t sx = px / pixelsPerStud;
      const std::int64_t studEnd = std::min(count, (sx + 1) * pixelsPerStud - x);
      stud(i, studEnd, sx, cover[static_cast<std::size_t>(sx * heightStuds_ + sy)]);
      i = studEnd;
    }
  }

  // The table follows from the rest.
  friend bool operator==(const ResultDrawing& a, const ResultDrawing& b) {
    return a.studSize_ == b.studSize_ && a.widthStuds_ == b.widthStuds_ &&
           a.heightStuds_ == b.heightStuds_ && a.bricks_ == b.bricks_ && a.grid_ == b.grid_;
  }

 private:
  // Per stud, x * heightStuds + y: the index of the brick covering it or -1, for every brick
  // laid so far.
  const std::int32_t* coverTable() const;

  // The cover table and how many of the bricks it holds (kNotMade before it is made for the
  // present size). It is made under the lock and read without it once the count is seen.
  struct Cover {
    static constexpr std::size_t kNotMade = ~std::size_t{0};
    std::vector<std::int32_t> cells;
    std::atomic<std::size_t> bricks{kNotMade};
    mutable std::mutex lock;

    Cover() = default;
    Cover(const Cover& other) { *this = other; }
    Cover& operator=(const Cover& other);
    Cover(Cover&& other) noexcept { *this = std::move(other); }
    Cover& operator=(Cover&& other) noexcept;
  };

  std::int32_t studSize_ = 0;
  std::int32_t widthStuds_ = 0;
  std::int32_t heightStuds_ = 0;
  std::vector<LaidBrick> bricks_;
  mutable Cover cover_;
  GridSettings grid_;
  std::optional<Colour> roundBacking_;
};

}  // namespace tilemond
