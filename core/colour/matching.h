#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/lab.h"
#include "core/colour/lab_bounds.h"
#include "core/colour/reduction.h"

namespace tilemond {

// How a pixel finds its brick colour: by plain RGB distance (NearestColour) or by the CIEDE2000
// difference the eye sees.
enum class Matching { kRgb, kPerceptual };

// The enabled colours of a catalogue in L*a*b*, in catalogue order, for many look-ups.
class PerceptualPalette {
 public:
  explicit PerceptualPalette(const Catalogue& catalogue);

  // Index of the enabled colour with the smallest CIEDE2000 difference to `pixel`; of two at
  // the same difference the lower index wins. kNoColour when none is enabled. `hint` names a
  // colour likely to win (the last pixel's, say); it changes only how fast the answer comes.
  std::int32_t nearest(const Lab& pixel, std::int32_t hint = kNoColour) const;

 private:
  struct Entry {
    std::int32_t index;
    Lab lab;
  };
  std::vector<Entry> entries_;
};

// Index of the enabled colour nearest to `colour` (bits 24-31 ignored) by CIEDE2000; ties go to
// the lower index. kNoColour when none is enabled.
std::int32_t NearestColourPerceptual(const Catalogue& catalogue, Colour colour);

// NearestColourPerceptual for many colours, with exactly its answers. The colour cube is cut
// into boxes of 8 x 8 x 8 values. The first colour looked up in a box bounds the difference of
// every enabled colour over the whole box (Ciede2000Over) and keeps those whose least difference
// there is no more than the smallest greatest difference of any: no other can be nearest, nor
// tie, anywhere in the box. Most boxes keep one colour, and every later colour there costs one
// table read. In the others each colour is looked up once and remembered: the ranges of the
// hue factors over the box, kept with each colour, narrow its difference to each kept colour
// (Ciede2000Within) so that mostly one is certainly nearest; where the ranges overlap, each
// pair's own hue weighting (PairHueFactors) narrows them, and only where they still overlap are
// the full differences taken. Boxes are set up as colours arrive, so a small picture pays only
// for the boxes it touches (the table itself is 128 KB), and each bounds only the colours left
// by its coarse box (kCoarseSide values a side, bounded the same way from every enabled colour).
class PerceptualBoxes {
 public:
  explicit PerceptualBoxes(const Catalogue& catalogue);

  // Index of the enabled colour nearest to `colour` (bits 24-31 ignored) by CIEDE2000; ties go
  // to the lower index. kNoColour when none is enabled.
  std::int32_t nearest(Colour colour) {
    const std::size_t box = BoxOf(colour);
    const std::uint32_t entry = boxes_[box];
    if (entry & kSingle) return static_cast<std::int32_t>(entry & ~kSingle);
    return slow(colour, box);
  }

  // For each of the `count` colours from `in`, values[nearest(colour)] to `out` (which may be
  // `in`); nothing when no colour is enabled. The colours that need deciding are gathered first
  // and decided two at a time, each pair's steps side by side.
  void nearestRow(const Colour* in, Colour* out, std::size_t count, const Colour* values);

  // What the wide first test of a colour (in matching.cpp) works on. Four kept colours side by
  // side, one field to a row, for the first test of decide on four at once (the last group of a
  // box filled up with copies of its last colour).
  struct KeptLanes {
    double L[4], a[4], b[4], chroma[4];
    double weightLow[4], weightHigh[4], sineLow[4], sineHigh[4];
    double leastSquared[4];
  };
  // One colour's first test against the groups of a box: the ranges of the squared differences,
  // four to a group, the least of their high ends, and how many groups are done.
  struct WideTest {
    const KeptLanes* groups;
    std::size_t count;
    LabChroma colour;
    Interval* ranges;
    double bound;
    std::size_t done;
  };
  // The ranges are squares; this margin keeps the square roots of two of them apart after
  // rounding, so that a colour ruled out cannot tie.
  static constexpr double kApart = 1 + 1e-14;

 private:
  // Box entries: kSingle with the one colour's index, kUnknown before the first colour in the
  // box, else the place of the box in listed_.
  static constexpr std::uint32_t kUnknown = 0x7FFFFFFF;
  static constexpr std::uint32_t kSingle = 0x80000000;
  static constexpr int kBoxSide = 8;
  static constexpr std::size_t kBlock = kBoxSide * kBoxSide * kBoxSide;
  // The bounds of a colour that fill passes over: beyond every difference.
  static constexpr double kRuledOut = 1e300;

  struct Entry {
    std::int32_t index;
    Lab lab;
  };
  // A colour kept for a box, with its hue factors over the box and the square of its least
  // difference to any colour of the box.
  struct Kept {
    std::int32_t index;
    LabChroma colour;
    HueFactors factors;
    double leastSquared;
  };
  // A box where more than one colour is kept: kept_[first] up to kept_[first + count], by their
  // least difference over the box, the nearer first.
  // answers: index + 1 of each colour of the box looked up, 0 for the others, in the order of
  // the box's values (red, then green, then blue).
  struct Listed {
    std::uint32_t first;
    std::uint32_t count;
    std::uint8_t* answers;
    std::uint32_t lanes;  // where the box's kept colours start in lanes_
  };
  // A colour of a row that nearestRow has yet to decide.
  struct Pending {
    std::size_t x;
    std::uint32_t listed;
    std::uint8_t* known;  // its answer in the box's answers
  };
  // The most kept colours of a box, rounded up to whole groups of four: a place in ranges_.
  static constexpr std::size_t kMostKept = 256;

