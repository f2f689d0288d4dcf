#include "core/colour/reduction.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/error.h"
#include "core/base/wide_instructions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tilemond {

std::int32_t NearestColour(const Catalogue& catalogue, Colour colour) {
  const int red = RedOf(colour);
  const int green = GreenOf(colour);
  const int blue = BlueOf(colour);
  return FirstNearest(catalogue, [&](std::int32_t i) {
    return SquaredRgbDistance(catalogue.Palette[i], red, green, blue);
  });
}

namespace {

// NearestColour for many pixels, exactly. The square root is monotone and the squared distances
// are integers far apart in double precision, so comparing squared integer distances keeps the
// same first minimum; and of the squared distance |c - p|^2 = |c|^2 - 2 c.p + |p|^2 the last
// term is the same for every colour, so |c|^2 - 2 c.p orders them alike, one product per
// channel. The colour cube is cut into boxes of 8 x 8 x 8 values; the first pixel in a box finds
// the enabled colours that can be nearest to any point of it (those whose least distance to the
// box is no more than the least greatest distance of any colour). In most boxes that is one
// colour, and every later pixel there costs one table read; elsewhere only those few candidates
// are compared, in palette order. Setting up costs 128 KB, not a table over all 2^24 colours.
class NearestColourTable {
 public:
  explicit NearestColourTable(const Catalogue& catalogue) : boxes_(kBoxCount, kUnknown) {
    for (int i = 0; i < catalogue.ColourCount; ++i) {
      const PaletteColour& p = catalogue.Palette[i];
      if (!p.Enabled) continue;
      enabled_.push_back({p.Blue, p.Green, p.Red, i});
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

 private:
  struct Slot {
    int b, g, r;
    std::int32_t index;
  };
  // A candidate of a box, ready for the comparison: weight . (b, g, r, 1) is its squared
  // distance to the pixel less the pixel's own |p|^2.
  struct Candidate {
    std::int32_t wb, wg, wr, base;
    std::int32_t index;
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
    std::uint32_t entry = boxes_[box];
    if (entry == kUnknown) {
      entry = boxes_[box] =
          Fill(BlueOf(colour) >> kShift, GreenOf(colour) >> kShift, RedOf(colour) >> kShift);
      if (entry & kSingle) return static_cast<std::int32_t>(entry & ~kSingle);
    }
    const int b = BlueOf(colour);
    const int g = GreenOf(colour);
    const int r = RedOf(colour);
    // The list: its length, then the candidates in palette order.
    const Candidate* c = candidates_.data() + entry;
    const Candidate* const end = c + 1 + c->index;
    std::int32_t best = (++c)->index;
    std::int32_t least = c->base + c->wb * b + c->wg * g + c->wr * r;
    while (++c != end) {
      const std::int32_t d = c->base + c->wb * b + c->wg * g + c->wr * r;
      if (d < least) {
        least = d;
        best = c->index;
      }
    }
    return best;
  }

  std::uint32_t Fill(int bb, int gb, int rb) {
    int bound = 1 << 30;
    for (const Slot& s : enabled_)
      bound = std::min(bound, Greatest(s.b, bb) + Greatest(s.g, gb) + Greatest(s.r, rb));
    const auto start = static_cast<std::uint32_t>(candidates_.size());
    candidates_.push_back({0, 0, 0, 0, 0});
    for (const Slot& s : enabled_) {
      if (Least(s.b, bb) + Least(s.g, gb) + Least(s.r, rb) > bound) continue;
      candidates_.push_back(
          {-2 * s.b, -2 * s.g, -2 * s.r, Square(s.b) + Square(s.g) + Square(s.r), s.index});
      ++candidates_[start].index;
    }
    if (candidates_[start].index == 1) {
      const std::int32_t only = candidates_[start + 1].index;
      candidates_.resize(start);
      return kSingle | static_cast<std::uint32_t>(only);
    }
    return start;
  }

  std::vector<Slot> enabled_;
  std::vector<std::uint32_t> boxes_;
  std::vector<Candidate> candidates_;
};

// The enabled colours as the wide reduction compares them, in palette order; empty when the
// machine cannot run it or it would not pay (many colours) or not hold (a channel outside
// 0..255, whose differences would not fit its 16-bit lanes).
struct WideColour {
  std::int32_t redBlue;  // red in the low 16 bits, blue in the high ones, as a pixel's lanes
  std::int32_t green;
  Colour value;
};
constexpr std::size_t kWideMost = 32;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TILEMOND_WIDE_REDUCTION 1

bool CanReduceWide() { return WideInstructions(); }

// The reduction of `count` pixels from `in` to `out` (which may be `in`), eight at a time: per
// colour in palette order, the squared distance of each pixel from two multiply-adds of 16-bit
// differences, and the colour taken where it is strictly nearer than the best so far, which is
// NearestColour's first minimum.
[[gnu::target("avx2")]] void ReduceWide(const std::vector<WideColour>& colours, const Colour* in,
                                        Colour* out, std::size_t count) {
  __m256i redBlue[kWideMost];
  __m256i green[kWideMost];
  __m256i value[kWideMost];
  const std::size_t n = colours.size();
  for (std::size_t k = 0; k < n; ++k) {
    redBlue[k] = _mm256_set1_epi32(colours[k].redBlue);
    green[k] = _mm256_set1_epi32(colours[k].green);
    value[k] = _mm256_set1_epi32(static_cast<std::int32_t>(colours[k].value));
  }
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
  const __m256i lowByte = _mm256_set1_epi32(0xFF);
  // The last pixels of a row that are not eight go through a block of eight of their own.
  Colour rest[8] = {};
  for (std::size_t x = 0; x < count; x += 8) {
    const bool whole = x + 8 <= count;
    if (!whole) std::copy(in + x, in + count, rest);
    const __m256i pixels =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(whole ? in + x : rest));
    const __m256i rb = _mm256_and_si256(pixels, lowBytes);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), lowByte);
    __m256i best = _mm256_set1_epi32(0x7FFFFFFF);
    __m256i chosen = value[0];
    for (std::size_t k = 0; k < n; ++k) {
      const __m256i d1 = _mm256_sub_epi16(rb, redBlue[k]);
      const __m256i d2 = _mm256_sub_epi16(g, green[k]);
      const __m256i d = _mm256_add_epi32(_mm256_madd_epi16(d1, d1), _mm256_madd_epi16(d2, d2));
      const __m256i nearer = _mm256_cmpgt_epi32(best, d);
      best = _mm256_min_epi32(best, d);
      chosen = _mm256_blendv_epi8(chosen, value[k], nearer);
    }
    if (whole) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), chosen);
    } else {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(rest), chosen);
      std::copy(rest, rest + (count - x), out + x);
    }
  }
}
#else
bool CanReduceWide() { return false; }
#endif

