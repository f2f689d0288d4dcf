/*
 * Finds the enabled brick colour nearest to a given colour, by CIEDE2000 or by RGB distance. For
 * perceptual matching of 8-bit colours the RGB cube is cut into boxes: the first colour met in a
 * box makes fill list the brick colours that can be nearest there, and later ones choose from that
 * list. The choice goes in stages, from cheap ranges of the squared difference (firstTest) to
 * narrower ranges and at last full differences (finish), and is remembered. Since the tables fill
 * on use, a look-up changes the object.
 */
#include "core/colour/matching.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "core/base/error.h"
#include "core/base/wide_instructions.h"
#include "core/colour/lab_bounds.h"
#include "core/colour/lab_terms.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tilemond {

// The entries stand in catalogue order and carry their catalogue index, since disabled colours
// leave gaps between an entry's place and its index.
PerceptualPalette::PerceptualPalette(const Catalogue& catalogue) {
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    const PaletteColour& p = catalogue.Palette[i];
    if (p.Enabled) entries_.push_back({i, LabOf(MakeColour(p.Red, p.Green, p.Blue))});
  }
}

std::int32_t PerceptualPalette::nearest(const Lab& pixel, std::int32_t hint) const {
  if (entries_.empty()) return kNoColour;
  // The hinted colour's difference is taken first; it bounds the search, and every colour that
  // is certainly farther is passed over without its full difference.
  const auto hinted = std::find_if(entries_.begin(), entries_.end(),
                                   [hint](const Entry& e) { return e.index == hint; });
  // A hint that names no enabled colour does no harm: the first entry then gives the starting
  // bound.
  const Entry& first = hinted == entries_.end() ? entries_.front() : *hinted;
  std::int32_t result = first.index;
  double best = Ciede2000(pixel, first.lab);
  for (const Entry& e : entries_) {
    if (&e == &first || Ciede2000Exceeds(pixel, e.lab, best)) continue;
    const double d = Ciede2000(pixel, e.lab);
    // The hinted colour is measured out of order, so a tie needs the index compared. With colour 7
    // hinted and colour 3 equally far, the answer is 3, as it would be without the hint.
    if (d < best || (d == best && e.index < result)) {
      best = d;
      result = e.index;
    }
  }
  return result;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Tells the code further down that the wide functions are compiled in; whether the processor can
// run them is asked at run time.
#define TILEMOND_WIDE_MATCHING 1

namespace {

bool CanMatchWide() { return WideInstructions(); }

// Steps of GroupRanges on four numbers at once.
using V = __m256d;
// The target attribute lets these helpers use AVX2 in a build that does not assume it. They are
// inlined by force, so a function that calls them must carry the same target.
#define TILEMOND_WIDE [[gnu::target("avx2"), gnu::always_inline]] inline
TILEMOND_WIDE V All(double x) { return _mm256_set1_pd(x); }
TILEMOND_WIDE V Load(const double* x) { return _mm256_loadu_pd(x); }
// Goes by x^2, x^4 and x^6 to x^7. Another order of the products could round differently.
TILEMOND_WIDE V Pow7(V x) {
  const V x2 = _mm256_mul_pd(x, x);
  return _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(x2, x2), x2), x);
}
// -0.0 has the sign bit alone set, so clearing that bit gives the absolute value.
TILEMOND_WIDE V Magnitude(V x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
// `yes` where `condition` holds, else `no`.
TILEMOND_WIDE V Pick(V condition, V yes, V no) { return _mm256_blendv_pd(no, yes, condition); }
// std::max(a, b): a unless b is the greater.
TILEMOND_WIDE V Larger(V a, V b) { return Pick(_mm256_cmp_pd(a, b, _CMP_LT_OQ), b, a); }
// h^2 - k |c| h and h^2 + k |c| h, as SquaredWithin's lowering and raising.
TILEMOND_WIDE V Lowering(V h, V k, V ac) {
  return _mm256_sub_pd(_mm256_mul_pd(h, h), _mm256_mul_pd(_mm256_mul_pd(k, ac), h));
}
TILEMOND_WIDE V Raising(V h, V k, V ac) {
  return _mm256_add_pd(_mm256_mul_pd(h, h), _mm256_mul_pd(_mm256_mul_pd(k, ac), h));
}
#undef TILEMOND_WIDE

// A colour four times side by side.
struct WidePixel {
  V L, a, b, chroma;
};

[[gnu::target("avx2"), gnu::always_inline]] inline WidePixel WideOf(const LabChroma& colour) {
  return {All(colour.lab.L), All(colour.lab.a), All(colour.lab.b), All(colour.chroma)};
}

// lab_terms::SquaredWithin of the colour `p` against the four kept colours of `k`, step by step
// as it computes it (so that the range of each is the same), each range's low end raised to the
// colour's least over the box.
[[gnu::target("avx2"), gnu::always_inline]] inline void GroupRanges(
    const PerceptualBoxes::KeptLanes& k, const WidePixel& p, V* low, V* high) {
  // The ranges are of the squared difference, which spares a square root at the end. The pixel's
  // hue weighting and rotation are not worked out: the box's low and high values for them stand
  // in, and that is why the result is a range.
  const V zero = _mm256_setzero_pd();
  const V one = All(1);
  const V half = All(0.5);  // halving is exact, as a division by 2 is
  const V k25 = All(lab_terms::k25Pow7);
  const V L = Load(k.L);
  const V b = Load(k.b);
  // LightnessTerm(pixel L, L).
  const V lMean = _mm256_mul_pd(_mm256_add_pd(p.L, L), half);
  // The lightness weight is least at a mean of 50. A pixel of L 40 and a kept colour of L 60 have
  // offset 0 and weight 1, so the term is the full 20.
  const V lOffset = _mm256_sub_pd(lMean, All(50));
  const V lOffset2 = _mm256_mul_pd(lOffset, lOffset);
  const V sl = _mm256_add_pd(one, _mm256_div_pd(_mm256_mul_pd(All(0.015), lOffset2),
                                                _mm256_sqrt_pd(_mm256_add_pd(All(20), lOffset2))));
  const V lightness = _mm256_div_pd(_mm256_sub_pd(L, p.L), sl);
  // TermsOf.
  const V chromaMean7 = Pow7(_mm256_mul_pd(_mm256_add_pd(p.chroma, Load(k.chroma)), half));
  // The factor that stretches a: close to 1.5 for near-greys, falling towards 1 as the mean chroma
  // grows. It depends on both colours, so a1 has to be computed per pair although the pixel is the
  // same in all lanes.
  const V g1 = _mm256_add_pd(
      one, _mm256_mul_pd(All(0.5),
                         _mm256_sub_pd(one, _mm256_sqrt_pd(_mm256_div_pd(
                                                chromaMean7, _mm256_add_pd(chromaMean7, k25))))));
  const V a1 = _mm256_mul_pd(g1, p.a);
  const V a2 = _mm256_mul_pd(g1, Load(k.a));
  const V c1 = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(a1, a1), _mm256_mul_pd(p.b, p.b)));
  const V c2 = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(a2, a2), _mm256_mul_pd(b, b)));
  // The squared hue difference without angles: (3, 4) and (4, 3) both have chroma 5, and 2 * (25 -
  // 12 - 12) is 2. Rounding can take it just below 0 for equal hues, and the square root further
  // down would then be NaN.
  const V deltaH2 = Larger(
      zero, _mm256_mul_pd(All(2),
                          _mm256_sub_pd(_mm256_sub_pd(_mm256_mul_pd(c1, c2), _mm256_mul_pd(a1, a2)),
                                        _mm256_mul_pd(p.b, b))));
  // SquaredWithin.
  const V cMean = _mm256_mul_pd(_mm256_add_pd(c1, c2), half);
  const V c =
      _mm256_div_pd(_mm256_sub_pd(c2, c1), _mm256_add_pd(one, _mm256_mul_pd(All(0.045), cMean)));
  const V deltaH = _mm256_sqrt_pd(deltaH2);
  const V hueScale = _mm256_mul_pd(All(0.015), cMean);
  // The weight divides, so the box's highest weight gives the least hue term and its lowest weight
  // the greatest.
  const V hLeast =
      _mm256_div_pd(deltaH, _mm256_add_pd(one, _mm256_mul_pd(hueScale, Load(k.weightHigh))));
  const V hMost =
      _mm256_div_pd(deltaH, _mm256_add_pd(one, _mm256_mul_pd(hueScale, Load(k.weightLow))));
  const V sineLow = Load(k.sineLow);
  const V sineHigh = Load(k.sineHigh);
  const V slight = _mm256_cmp_pd(sineHigh, All(1e-6), _CMP_LT_OQ);
  const V cMean7 = Pow7(cMean);
  // Where the sine is slight, 2 is used as the greatest value the rotation factor can approach and
  // the low end of k is set to 0, so that the range still encloses the true value.
  const V rotation = Pick(
      slight, All(2),
      _mm256_mul_pd(All(2), _mm256_sqrt_pd(_mm256_div_pd(cMean7, _mm256_add_pd(cMean7, k25)))));
  const V kLeast = Pick(slight, zero, _mm256_mul_pd(Larger(zero, sineLow), rotation));
  const V kMost = _mm256_mul_pd(sineHigh, rotation);
  // Has the sign of the sine of the hue difference, which tells the direction of the turn from the
  // pixel to the kept colour without computing an angle.
  const V cross = _mm256_sub_pd(_mm256_mul_pd(a1, b), _mm256_mul_pd(p.b, a2));
  // For nearly parallel or opposite hues rounding could decide the sign, so it counts as unknown.
  // With a grey, where c1 or c2 is 0, the comparison is 0 > 0 and the sign is unknown too.
  const V hueKnown =
      _mm256_cmp_pd(Magnitude(cross), _mm256_mul_pd(_mm256_mul_pd(All(1e-6), c1), c2), _CMP_GT_OQ);
  const V signKnown = _mm256_and_pd(hueKnown, _mm256_cmp_pd(c, zero, _CMP_NEQ_OQ));
  // True when chroma and hue differences have the same sign: for c > 0 and cross > 0 it is true
  // xor false, for both negative false xor true.
  const V same =
      _mm256_xor_pd(_mm256_cmp_pd(c, zero, _CMP_GT_OQ), _mm256_cmp_pd(cross, zero, _CMP_LE_OQ));
  // With the same sign the rotation lowers the sum, with opposite signs it raises it. Where the
  // sign is unknown both masks are clear, and the picks below take the lowest low end and the
  // highest high end.
  const V positive = _mm256_and_pd(signKnown, same);
  const V negative = _mm256_andnot_pd(same, signKnown);
  const V ac = Magnitude(c);
  // std::clamp(v, low, high): low when v is below it, else high when v is above that.
  const V middle = _mm256_mul_pd(_mm256_mul_pd(kMost, ac), half);
  // h^2 - k |c| h is least at h = k |c| / 2, so that point is taken if it lies in the range, else
  // the nearer end. With k |c| = 6 the least is at 3; for h from 4 to 5 it is at 4, where the
  // value is 16 - 24 = -8.
  const V clamped = Pick(_mm256_cmp_pd(middle, hLeast, _CMP_LT_OQ), hLeast,
                         Pick(_mm256_cmp_pd(hMost, middle, _CMP_LT_OQ), hMost, middle));
  // Raising grows with both h and k, so its least is at the low end of each.
  const V least = Pick(negative, Raising(hLeast, kLeast, ac), Lowering(clamped, kMost, ac));
  // Lowering is a parabola open upwards in h, so its greatest value lies at one end of the range;
  // which end depends on k |c|, so both are tried.
  const V most = Pick(positive, Larger(Lowering(hLeast, kLeast, ac), Lowering(hMost, kLeast, ac)),
                      Raising(hMost, kMost, ac));
  const V base = _mm256_add_pd(_mm256_mul_pd(lightness, lightness), _mm256_mul_pd(c, c));
  // Widens the range at both ends by a share of its terms and a tiny fixed amount, so that
  // rounding does not rule out a colour that is nearest or tied.
  const V slack = _mm256_add_pd(
      _mm256_mul_pd(All(1e-9), _mm256_add_pd(_mm256_add_pd(base, _mm256_mul_pd(hMost, hMost)),
                                             _mm256_mul_pd(_mm256_mul_pd(kMost, ac), hMost))),
      All(1e-12));
  *low =
      Larger(Larger(zero, _mm256_sub_pd(_mm256_add_pd(base, least), slack)), Load(k.leastSquared));
  *high = _mm256_add_pd(_mm256_add_pd(base, most), slack);
}