  // The box of `colour`, and its place among the box's values.
  static std::size_t BoxOf(Colour colour) {
    return static_cast<std::size_t>(((colour >> 19) & 0x1F) << 10 | ((colour >> 11) & 0x1F) << 5 |
                                    ((colour >> 3) & 0x1F));
  }
  static std::size_t PlaceOf(Colour colour) {
    return static_cast<std::size_t>(((colour >> 16) & 7) << 6 | ((colour >> 8) & 7) << 3 |
                                    (colour & 7));
  }

  std::int32_t slow(Colour colour, std::size_t box);
  std::uint32_t fill(Colour colour);
  // Bounds the colours `from` (places in enabled_) over `box` into bounds_ and factors_ (the
  // others of `from` that certainly lie beyond get kRuledOut) and returns the smallest greatest
  // difference: a colour whose least difference lies beyond it can be neither nearest nor tied
  // anywhere in the box.
  double bound(const LabBox& box, const std::uint32_t* from, std::size_t count);
  // The places in enabled_ of the colours that may be nearest somewhere in the coarse box of
  // `colour`: coarseLists_[first] up to coarseLists_[first + count].
  std::pair<std::uint32_t, std::uint32_t> coarse(Colour colour);
  std::int32_t decide(const Lab& lab, const Listed& listed);
  // decide for two colours at once.
  void decideTwo(const Pending& first, const Pending& second, const Colour* in);
  // The first test of decide: the ranges of the squared differences to the box's kept colours
  // nearest over the box, `count` of them, and the least of their high ends.
  void firstTest(const LabChroma& colour, const Listed& listed, Interval* ranges, double* bound,
                 std::uint32_t* count);
  // The rest of decide after the first test.
  std::int32_t finish(const LabChroma& colour, const Listed& listed, Interval* ranges, double bound,
                      std::uint32_t count);
  // The wide first test of one colour, and of two side by side.
  static void RangesWide(WideTest& test);
  static void RangesWideTwo(WideTest& first, WideTest& second);
  WideTest wideTest(const LabChroma& colour, const Listed& listed, Interval* ranges) const;

  std::vector<Entry> enabled_;
  std::vector<std::uint32_t> boxes_;
  // Coarse boxes of kCoarseSide values a side, each holding 4 x 4 x 4 boxes: set up on first use
  // with every enabled colour, they leave each of their boxes only a few to bound. Entries:
  // kUnknown, else (count << 24 | first) into coarseLists_.
  static constexpr int kCoarseSide = 16;
  std::vector<std::uint32_t> coarse_;
  std::vector<std::uint32_t> coarseLists_;
  std::vector<std::uint32_t> everyColour_;
  std::vector<Kept> kept_;
  std::vector<KeptLanes> lanes_;  // empty when the machine cannot run the four-wide test
  bool wide_ = false;
  std::vector<Listed> listed_;
  // The answers of the boxes of several colours, kBlocksPerChunk boxes to a chunk: a chunk never
  // moves, and a run needs few (a large table made at once costs a fresh page wherever it is
  // first touched).
  static constexpr std::size_t kBlocksPerChunk = 64;
  std::vector<std::unique_ptr<std::uint8_t[]>> answers_;
  // Scratch of fill and decide.
  std::vector<std::pair<double, std::size_t>> order_;
  std::vector<Interval> bounds_;
  std::vector<HueFactors> factors_;
  std::vector<Interval> ranges_;  // two colours' worth, kMostKept each
  std::vector<Pending> pending_;
};

// The nearest enabled colour of each 24-bit colour by one matching, found once per distinct
// colour and remembered: photos repeat colours a lot.
class ColourMatcher {
 public:
  ColourMatcher(const Catalogue& catalogue, Matching matching);

  // Index of the enabled colour nearest to `colour` (bits 24-31 ignored); kNoColour when none
  // is enabled.
  std::int32_t nearest(Colour colour);

  // The same for a colour in linear light. Inside the colour cube it is the nearest of the
  // stored colour it rounds to; outside (an error-diffused colour can be), RGB matching
  // measures on the extended sRGB scale and perceptual matching in L*a*b* of the colour itself.
  std::int32_t nearest(const LinearRgb& colour);

 private:
  const Catalogue& catalogue_;
  Matching matching_;
  PerceptualPalette perceptual_;
  PerceptualBoxes boxes_;
  std::vector<std::uint8_t> known_;  // index + 1 per colour; 0: not looked up yet
  std::int32_t last_ = kNoColour;    // the last colour looked up
};

// Throws Error unless some colour of `catalogue` is enabled: a picture reduced to no colour could
// hold no brick.
void RequireEnabledColour(const Catalogue& catalogue);

// The reduced picture by CIEDE2000: every pixel of `source` replaced by the Value of its
// perceptually nearest enabled colour. Throws Error when no colour is enabled.
Picture ReducePicturePerceptual(const Catalogue& catalogue, const Picture& source);

}  // namespace tilemond
