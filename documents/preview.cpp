#include "documents/preview.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/error.h"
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

// A pixel of a stud's tile as the light sees it, from the stud's centre.
struct StudPixel {
  double dx = 0;
  double dy = 0;
  double distance = 0;
  // How squarely the pixel faces the light from the top left, -1..1 (0 at the centre).
  double toward = 0;
};

// Calls `visit(index, pixel)` for each pixel of a tile of p x p pixels, row by row.
template <typename Visit>
void ForEachStudPixel(std::int32_t p, Visit visit) {
  const double centre = p / 2.0;
  for (int j = 0; j < p; ++j) {
    for (int i = 0; i < p; ++i) {
      StudPixel pixel;
      pixel.dx = i + 0.5 - centre;
      pixel.dy = j + 0.5 - centre;
      pixel.distance = std::hypot(pixel.dx, pixel.dy);
      pixel.toward =
          pixel.distance > 0 ? -(pixel.dx + pixel.dy) / (std::sqrt(2.0) * pixel.distance) : 0.0;
      visit(static_cast<std::size_t>(j) * p + i, pixel);
    }
  }
}

// The light left at `pixel` on what lies under a stud (plate or backing) by the shadow of a disc
// of `radius` (knob or round tile) on a stud of p pixels: the disc moved a little to the bottom
// right, its edge smoothed over about one pixel.
double ShadowLight(const StudPixel& pixel, double radius, double p) {
  const double distance = std::hypot(pixel.dx - kShadowOffset * p, pixel.dy - kShadowOffset * p);
  const double shadow = Clamp01((radius - distance) / 1.5 + 0.5);
  return 1.0 - kShadowDepth * shadow;
}

}  // namespace

void StudPreview::makeRoundTile() {
  round_.resize(static_cast<std::size_t>(p_) * p_);
  const double p = p_;
  // The tile is a stud wide, less a hair of gap that keeps neighbours apart.
  const double radius = 0.48 * p;
  ForEachStudPixel(p_, [&](std::size_t index, const StudPixel& pixel) {
    RoundShade& shade = round_[index];
    shade.cover = static_cast<float>(Clamp01(radius - pixel.distance + 0.5));
    // The smooth top is flat; only its rounded edge catches the light (top left) or turns
    // away from it.
    const double rim = Clamp01((pixel.distance / radius - 0.82) / 0.18);
    shade.tile.mul = static_cast<float>(1.0 + 0.22 * rim * pixel.toward);
    shade.tile.add = static_cast<float>(18.0 * rim * std::max(pixel.toward, 0.0));
    shade.backing.mul = static_cast<float>(ShadowLight(pixel, radius, p));
  });
}

Colour StudPreview::roundPixel(Colour colour, const RoundShade& shade) const {
  const Colour tile = shaded(colour, shade.tile);
  const Colour backing = shaded(*drawing_.roundBacking(), shade.backing);
  const auto mix = [&shade](int a, int b) {
    return static_cast<int>(std::lrintf(shade.cover * static_cast<float>(a) +
                                        (1.0F - shade.cover) * static_cast<float>(b)));
  };
  return MakeColour(mix(RedOf(tile), RedOf(backing)), mix(GreenOf(tile), GreenOf(backing)),
                    mix(BlueOf(tile), BlueOf(backing)));
}

StudPreview::StudPreview(const ResultDrawing& drawing, std::int32_t pixelsPerStud, Colour emptyStud)
    : drawing_(drawing), p_(std::max(pixelsPerStud, 1)), empty_(emptyStud) {
  tile_.resize(static_cast<std::size_t>(p_) * p_);
  if (drawing_.roundBacking()) {
    makeRoundTile();
    return;
  }
  if (p_ < kMinStudPixels) return;
  const double p = p_;
  const double radius = kStudRadius * p;
  ForEachStudPixel(p_, [&](std::size_t index, const StudPixel& pixel) {
    // Coverage of the knob, smoothed over about one pixel, and the plate's light in its shadow.
    const double knob = Clamp01(radius - pixel.distance + 0.5);
    const double plateMul = ShadowLight(pixel, radius, p);

    // On the knob: the rim facing the light (top left) bright, the far rim dark, a small
    // highlight near the lit rim.
    const double rim = Clamp01((pixel.distance / radius - 0.7) / 0.3);
    const double knobMul = 1.04 + 0.30 * rim * pixel.toward;
    const double hx = pixel.dx + 0.38 * radius;
    const double hy = pixel.dy + 0.38 * radius;
    const double spot = std::exp(-(hx * hx + hy * hy) / (2.0 * 0.018 * p * p));
    const double knobAdd = 70.0 * spot + 30.0 * rim * std::max(pixel.toward, 0.0);

    Shade& shade = tile_[index];
    shade.mul = static_cast<float>(knob * knobMul + (1.0 - knob) * plateMul);
    shade.add = static_cast<float>(knob * knobAdd);
  });
}