// Writes the four ranges to `ranges` and returns the least high end.
[[gnu::target("avx2"), gnu::always_inline]] inline double Store(V low, V high, Interval* ranges) {
  // The aligned store below faults on an address that is not a multiple of 32.
  alignas(32) double lows[4];
  alignas(32) double highs[4];
  _mm256_store_pd(lows, low);
  _mm256_store_pd(highs, high);
  for (int lane = 0; lane < 4; ++lane) ranges[lane] = {lows[lane], highs[lane]};
  return std::min({highs[0], highs[1], highs[2], highs[3]});
}

// Goes on with `test` from its next group, one group at a time, and stops before the first group
// whose least over the box lies beyond the least high end so far: the groups come nearest over
// the box first.
[[gnu::target("avx2"), gnu::always_inline]] inline void GoOn(PerceptualBoxes::WideTest& test,
                                                             const WidePixel& p) {
  // The first lane holds the group's smallest leastSquared, because fill sorts the colours before
  // it packs them. The starting bound is infinite, so a fresh test takes its first group.
  for (; test.done < test.count &&
         test.groups[test.done].leastSquared[0] <= test.bound * PerceptualBoxes::kApart;
       ++test.done) {
    V low, high;
    GroupRanges(test.groups[test.done], p, &low, &high);
    // Writes four ranges even for a group that is partly padding, so the buffer needs room for the
    // count rounded up to a multiple of 4.
    test.bound = std::min(test.bound, Store(low, high, test.ranges + 4 * test.done));
  }
}

}  // namespace

