#include "matching.h"

#include <algorithm>

#include "error.h"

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

ColourMatcher::ColourMatcher(const Catalogue& catalogue, Matching matching)
    : catalogue_(catalogue), matching_(matching), perceptual_(catalogue) {}

std::int32_t ColourMatcher::lookUp(Colour colour) {
  last_ = matching_ == Matching::kRgb ? NearestColour(catalogue_, colour)
                                      : perceptual_.nearest(LabOf(colour), last_);
  return last_;
}

std::int32_t ColourMatcher::nearest(Colour colour) {
  const Colour c = colour & 0xFFFFFF;
  // One byte per colour holds index + 1, so the memory is 16 MB whatever the picture.
  constexpr int kMostRemembered = 254;
  if (catalogue_.ColourCount > kMostRemembered) return lookUp(c);
  if (known_.empty()) known_.assign(std::size_t{1} << 24, 0);
  std::uint8_t& known = known_[static_cast<std::size_t>(c)];
  if (known == 0) {
    const std::int32_t index = lookUp(c);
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
    const double d = (p.Red - r) * (p.Red - r) + (p.Green - g) * (p.Green - g) +
                     (p.Blue - b) * (p.Blue - b);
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
  ColourMatcher matcher(catalogue, Matching::kPerceptual);
  Picture reduced(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y) {
    const Colour* in = source.row(y);
    Colour* out = reduced.row(y);
    for (int x = 0; x < source.width(); ++x) out[x] = catalogue.Palette[matcher.nearest(in[x])].Value;
  }
  return reduced;
}

}  // namespace tilemond
