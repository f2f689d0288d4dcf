#include "reduction.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "error.h"

namespace tilemond {

std::int32_t NearestColour(const Catalogue& catalogue, Colour colour) {
  const int b = BlueOf(colour);
  const int g = GreenOf(colour);
  const int r = RedOf(colour);
  double best = 9999999.9;
  std::int32_t result = kNoColour;
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    const PaletteColour& p = catalogue.Palette[i];
    if (!p.Enabled) continue;
    const int db = p.Blue - b;
    const int dg = p.Green - g;
    const int dr = p.Red - r;
    const double d = std::sqrt(static_cast<double>(db * db + dg * dg + dr * dr));
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

namespace {

// NearestColour for many pixels, exactly. The square root is monotone and the squared distances
// are integers far apart in double precision, so comparing squared integer distances keeps the
// same first minimum. The colour cube is cut into boxes of 8 x 8 x 8 values; the first pixel in a
// box finds the enabled colours that can be nearest to any point of it (those whose least
// distance to the box is no more than the least greatest distance of any colour). In most boxes
// that is one colour, and every later pixel there costs one table read; elsewhere only those
// few candidates are compared, in palette order. Setting up costs 128 KB, not a table over all
// 2^24 colours.
class NearestColourTable {
 public:
  explicit NearestColourTable(const Catalogue& catalogue) : boxes_(kBoxCount, kUnknown) {
    for (int i = 0; i < catalogue.ColourCount; ++i) {
      const PaletteColour& p = catalogue.Palette[i];
      if (p.Enabled) enabled_.push_back({i, p.Blue, p.Green, p.Red});
    }
  }

  bool empty() const { return enabled_.empty(); }

  std::int32_t operator()(Colour colour) {
    const std::size_t box = static_cast<std::size_t>(
        ((colour >> (16 + kShift)) & kMask) << (2 * kBits) |
        ((colour >> (8 + kShift)) & kMask) << kBits | ((colour >> kShift) & kMask));
    const std::uint32_t entry = boxes_[box];
    if (entry & kSingle) return static_cast<std::int32_t>(entry & ~kSingle);
    return Slow(colour, box);
  }

  struct Slot {
    std::int32_t index;
    int b, g, r;
  };
  static constexpr int kBits = 5;
  static constexpr int kShift = 8 - kBits;
  static constexpr int kMask = (1 << kBits) - 1;
  static constexpr std::size_t kBoxCount = std::size_t{1} << (3 * kBits);
  // Box entries: kSingle with the one colour's index, kUnknown before the first pixel in the box,
  // else where the box's list of candidates starts.
  static constexpr std::uint32_t kUnknown = 0x7FFFFFFF;
  static constexpr std::uint32_t kSingle = 0x80000000;

  static int Square(int v) { return v * v; }
  // Least and greatest squared distance along one channel from `v` to the values of box `box`.
  static int Least(int v, int box) {
    const int low = box << kShift;
    const int high = low + (1 << kShift) - 1;
    return v < low ? Square(low - v) : v > high ? Square(v - high) : 0;
  }
  static int Greatest(int v, int box) {
    const int low = box << kShift;
    const int high = low + (1 << kShift) - 1;
    return std::max(Square(v - low), Square(high - v));
  }

  // The nearest colour of a pixel in a box that is not known to hold a single one.
  [[gnu::noinline]] std::int32_t Slow(Colour colour, std::size_t box) {
    const int b = BlueOf(colour);
    const int g = GreenOf(colour);
    const int r = RedOf(colour);
    std::uint32_t entry = boxes_[box];
    if (entry == kUnknown) entry = boxes_[box] = Fill(b >> kShift, g >> kShift, r >> kShift);
    if (entry & kSingle) return static_cast<std::int32_t>(entry & ~kSingle);
    // The list: its length, then the candidates in palette order.
    const std::uint16_t* list = candidates_.data() + entry;
    std::int32_t best = -1;
    int bestDistance = 0;
    for (int k = 1; k <= list[0]; ++k) {
      const Slot& s = enabled_[list[k]];
      const int d = Square(s.b - b) + Square(s.g - g) + Square(s.r - r);
      if (best < 0 || d < bestDistance) {
        best = s.index;
        bestDistance = d;
      }
    }
    return best;
  }

  std::uint32_t Fill(int bb, int gb, int rb) {
    int bound = 1 << 30;
    for (const Slot& s : enabled_)
      bound = std::min(bound, Greatest(s.b, bb) + Greatest(s.g, gb) + Greatest(s.r, rb));
    const auto start = static_cast<std::uint32_t>(candidates_.size());
    candidates_.push_back(0);
    for (std::size_t k = 0; k < enabled_.size(); ++k) {
      const Slot& s = enabled_[k];
      if (Least(s.b, bb) + Least(s.g, gb) + Least(s.r, rb) > bound) continue;
      candidates_.push_back(static_cast<std::uint16_t>(k));
      ++candidates_[start];
    }
    if (candidates_[start] == 1) {
      const std::int32_t only = enabled_[candidates_[start + 1]].index;
      candidates_.resize(start);
      return kSingle | static_cast<std::uint32_t>(only);
    }
    return start;
  }

  std::vector<Slot> enabled_;
  std::vector<std::uint32_t> boxes_;
  std::vector<std::uint16_t> candidates_;
};

}  // namespace

namespace {

// Writes the reduction of `source` into `reduced`, a picture of its size, which may be `source`
// itself: each pixel is read before it is written.
void ReduceInto(const Catalogue& catalogue, const Picture& source, Picture& reduced) {
  NearestColourTable nearest(catalogue);
  if (nearest.empty()) {
    throw Error("No brick colour is ticked. Tick at least one colour to reduce the picture to.");
  }
  std::vector<Colour> values;
  values.reserve(static_cast<std::size_t>(catalogue.ColourCount));
  for (int i = 0; i < catalogue.ColourCount; ++i) values.push_back(catalogue.Palette[i].Value);
  for (int y = 0; y < source.height(); ++y) {
    const Colour* in = source.row(y);
    Colour* out = reduced.row(y);
    for (int x = 0; x < source.width(); ++x) out[x] = values[nearest(in[x])];
  }
}

}  // namespace

Picture ReducePicture(const Catalogue& catalogue, const Picture& source) {
  Picture reduced(source.width(), source.height(), kWhite);
  ReduceInto(catalogue, source, reduced);
  return reduced;
}

Picture ReducePicture(const Catalogue& catalogue, Picture&& source) {
  ReduceInto(catalogue, source, source);
  return std::move(source);
}

}  // namespace tilemond