[[gnu::target("avx2")]] void PerceptualBoxes::RangesWide(WideTest& test) {
  GoOn(test, WideOf(test.colour));
}

// The first groups of the two (a box keeps two colours or more, so each has one) go side by side,
// so that neither waits on the other's divisions and square roots.
[[gnu::target("avx2")]] void PerceptualBoxes::RangesWideTwo(WideTest& first, WideTest& second) {
  // Both tests must have their own ranges buffer, as their results are written in turn and read
  // after both are finished.
  const WidePixel firstPixel = WideOf(first.colour);
  const WidePixel secondPixel = WideOf(second.colour);
  V firstLow, firstHigh, secondLow, secondHigh;
  GroupRanges(first.groups[0], firstPixel, &firstLow, &firstHigh);
  GroupRanges(second.groups[0], secondPixel, &secondLow, &secondHigh);
  first.bound = Store(firstLow, firstHigh, first.ranges);
  second.bound = Store(secondLow, secondHigh, second.ranges);
  // GoOn resumes at the second group; left at 0, it would repeat the work of the first.
  first.done = second.done = 1;
  GoOn(first, firstPixel);
  GoOn(second, secondPixel);
}
#endif

PerceptualBoxes::WideTest PerceptualBoxes::wideTest(const LabChroma& colour, const Listed& listed,
                                                    Interval* ranges) const {
  // The count is rounded up to whole groups: 5 kept colours make 2. The pointer leads into lanes_,
  // so the test must be used up before fill adds to that table.
  return {lanes_.data() + listed.lanes,
          (listed.count + 3) / 4,
          colour,
          ranges,
          std::numeric_limits<double>::infinity(),
          0};
}

