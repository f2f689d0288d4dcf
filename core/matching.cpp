#include "matching.h"

#include <algorithm>

#include "error.h"
#include "lab_bounds.h"

namespace tilemond {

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
  const std::uint16_t* list = lists_.data() + entry;
  const std::size_t place =
      static_cast<std::size_t>((RedOf(colour) % kBoxSide) * kBoxSide + GreenOf(colour) % kBoxSide) *
          kBoxSide +
      BlueOf(colour) % kBoxSide;
  std::uint8_t& known = known_[list[1] * kBlock + place];
  if (known == 0) {
    // The kept colour nearest to the box's last answer is measured first; it bounds the rest,
    // and those certainly farther are passed over without their full difference.
    const Lab lab = LabOf(colour);
    const std::uint16_t* kept = list + 2;
    const std::uint16_t* first = std::find_if(
        kept, kept + list[0], [&](std::uint16_t k) { return enabled_[k].index == lastOfBox_; });
    if (first == kept + list[0]) first = kept;
    std::int32_t result = enabled_[*first].index;
    double best = Ciede2000(lab, enabled_[*first].lab);
    for (const std::uint16_t* k = kept; k != kept + list[0]; ++k) {
      const Entry& e = enabled_[*k];
      if (k == first || Ciede2000Exceeds(lab, e.lab, best)) continue;
      const double d = Ciede2000(lab, e.lab);
      if (d < best || (d == best && e.index < result)) {
        best = d;
        result = e.index;
      }
    }
    lastOfBox_ = result;
    known = static_cast<std::uint8_t>(result + 1);
  }
  return known - 1;
}

std::uint32_t PerceptualBoxes::fill(Colour colour) {
  constexpr Colour kLowestOfBox = 0xF8F8F8;
  const LabBox box = LabBoxOf(colour & kLowestOfBox, kBoxSide);
  std::vector<Interval> bounds;
  bounds.reserve(enabled_.size());
  double bound = 0;
  for (const Entry& e : enabled_) {
    bounds.push_back(Ciede2000Over(box, e.lab));
    if (bounds.size() == 1 || bounds.back().high < bound) bound = bounds.back().high;
  }
  const auto start = static_cast<std::uint32_t>(lists_.size());
  lists_.push_back(0);
  lists_.push_back(static_cast<std::uint16_t>(known_.size() / kBlock));
  for (std::size_t k = 0; k < enabled_.size(); ++k) {
    if (bounds[k].low > bound) continue;
    lists_.push_back(static_cast<std::uint16_t>(k));
    ++lists_[start];
  }
  if (lists_[start] == 1) {
    const std::int32_t only = enabled_[lists_[start + 2]].index;
    lists_.resize(start);
    return kSingle | static_cast<std::uint32_t>(only);
  }
  known_.resize(known_.size() + kBlock, 0);
  return start;
}

ColourMatcher::ColourMatcher(const Catalogue& catalogue, Matching matching)
    : catalogue_(catalogue), matching_(matching), perceptual_(catalogue), boxes_(catalogue) {}

std::int32_t ColourMatcher::nearest(Colour colour) {
  if (matching_ == Matching::kPerceptual) return last_ = boxes_.nearest(colour);
  const Colour c = colour & 0xFFFFFF;
  // One byte per colour holds index + 1, so the memory is 16 MB whatever the picture.
  constexpr int kMostRemembered = 254;
  if (catalogue_.ColourCount > kMostRemembered) return NearestColour(catalogue_, c);
  if (known_.empty()) known_.assign(std::size_t{1} << 24, 0);
  std::uint8_t& known = known_[static_cast<std::size_t>(c)];
  if (known == 0) {
    const std::int32_t index = NearestColour(catalogue_, c);
    if (index == kNoColour) return kNoColour;
    known = static_cast<std::uint8_t>(index + 1);
  }
  return known - 1;
}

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