Colour StudPreview::shaded(Colour colour, const Shade& shade) const {
  const auto channel = [&shade](int value) {
    return std::clamp(
        static_cast<int>(std::lrintf(static_cast<float>(value) * shade.mul + shade.add)), 0, 255);
  };
  return MakeColour(channel(RedOf(colour)), channel(GreenOf(colour)), channel(BlueOf(colour)));
}

const Colour* StudPreview::studTiles(Colour colour) const {
  const auto [found, added] = tileOf_.try_emplace(colour, shadedTiles_.size());
  if (added) {
    const std::size_t area = tile_.size();
    shadedTiles_.resize(shadedTiles_.size() + 3 * area);
    Colour* plain = shadedTiles_.data() + found->second;
    if (!round_.empty()) {
      // Round parts have no seams: the three tiles are one.
      for (std::size_t k = 0; k < area; ++k) {
        plain[k] = plain[area + k] = plain[2 * area + k] = roundPixel(colour, round_[k]);
      }
      return plain;
    }
    for (std::size_t k = 0; k < area; ++k) {
      plain[k] = shaded(colour, tile_[k]);
      Shade light = tile_[k];
      light.mul *= kSeamLight;
      light.add += kSeamLightAdd;
      plain[area + k] = shaded(colour, light);
      Shade dark = tile_[k];
      dark.mul *= kSeamDark;
      dark.add *= kSeamDark;
      plain[2 * area + k] = shaded(colour, dark);
    }
  }
  return shadedTiles_.data() + found->second;
}

void StudPreview::renderRow(std::int64_t y, std::int64_t x, std::int64_t count, Colour* out) const {
  const std::int64_t sy = y / p_;
  // Where row y's pixels start in a stud's tiles; used only for rows inside the preview.
  const std::int64_t tileRow = (y % p_) * p_;
  const std::size_t area = tile_.size();
  const bool firstRow = y % p_ == 0;
  const bool lastRow = y % p_ == p_ - 1;
  const std::vector<LaidBrick>& bricks = drawing_.bricks();
  // Neighbouring studs mostly share their colour: its tiles are looked up once for them all.
  Colour tilesColour = 0;
  const Colour* tiles = nullptr;
  drawing_.forEachStudInRow(
      p_, y, x, count, out,
      [&](std::int64_t i, std::int64_t studEnd, std::int64_t sx, std::int32_t index) {
        if (index < 0) {
          std::fill(out + i, out + studEnd, empty_);
          return;
        }
        const LaidBrick& b = bricks[static_cast<std::size_t>(index)];
        // Two pixels of seam would leave no brick at one or two pixels per stud.
        const bool seams = p_ >= 3 && round_.empty();
        const bool topEdge = seams && sy == b.y0 && firstRow;
        const bool bottomEdge = seams && sy == b.y0 + b.ey - 1 && lastRow;
        const bool leftStud = seams && sx == b.x0;
        const bool rightStud = seams && sx == b.x0 + b.ex - 1;
        if (b.colour != tilesColour || !tiles) {
          tiles = studTiles(b.colour);
          tilesColour = b.colour;
        }
        const Colour* plain = tiles + tileRow;
        const Colour* light = plain + area;
        const Colour* dark = light + area;
        // A row of a stud is one of its three tile rows, but on a brick's side edges its first
        // pixel is lit and its last one darkened, unless the whole row is dark.
        const Colour* from = bottomEdge ? dark : topEdge ? light : plain;
        const std::int64_t first = x + i - sx * p_;
        std::copy(from + first, from + first + (studEnd - i), out + i);
        if (bottomEdge) return;
        if (leftStud && first == 0) out[i] = light[0];
        if (rightStud && first + (studEnd - i) == p_) out[studEnd - 1] = dark[p_ - 1];
      });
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