std::int32_t NearestColourPerceptual(const Catalogue& catalogue, Colour colour) {
  // Builds the palette anew on each call, which suits a single look-up; for many colours keep a
  // PerceptualPalette or a ColourMatcher.
  return PerceptualPalette(catalogue).nearest(LabOf(colour));
}

PerceptualBoxes::PerceptualBoxes(const Catalogue& catalogue)
    : boxes_(std::size_t{1} << 15, kUnknown),
      coarse_(std::size_t{1} << (3 * (8 - std::countr_zero(unsigned{kCoarseSide}))), kUnknown) {
  // From here on a colour has two numbers: its place in enabled_, which also indexes bounds_ and
  // factors_ and fills the coarse lists, and its catalogue index, which is what the look-ups
  // return.
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    const PaletteColour& p = catalogue.Palette[i];
    if (!p.Enabled) continue;
    everyColour_.push_back(static_cast<std::uint32_t>(enabled_.size()));
    enabled_.push_back({i, LabOf(MakeColour(p.Red, p.Green, p.Blue))});
  }
  bounds_.assign(enabled_.size(), Interval{kRuledOut, kRuledOut});
  factors_.resize(enabled_.size());
  // Two halves of kMostKept ranges, so that decideTwo can hold the ranges of two colours at once.
  ranges_.resize(2 * kMostKept);
#ifdef TILEMOND_WIDE_MATCHING
  // Has to be settled before the first box is filled, since fill packs the lanes for the wide test
  // when this is set.
  wide_ = CanMatchWide();
#endif
}

std::int32_t PerceptualBoxes::slow(Colour colour, std::size_t box) {
  if (enabled_.empty()) return kNoColour;
  // An entry is kUnknown, or kSingle with the catalogue index of the box's one possible colour, or
  // else a place in listed_. Filling comes first, because kUnknown does not carry the kSingle bit
  // and would be taken for a place.
  std::uint32_t& entry = boxes_[box];
  if (entry == kUnknown) entry = fill(colour);
  if (entry & kSingle) return static_cast<std::int32_t>(entry & ~kSingle);
  const Listed& listed = listed_[entry];
  std::uint8_t& known = listed.answers[PlaceOf(colour)];
  // Answers are kept as index + 1, so that 0 can mean not yet decided: colour 0 is stored as 1.
  if (known == 0) known = static_cast<std::uint8_t>(decide(LabOf(colour), listed) + 1);
  return known - 1;
}

std::int32_t PerceptualBoxes::decide(const Lab& lab, const Listed& listed) {
  const LabChroma colour = WithChroma(lab);
  double bound = 0;
  std::uint32_t count = 0;
  firstTest(colour, listed, ranges_.data(), &bound, &count);
  return finish(colour, listed, ranges_.data(), bound, count);
}