std::vector<WideColour> WideColours(const Catalogue& catalogue) {
  std::vector<WideColour> colours;
  if (!CanReduceWide()) return colours;
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    const PaletteColour& p = catalogue.Palette[i];
    if (!p.Enabled) continue;
    const auto channel = [](int v) { return v >= 0 && v <= 255; };
    if (colours.size() == kWideMost || !channel(p.Red) || !channel(p.Green) || !channel(p.Blue))
      return {};
    colours.push_back({p.Red | p.Blue << 16, p.Green, p.Value});
  }
  return colours;
}

}  // namespace

// The wide road where the machine and the colours allow it, else the box table with the colours'
// values.
struct RowReduction::Nearest {
  explicit Nearest(const Catalogue& catalogue) : wide(WideColours(catalogue)) {
    if (!wide.empty()) return;
    if (table.emplace(catalogue).empty()) {
      throw Error("No brick colour is ticked. Tick at least one colour to reduce the picture to.");
    }
    for (int i = 0; i < catalogue.ColourCount; ++i) values.push_back(catalogue.Palette[i].Value);
  }

  std::vector<WideColour> wide;
  std::optional<NearestColourTable> table;
  std::vector<Colour> values;
};

RowReduction::RowReduction(const Catalogue& catalogue)
    : nearest_(std::make_unique<Nearest>(catalogue)) {}

RowReduction::~RowReduction() = default;

void RowReduction::reduce(const Colour* in, Colour* out, int width) {
  const auto count = static_cast<std::size_t>(width);
#ifdef TILEMOND_WIDE_REDUCTION
  if (!nearest_->wide.empty()) {
    ReduceWide(nearest_->wide, in, out, count);
    return;
  }
#endif
  const Colour* const value = nearest_->values.data();
  for (std::size_t x = 0; x < count; ++x) out[x] = value[(*nearest_->table)(in[x])];
}

namespace {

// Writes the reduction of `source` into `reduced`, a picture of its size, which may be `source`
// itself: each pixel is read before it is written.
void ReduceInto(const Catalogue& catalogue, const Picture& source, Picture& reduced) {
  RowReduction rows(catalogue);
  for (int y = 0; y < source.height(); ++y)
    rows.reduce(source.row(y), reduced.row(y), source.width());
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
