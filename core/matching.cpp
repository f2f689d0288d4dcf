#include "matching.h"

#include <algorithm>
#include <limits>

#include "error.h"
#include "lab_bounds.h"
#include "lab_terms.h"

namespace tilemond {

// Each entry keeps its catalogue index, which is not its place in entries_: with only slots 0 and
// 2 enabled, entries_[1].index is 2.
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
  const Entry& first = hinted == entries_.end() ? entries_.front() : *hinted;
  std::int32_t result = first.index;
  double best = Ciede2000(pixel, first.lab);
  for (const Entry& e : entries_) {
    if (&e == &first || Ciede2000Exceeds(pixel, e.lab, best)) continue;
    const double d = Ciede2000(pixel, e.lab);
    if (d < best || (d == best && e.index < result)) {
      best = d;
      result = e.index;
    }
  }
  return result;
}

// Converts the whole palette to Lab on each call, so it suits single colours; for many, keep a
// PerceptualPalette or PerceptualBoxes.
std::int32_t NearestColourPerceptual(const Catalogue& catalogue, Colour colour) {
  return PerceptualPalette(catalogue).nearest(LabOf(colour));
}

PerceptualBoxes::PerceptualBoxes(const Catalogue& catalogue)
    : boxes_(std::size_t{1} << 15, kUnknown) {
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    const PaletteColour& p = catalogue.Palette[i];
    if (p.Enabled) enabled_.push_back({i, LabOf(MakeColour(p.Red, p.Green, p.Blue))});
  }
}

std::int32_t PerceptualBoxes::slow(Colour colour, std::size_t box) {
  if (enabled_.empty()) return kNoColour;
  std::uint32_t& entry = boxes_[box];
  if (entry == kUnknown) entry = fill(colour);
  if (entry & kSingle) return static_cast<std::int32_t>(entry & ~kSingle);
  const Listed& listed = listed_[entry];
  const std::size_t place =
      static_cast<std::size_t>((RedOf(colour) % kBoxSide) * kBoxSide + GreenOf(colour) % kBoxSide) *
          kBoxSide +
      BlueOf(colour) % kBoxSide;
  std::uint8_t& known = listed.answers[place];
  if (known == 0) known = static_cast<std::uint8_t>(decide(LabOf(colour), listed) + 1);
  return known - 1;
}

std::int32_t PerceptualBoxes::decide(const Lab& lab, const Listed& listed) {
  // The ranges are squares; this margin keeps the square roots of two of them apart after
  // rounding, so that a colour ruled out cannot tie.
  constexpr double kApart = 1 + 1e-14;
  const Kept* kept = kept_.data() + listed.first;
  ranges_.resize(listed.count);
  const LabChroma colour = WithChroma(lab);
  // A colour whose least difference lies beyond the greatest of another can be neither nearest
  // nor tied. The kept colours come nearest over the box first: once one's least difference
  // over the whole box lies beyond, so do those of all after it.
  double bound = std::numeric_limits<double>::infinity();
  std::uint32_t count = 0;
  for (; count < listed.count && kept[count].leastSquared <= bound * kApart; ++count) {
    const Kept& k = kept[count];
    const double lightness = lab_terms::LightnessTerm(lab.L, k.colour.lab.L);
    ranges_[count] = lab_terms::SquaredWithin(colour, k.colour, k.factors, lightness);
    bound = std::min(bound, ranges_[count].high);
  }
  // When one is left it is the answer. Else the ranges of those left are narrowed by their own
  // hue weighting in place of the box's, and if that leaves more than one, their full
  // differences decide.
  const auto ruleOut = [&]() {
    const double cut = bound * kApart;
    std::uint32_t left = 0;
    std::int32_t only = kNoColour;
    for (std::uint32_t k = 0; k < count; ++k) {
      if (ranges_[k].low > cut) {
        ranges_[k].low = std::numeric_limits<double>::infinity();
        continue;
      }
      ++left;
      only = kept[k].index;
    }
    return left == 1 ? only : kNoColour;
  };
  std::int32_t result = ruleOut();
  if (result != kNoColour) return result;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (ranges_[k].low == std::numeric_limits<double>::infinity()) continue;
    const Kept& c = kept[k];
    const double lightness = lab_terms::LightnessTerm(lab.L, c.colour.lab.L);
    ranges_[k] = lab_terms::SquaredWithin(colour, c.colour,
                                          PairHueFactors(colour, c.colour, c.factors), lightness);
    bound = std::min(bound, ranges_[k].high);
  }
  result = ruleOut();
  if (result != kNoColour) return result;
  double best = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (ranges_[k].low == std::numeric_limits<double>::infinity()) continue;
    const double d = Ciede2000(lab, kept[k].colour.lab);
    if (result == kNoColour || d < best || (d == best && kept[k].index < result)) {
      best = d;
      result = kept[k].index;
    }
  }
  return result;
}