// Gives the same answers as decide on each colour in turn; the pairing exists to overlap the slow
// divisions and roots. Both entries must still be undecided and belong to different colours.
void PerceptualBoxes::decideTwo(const Pending& first, const Pending& second, const Colour* in) {
  const Listed& firstListed = listed_[first.listed];
  const Listed& secondListed = listed_[second.listed];
  const LabChroma firstColour = WithChroma(LabOf(in[first.x]));
  const LabChroma secondColour = WithChroma(LabOf(in[second.x]));
  Interval* const firstRanges = ranges_.data();
  Interval* const secondRanges = ranges_.data() + kMostKept;
  double firstBound = 0;
  double secondBound = 0;
  std::uint32_t firstCount = 0;
  std::uint32_t secondCount = 0;
#ifdef TILEMOND_WIDE_MATCHING
  if (wide_) {
    WideTest firstWide = wideTest(firstColour, firstListed, firstRanges);
    WideTest secondWide = wideTest(secondColour, secondListed, secondRanges);
    RangesWideTwo(firstWide, secondWide);
    firstBound = firstWide.bound;
    secondBound = secondWide.bound;
    // Groups are counted in fours, padding included: 5 kept colours tested in 2 groups give 8, cut
    // back to 5 so that finish does not read beyond the box's list.
    firstCount = std::min(firstListed.count, static_cast<std::uint32_t>(4 * firstWide.done));
    secondCount = std::min(secondListed.count, static_cast<std::uint32_t>(4 * secondWide.done));
  } else
#endif
  {
    firstTest(firstColour, firstListed, firstRanges, &firstBound, &firstCount);
    firstTest(secondColour, secondListed, secondRanges, &secondBound, &secondCount);
  }
  *first.known = static_cast<std::uint8_t>(
      finish(firstColour, firstListed, firstRanges, firstBound, firstCount) + 1);
  *second.known = static_cast<std::uint8_t>(
      finish(secondColour, secondListed, secondRanges, secondBound, secondCount) + 1);
}

// Hands back the ranges of the first `count` kept colours and the least high end among them. Those
// after `count` have no range written and are already ruled out, so finish must not look at them.
void PerceptualBoxes::firstTest(const LabChroma& colour, const Listed& listed, Interval* ranges,
                                double* bound, std::uint32_t* count) {
  // A colour whose least difference lies beyond the greatest of another can be neither nearest
  // nor tied.
#ifdef TILEMOND_WIDE_MATCHING
  if (wide_) {
    // Four kept colours at a step; each range is also no less than the colour's least over the
    // box.
    WideTest test = wideTest(colour, listed, ranges);
    RangesWide(test);
    *bound = test.bound;
    *count = std::min(listed.count, static_cast<std::uint32_t>(4 * test.done));
    return;
  }
#endif
  // The kept colours come nearest over the box first: once one's least difference over the
  // whole box lies beyond, so do those of all after it.
  const Kept* kept = kept_.data() + listed.first;
  double least = std::numeric_limits<double>::infinity();
  std::uint32_t k = 0;
  // With no range known the bound is infinite and the first colour is measured. Its high end then
  // starts to cut the list short, and each later one can lower it further.
  for (; k < listed.count && kept[k].leastSquared <= least * kApart; ++k) {
    const double lightness = lab_terms::LightnessTerm(colour.lab.L, kept[k].colour.lab.L);
    ranges[k] = lab_terms::SquaredWithin(colour, kept[k].colour, kept[k].factors, lightness);
    least = std::min(least, ranges[k].high);
  }
  *bound = least;
  *count = k;
}

std::int32_t PerceptualBoxes::finish(const LabChroma& colour, const Listed& listed,
                                     Interval* ranges, double bound, std::uint32_t count) {
  // kept and ranges run in parallel: place k means the same colour in both, in the scalar test as
  // in the wide one.
  const Kept* kept = kept_.data() + listed.first;
  // When one is left it is the answer. Else the ranges of those left are narrowed by their own
  // hue weighting in place of the box's, and if that leaves more than one, their full
  // differences decide.
  const auto ruleOut = [&]() {
    const double cut = bound * kApart;
    std::uint32_t left = 0;
    std::int32_t only = kNoColour;
    for (std::uint32_t k = 0; k < count; ++k) {
      if (ranges[k].low > cut) {
        // Infinity marks the colour as out. The loops below skip it by this mark, and a second
        // call of ruleOut drops it again, as it lies above the cut.
        ranges[k].low = std::numeric_limits<double>::infinity();
        continue;
      }
      ++left;
      // Holds the last colour left, which is the answer when it is also the only one; otherwise
      // kNoColour tells the caller to go on.
      only = kept[k].index;
    }
    return left == 1 ? only : kNoColour;
  };
  std::int32_t result = ruleOut();
  if (result != kNoColour) return result;
  const Lab& lab = colour.lab;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (ranges[k].low == std::numeric_limits<double>::infinity()) continue;
    const Kept& c = kept[k];
    // The pair's terms without angles serve both its hue weighting and its range.
    const double lightness = lab_terms::LightnessTerm(lab.L, c.colour.lab.L);
    const lab_terms::HueFreeTerms terms =
        lab_terms::TermsOf(lab, colour.chroma, c.colour.lab, c.colour.chroma);
    ranges[k] = lab_terms::SquaredWithinOf(
        lab, c.colour.lab, terms, lab_terms::PairHueFactorsOf(lab, c.colour.lab, terms, c.factors),
        lightness);
    // The bound can only fall here. The second ruleOut waits for the loop's end, so that the
    // colours narrowed early are also held against the final bound.
    bound = std::min(bound, ranges[k].high);
  }
  result = ruleOut();
  if (result != kNoColour) return result;
  double best = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (ranges[k].low == std::numeric_limits<double>::infinity()) continue;
    const double d = Ciede2000(lab, kept[k].colour.lab);
    // The kept colours are in order of their least difference over the box, not of index, so the
    // lower index must be picked explicitly on a tie.
    if (result == kNoColour || d < best || (d == best && kept[k].index < result)) {
      best = d;
      result = kept[k].index;
    }
  }
  return result;
}

