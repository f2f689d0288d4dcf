#include "documents/preview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/error.h"
#include "documents/png_file.h"

namespace tilemond {

namespace {

// A stud is 4.8 mm across on an 8 mm pitch; its shadow falls a little to the bottom right.
constexpr double kStudRadius = 0.3;
constexpr double kShadowOffset = 0.07;
constexpr double kShadowDepth = 0.28;
// Seams: the bottom and right pixels of a brick are darkened, the top and left lightened, so
// that two bricks side by side meet in a fine dark line with a bright lip.
constexpr float kSeamDark = 0.55F;
constexpr float kSeamLight = 1.12F;
constexpr float kSeamLightAdd = 10.0F;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

StudPreview::StudPreview(const ResultDrawing& drawing, std::int32_t pixelsPerStud,
                         Colour emptyStud)
    : drawing_(drawing), p_(std::max(pixelsPerStud, 1)), empty_(emptyStud) {
  tile_.resize(static_cast<std::size_t>(p_) * p_);
  if (p_ < kMinStudPixels) return;
  const double p = p_;
  const double radius = kStudRadius * p;
  const double centre = p / 2.0;
  for (int j = 0; j < p_; ++j) {
    for (int i = 0; i < p_; ++i) {
      const double dx = i + 0.5 - centre;
      const double dy = j + 0.5 - centre;
      const double distance = std::hypot(dx, dy);
      // Coverage of the knob and of its shadow, smoothed over about one pixel.
      const double knob = Clamp01(radius - distance + 0.5);
      const double shadowDistance = std::hypot(dx - kShadowOffset * p, dy - kShadowOffset * p);
      const double shadow = Clamp01((radius - shadowDistance) / 1.5 + 0.5);
      const double plateMul = 1.0 - kShadowDepth * shadow;

      // On the knob: the rim facing the light (top left) bright, the far rim dark, a small
      // highlight near the lit rim.
      const double toward = distance > 0 ? -(dx + dy) / (std::sqrt(2.0) * distance) : 0.0;
      const double rim = Clamp01((distance / radius - 0.7) / 0.3);
      const double knobMul = 1.04 + 0.30 * rim * toward;
      const double hx = dx + 0.38 * radius;
      const double hy = dy + 0.38 * radius;
      const double spot = std::exp(-(hx * hx + hy * hy) / (2.0 * 0.018 * p * p));
      const double knobAdd = 70.0 * spot + 30.0 * rim * std::max(toward, 0.0);

      Shade& shade = tile_[static_cast<std::size_t>(j) * p_ + i];
      shade.mul = static_cast<float>(knob * knobMul + (1.0 - knob) * plateMul);
      shade.add = static_cast<float>(knob * knobAdd);
    }
  }
}

Colour StudPreview::shaded(Colour colour, const Shade& shade) const {
  const auto channel = [&shade](int value) {
    return std::clamp(
        static_cast<int>(std::lrintf(static_cast<float>(value) * shade.mul + shade.add)), 0, 255);
  };
  return MakeColour(channel(RedOf(colour)), channel(GreenOf(colour)), channel(BlueOf(colour)));
}

void StudPreview::renderRow(std::int64_t y, std::int64_t x, std::int64_t count, Colour* out) const {
  const std::int64_t width = pixelWidth();
  if (y < 0 || y >= pixelHeight()) {
    std::fill(out, out + count, kOutsideColour);
    return;
  }
  const auto sy = static_cast<std::int32_t>(y / p_);
  const auto ty = static_cast<std::int32_t>(y % p_);
  const Shade* tileRow = &tile_[static_cast<std::size_t>(ty) * p_];
  const std::vector<LaidBrick>& bricks = drawing_.bricks();
  std::int64_t i = 0;
  while (i < count) {
    const std::int64_t px = x + i;
    if (px < 0 || px >= width) {
      out[i++] = kOutsideColour;
      continue;
    }
    const auto sx = static_cast<std::int32_t>(px / p_);
    const std::int64_t studEnd = std::min(count, (std::int64_t{sx} + 1) * p_ - x);
    const std::int32_t index = drawing_.brickAt(sx, sy);
    if (index < 0) {
      std::fill(out + i, out + studEnd, empty_);
      i = studEnd;
      continue;
    }
    const LaidBrick& b = bricks[static_cast<std::size_t>(index)];
    // Two pixels of seam would leave no brick at one or two pixels per stud.
    const bool seams = p_ >= 3;
    const bool topEdge = seams && sy == b.y0 && ty == 0;
    const bool bottomEdge = seams && sy == b.y0 + b.ey - 1 && ty == p_ - 1;
    const bool leftStud = seams && sx == b.x0;
    const bool rightStud = seams && sx == b.x0 + b.ex - 1;
    for (; i < studEnd; ++i) {
      const auto tx = static_cast<std::int32_t>((x + i) % p_);
      Shade shade = tileRow[tx];
      if (bottomEdge || (rightStud && tx == p_ - 1)) {
        shade.mul *= kSeamDark;
        shade.add *= kSeamDark;
      } else if ((topEdge || (leftStud && tx == 0))) {
        shade.mul *= kSeamLight;
        shade.add += kSeamLightAdd;
      }
      out[i] = shaded(b.colour, shade);
    }
  }
}

void WritePreview(AtomicFileWriter& file, const ResultDrawing& drawing, std::int32_t pixelsPerStud,
                  const RowWrapper& wrap) {
  if (pixelsPerStud < kMinPreviewStud || pixelsPerStud > kMaxPreviewStud) {
    throw Error("A preview of " + std::to_string(pixelsPerStud) +
                " pixels per stud is not possible: it is " + std::to_string(kMinPreviewStud) +
                " to " + std::to_string(kMaxPreviewStud));
  }
  const StudPreview preview(drawing, pixelsPerStud);
  const std::int64_t width = preview.pixelWidth();
  const std::int64_t height = preview.pixelHeight();
  RowSource rows = [&preview, width](std::int64_t y, Colour* row) {
    preview.renderRow(y, 0, width, row);
  };
  if (wrap) rows = wrap(height, std::move(rows));
  WritePng(file, width, height, rows);
}

void SavePreview(const std::string& path, const ResultDrawing& drawing, std::int32_t pixelsPerStud,
                 const RowWrapper& wrap) {
  AtomicFileWriter file(path);
  WritePreview(file, drawing, pixelsPerStud, wrap);
  file.commit();
}

}  // namespace tilemond