std::uint32_t PerceptualBoxes::fill(Colour colour) {
  constexpr Colour kLowestOfBox = 0xF8F8F8;
  const LabBox box = LabBoxOf(colour & kLowestOfBox, kBoxSide);
  // The colours are bounded nearest to the box's middle first, so that the smallest greatest
  // difference is soon small; a colour whose terms without angles alone exceed it need no more.
  const Lab middle{(box.L.low + box.L.high) / 2, (box.a.low + box.a.high) / 2,
                   (box.b.low + box.b.high) / 2};
  const auto apart = [&middle](const Lab& lab) {
    return (lab.L - middle.L) * (lab.L - middle.L) + (lab.a - middle.a) * (lab.a - middle.a) +
           (lab.b - middle.b) * (lab.b - middle.b);
  };
  order_.resize(enabled_.size());
  for (std::size_t k = 0; k < enabled_.size(); ++k) order_[k] = {apart(enabled_[k].lab), k};
  std::sort(order_.begin(), order_.end());
  bounds_.assign(enabled_.size(), Interval{kRuledOut, kRuledOut});
  factors_.resize(enabled_.size());
  double bound = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::size_t k = order_[i].second;
    if (i > 0 && Ciede2000LeastOver(box, enabled_[k].lab, bound) > bound) continue;
    bounds_[k] = Ciede2000Over(box, enabled_[k].lab, &factors_[k]);
    if (i == 0 || bounds_[k].high < bound) bound = bounds_[k].high;
  }
  const auto first = static_cast<std::uint32_t>(kept_.size());
  for (std::size_t k = 0; k < enabled_.size(); ++k) {
    if (bounds_[k].low > bound) continue;
    kept_.push_back({enabled_[k].index, WithChroma(enabled_[k].lab), factors_[k],
                     bounds_[k].low * bounds_[k].low});
  }
  const auto count = static_cast<std::uint32_t>(kept_.size()) - first;
  if (count == 1) {
    const std::int32_t only = kept_.back().index;
    kept_.pop_back();
    return kSingle | static_cast<std::uint32_t>(only);
  }
  const std::size_t block = listed_.size() % kBlocksPerChunk;
  if (block == 0) answers_.push_back(std::make_unique<std::uint8_t[]>(kBlocksPerChunk * kBlock));
  std::sort(kept_.begin() + first, kept_.end(), [](const Kept& x, const Kept& y) {
    return x.leastSquared < y.leastSquared;
  });
  listed_.push_back({first, count, answers_.back().get() + block * kBlock});
  return static_cast<std::uint32_t>(listed_.size() - 1);
}

ColourMatcher::ColourMatcher(const Catalogue& catalogue, Matching matching)
    : catalogue_(catalogue), matching_(matching), perceptual_(catalogue), boxes_(catalogue) {}

std::int32_t ColourMatcher::nearest(Colour colour) {
  // The answer is also kept as the hint for the next colour that has to be searched in full.
  if (matching_ == Matching::kPerceptual) return last_ = boxes_.nearest(colour);
  const Colour c = colour & 0xFFFFFF;
  // One byte per colour holds index + 1, so the memory is 16 MB whatever the picture.
  constexpr int kMostRemembered = 254;
  // Index + 1 must fit in a byte with 0 left for undecided. A larger catalogue is searched anew
  // each time.
  if (catalogue_.ColourCount > kMostRemembered) return NearestColour(catalogue_, c);
  // Made on first use, so perceptual matching never takes this memory.
  if (known_.empty()) known_.assign(std::size_t{1} << 24, 0);
  std::uint8_t& known = known_[static_cast<std::size_t>(c)];
  if (known == 0) {
    const std::int32_t index = NearestColour(catalogue_, c);
    // Returned without being stored, so the byte goes on meaning undecided.
    if (index == kNoColour) return kNoColour;
    known = static_cast<std::uint8_t>(index + 1);
  }
  return known - 1;
}

// A colour inside the cube is rounded to 8 bits a channel and shares the remembered answers. One
// outside has no such form and is compared with the palette unrounded.
std::int32_t ColourMatcher::nearest(const LinearRgb& colour) {
  const auto inCube = [](double channel) { return channel >= 0 && channel <= 1; };
  if (inCube(colour.red) && inCube(colour.green) && inCube(colour.blue)) {
    return nearest(MakeColour(ChannelOfLinear(colour.red), ChannelOfLinear(colour.green),
                              ChannelOfLinear(colour.blue)));
  }
  if (matching_ == Matching::kPerceptual) return last_ = perceptual_.nearest(LabOf(colour), last_);
  const double r = EncodedOfLinear(colour.red);
  const double g = EncodedOfLinear(colour.green);
  const double b = EncodedOfLinear(colour.blue);
  std::int32_t result = kNoColour;
  double best = 0;
  for (int i = 0; i < catalogue_.ColourCount; ++i) {
    const PaletteColour& p = catalogue_.Palette[i];
    if (!p.Enabled) continue;
    const double d =
        (p.Red - r) * (p.Red - r) + (p.Green - g) * (p.Green - g) + (p.Blue - b) * (p.Blue - b);
    // The strict comparison leaves a tie with the lower index.
    if (result == kNoColour || d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

void RequireEnabledColour(const Catalogue& catalogue) {
  for (int i = 0; i < catalogue.ColourCount; ++i) {
    if (catalogue.Palette[i].Enabled) return;
  }
  throw Error("No brick colour is ticked. Tick at least one colour to reduce the picture to.");
}

Picture ReducePicturePerceptual(const Catalogue& catalogue, const Picture& source) {
  RequireEnabledColour(catalogue);
  PerceptualBoxes boxes(catalogue);
  Picture reduced(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y) {
    const Colour* in = source.row(y);
    Colour* out = reduced.row(y);
    for (int x = 0; x < source.width(); ++x) out[x] = catalogue.Palette[boxes.nearest(in[x])].Value;
  }
  return reduced;
}

}  // namespace tilemond