void PerceptualBoxes::nearestRow(const Colour* in, Colour* out, std::size_t count,
                                 const Colour* values) {
  // Without an enabled colour `out` is left as it was; callers that need a full row must check
  // beforehand, as ReducePicturePerceptual does.
  if (enabled_.empty()) return;
  // The row is done in two passes. Pixels whose answer is known are written at once, while the
  // undecided are gathered, so that they can be decided in pairs.
  pending_.clear();
  for (std::size_t x = 0; x < count; ++x) {
    const Colour colour = in[x];
    const std::size_t box = BoxOf(colour);
    std::uint32_t entry = boxes_[box];
    if (!(entry & kSingle)) {
      if (entry == kUnknown) entry = boxes_[box] = fill(colour);
      if (!(entry & kSingle)) {
        // The address stays good while later pixels fill more boxes, because the answers live in
        // separately allocated chunks. listed_ itself may move as it grows, so the pending entry
        // notes a place in it and not a pointer.
        std::uint8_t* known = listed_[entry].answers + PlaceOf(colour);
        if (*known == 0) {
          pending_.push_back({x, entry, known});
          continue;
        }
        // Puts a remembered answer in the form of a single-colour entry, so that both cases share
        // the write below.
        entry = kSingle | static_cast<std::uint32_t>(*known - 1);
      }
    }
    out[x] = values[entry & ~kSingle];
  }
  // A colour met twice in the row is decided once, unless it is met in the same pair.
  std::size_t i = 0;
  for (; i + 1 < pending_.size(); i += 2) {
    const Pending& first = pending_[i];
    const Pending& second = pending_[i + 1];
    // An earlier pair may have settled either colour meanwhile. Two equal colours share one answer
    // byte and also go the other way, where the second finds the byte set by the first and is not
    // decided again.
    if (*first.known == 0 && *second.known == 0 && first.known != second.known) {
      decideTwo(first, second, in);
      continue;
    }
    for (const Pending* p : {&first, &second}) {
      if (*p->known == 0) {
        *p->known = static_cast<std::uint8_t>(decide(LabOf(in[p->x]), listed_[p->listed]) + 1);
      }
    }
  }
  // With an odd number pending the last has no partner: of 5, the loop takes 4 and this one is
  // decided alone.
  if (i < pending_.size() && *pending_[i].known == 0) {
    const Pending& p = pending_[i];
    *p.known = static_cast<std::uint8_t>(decide(LabOf(in[p.x]), listed_[p.listed]) + 1);
  }
  // Waits until all pending answers are in, as a repeated colour may get its answer from another
  // pixel's entry.
  for (const Pending& p : pending_) out[p.x] = values[*p.known - 1];
}

// Sets bounds_ and factors_ for the colours listed in `from` and returns the least high end. Other
// colours keep values from earlier boxes, so a caller should read just the ones it passed, and
// before the next call.
double PerceptualBoxes::bound(const LabBox& box, const std::uint32_t* from, std::size_t count) {
  // The colours are bounded nearest to the box's middle first, so that the smallest greatest
  // difference is soon small; a colour whose terms without angles alone exceed it need no more.
  const Lab middle{(box.L.low + box.L.high) / 2, (box.a.low + box.a.high) / 2,
                   (box.b.low + box.b.high) / 2};
  // Plain squared distance in Lab. It merely sets the order of work, so it need not agree with
  // CIEDE2000.
  const auto apart = [&middle](const Lab& lab) {
    return (lab.L - middle.L) * (lab.L - middle.L) + (lab.a - middle.a) * (lab.a - middle.a) +
           (lab.b - middle.b) * (lab.b - middle.b);
  };
  order_.resize(count);
  for (std::size_t i = 0; i < count; ++i) order_[i] = {apart(enabled_[from[i]].lab), from[i]};
  std::sort(order_.begin(), order_.end());
  double least = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::size_t k = order_[i].second;
    if (i == 0) {
      // The first colour has no bound to be held against and is measured in full; its high end
      // becomes the bound for the next.
      bounds_[k] = Ciede2000Over(box, enabled_[k].lab, &factors_[k]);
      least = bounds_[k].high;
      continue;
    }
    bounds_[k] = Ciede2000OverWithin(box, enabled_[k].lab, least, &factors_[k]);
    if (bounds_[k].low > least) {
      bounds_[k] = Interval{kRuledOut, kRuledOut};
      continue;
    }
    least = std::min(least, bounds_[k].high);
  }
  // The bound falls as the loop goes on, so an early colour may now lie beyond it. If the first
  // has the range 7 to 9 and a later one 4 to 6, the result is 6 and the first is still in
  // bounds_; callers therefore compare each low end once more.
  return least;
}

std::pair<std::uint32_t, std::uint32_t> PerceptualBoxes::coarse(Colour colour) {
  constexpr int kShift = std::countr_zero(unsigned{kCoarseSide});
  constexpr int kBits = 8 - kShift;
  constexpr Colour kMask = (1 << kBits) - 1;
  // The top kBits bits of the three channels side by side, red highest. Were the coarse side 32,
  // the shift would be 5, leaving 3 bits a channel and 512 boxes.
  const std::size_t place = ((colour >> (16 + kShift)) & kMask) << (2 * kBits) |
                            ((colour >> (8 + kShift)) & kMask) << kBits |
                            ((colour >> kShift) & kMask);
  std::uint32_t& entry = coarse_[place];
  if (entry == kUnknown) {
    // Clears the low bits of a channel, which turns a colour into the lowest corner of its coarse
    // box; the list then holds for the whole box, whichever colour asked first.
    constexpr Colour kLowest = (0xFF << kShift) & 0xFF;
    const LabBox box = LabBoxOf(colour & (kLowest << 16 | kLowest << 8 | kLowest), kCoarseSide);
    const double most = bound(box, everyColour_.data(), everyColour_.size());
    const auto first = static_cast<std::uint32_t>(coarseLists_.size());
    for (const std::uint32_t k : everyColour_) {
      if (bounds_[k].low <= most) coarseLists_.push_back(k);
    }
    // Packs the count into the top 8 bits and the list's start into the low 24, so a count must
    // stay below 256 and a start below 2^24.
    entry = static_cast<std::uint32_t>(coarseLists_.size() - first) << 24 | first;
  }
  return {entry & 0xFFFFFF, entry >> 24};
}

std::uint32_t PerceptualBoxes::fill(Colour colour) {
  // Only the colours that may be nearest somewhere in the coarse box around can be nearest
  // somewhere in this box.
  const auto [from, count] = coarse(colour);
  // Taken after the call of coarse, which may have added to coarseLists_ and moved it.
  const std::uint32_t* candidates = coarseLists_.data() + from;
  if (count == 1) return kSingle | static_cast<std::uint32_t>(enabled_[candidates[0]].index);
  // Clears the low three bits of each channel: 0x123456 becomes 0x103050, the lowest corner of its
  // box of 8 values a side.
  constexpr Colour kLowestOfBox = 0xF8F8F8;
  const LabBox box = LabBoxOf(colour & kLowestOfBox, kBoxSide);
  const double most = bound(box, candidates, count);
  const auto first = static_cast<std::uint32_t>(kept_.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t k = candidates[i];
    // A low end equal to the bound stays in, as such a colour could still tie. The colour that set
    // the bound stays as well, so at least one is kept.
    if (bounds_[k].low > most) continue;
    kept_.push_back({enabled_[k].index, WithChroma(enabled_[k].lab), factors_[k],
                     bounds_[k].low * bounds_[k].low});
  }
  const auto kept = static_cast<std::uint32_t>(kept_.size()) - first;
  // A box with one possible colour needs no list or answers; its entry is taken off again and the
  // index goes straight into the box table.
  if (kept == 1) {
    const std::int32_t only = kept_.back().index;
    kept_.pop_back();
    return kSingle | static_cast<std::uint32_t>(only);
  }
  const std::size_t block = listed_.size() % kBlocksPerChunk;
  // A chunk is started when the number of lists reaches a multiple of kBlocksPerChunk. make_unique
  // sets its bytes to 0, which is the mark for undecided. Earlier chunks stay where they are, so
  // pointers into them remain good.
  if (block == 0) answers_.push_back(std::make_unique<std::uint8_t[]>(kBlocksPerChunk * kBlock));
  // Sorts this box's part of kept_ alone. The early stops in firstTest and GoOn depend on this
  // order, and it must come before the packing below so that lane and list places agree.
  std::sort(kept_.begin() + first, kept_.end(),
            [](const Kept& x, const Kept& y) { return x.leastSquared < y.leastSquared; });
  const auto lanes = static_cast<std::uint32_t>(lanes_.size());
  if (wide_) {
    for (std::uint32_t k = 0; k < kept; k += 4) {
      KeptLanes group{};
      for (std::uint32_t lane = 0; lane < 4; ++lane) {
        // The last group is filled up with the last colour: with 5 kept, the second group holds
        // colour 4 four times. A repeat cannot change the least high end, and the callers cut the
        // count back.
        const Kept& c = kept_[first + std::min(k + lane, kept - 1)];
        group.L[lane] = c.colour.lab.L;
        group.a[lane] = c.colour.lab.a;
        group.b[lane] = c.colour.lab.b;
        group.chroma[lane] = c.colour.chroma;
        group.weightLow[lane] = c.factors.weight.low;
        group.weightHigh[lane] = c.factors.weight.high;
        group.sineLow[lane] = c.factors.rotationSine.low;
        group.sineHigh[lane] = c.factors.rotationSine.high;
        group.leastSquared[lane] = c.leastSquared;
      }
      lanes_.push_back(group);
    }
  }
  listed_.push_back({first, kept, answers_.back().get() + block * kBlock, lanes});
  // The place of the list just added, which the callers store as the box's entry.
  return static_cast<std::uint32_t>(listed_.size() - 1);
}

ColourMatcher::ColourMatcher(const Catalogue& catalogue, Matching matching)
    : catalogue_(catalogue), matching_(matching), perceptual_(catalogue), boxes_(catalogue) {}

std::int32_t ColourMatcher::nearest(Colour colour) {
  // The answer is also remembered as the hint for the next colour outside the cube.
  if (matching_ == Matching::kPerceptual) return last_ = boxes_.nearest(colour);
  const Colour c = colour & 0xFFFFFF;
  // One byte per colour holds index + 1, so the memory is 16 MB whatever the picture.
  constexpr int kMostRemembered = 254;
  // Index 253, the highest of 254 colours, is stored as 254 and fits the byte. A larger catalogue
  // is searched afresh for each colour.
  if (catalogue_.ColourCount > kMostRemembered) return NearestColour(catalogue_, c);
  // The table is made on first use, so a matcher that never gets here does not pay for it.
  if (known_.empty()) known_.assign(std::size_t{1} << 24, 0);
  std::uint8_t& known = known_[static_cast<std::size_t>(c)];
  if (known == 0) {
    const std::int32_t index = NearestColour(catalogue_, c);
    // Returned before anything is stored, so the byte stays 0.
    if (index == kNoColour) return kNoColour;
    known = static_cast<std::uint8_t>(index + 1);
  }
  return known - 1;
}

std::int32_t ColourMatcher::nearest(const LinearRgb& colour) {
  const auto inCube = [](double channel) { return channel >= 0 && channel <= 1; };
  // Inside the cube the colour is brought to 8 bits a channel and goes through the remembered
  // look-ups. Carried error can push a colour outside, where rounding to a channel would lose the
  // excess, so it is measured as it is. A NaN fails the test and also counts as outside.
  if (inCube(colour.red) && inCube(colour.green) && inCube(colour.blue)) {
    return nearest(MakeColour(ChannelOfLinear(colour.red), ChannelOfLinear(colour.green),
                              ChannelOfLinear(colour.blue)));
  }
  // The last answer serves as the hint: successive colours are often alike, and a close first
  // guess lets the search pass over more of the palette.
  if (matching_ == Matching::kPerceptual) return last_ = perceptual_.nearest(LabOf(colour), last_);
  const double red = EncodedOfLinear(colour.red);
  const double green = EncodedOfLinear(colour.green);
  const double blue = EncodedOfLinear(colour.blue);
  return FirstNearest(catalogue_, [&](std::int32_t i) {
    return SquaredRgbDistance(catalogue_.Palette[i], red, green, blue);
  });
}

void RequireEnabledColour(const Catalogue& catalogue) {
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    if (catalogue.Palette[i].Enabled) return;
  }
  throw Error("No brick colour is ticked. Tick at least one colour to reduce the picture to.");
}

Picture ReducePicturePerceptual(const Catalogue& catalogue, const Picture& source) {
  // Must precede the rows: with nothing enabled nearestRow would return without writing a pixel.
  RequireEnabledColour(catalogue);
  // One set of boxes serves the whole picture, so lists and answers found in one row are reused in
  // the next.
  PerceptualBoxes boxes(catalogue);
  std::vector<Colour> values;
  values.reserve(static_cast<std::size_t>(catalogue.ColourCount));
  // Disabled colours are included to keep the places equal to the catalogue indices that
  // nearestRow looks up.
  for (int i = 0; i < catalogue.ColourCount; ++i) values.push_back(catalogue.Palette[i].Value);
  Picture reduced(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y) {
    boxes.nearestRow(source.row(y), reduced.row(y), static_cast<std::size_t>(source.width()),
                     values.data());
  }
  return reduced;
}

}  // namespace tilemond
