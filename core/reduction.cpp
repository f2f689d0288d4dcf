#include "reduction.h"

#include <cmath>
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

Picture ReducePicture(const Catalogue& catalogue, const Picture& source) {
  bool anyEnabled = false;
  for (int i = 0; i < catalogue.ColourCount; ++i)
    anyEnabled = anyEnabled || catalogue.Palette[i].Enabled;
  if (!anyEnabled) {
    throw Error("No brick colour is ticked. Tick at least one colour to reduce the picture to.");
  }

  Picture reduced(source.width(), source.height(), kWhite);
  // Photos repeat colours a lot: the nearest colour of each distinct value is found once, and
  // remembered in a table over all 2^24 colours (index kUnknown: not looked up yet).
  constexpr std::uint8_t kUnknown = 0xFF;
  static_assert(kMaxColours <= kUnknown, "every colour index fits below kUnknown");
  std::vector<std::uint8_t> nearest;
  if (!source.empty()) nearest.assign(std::size_t{1} << 24, kUnknown);
  for (int y = 0; y < source.height(); ++y) {
    const Colour* in = source.row(y);
    Colour* out = reduced.row(y);
    for (int x = 0; x < source.width(); ++x) {
      const Colour c = in[x] & 0xFFFFFF;
      std::uint8_t& index = nearest[static_cast<std::size_t>(c)];
      if (index == kUnknown) index = static_cast<std::uint8_t>(NearestColour(catalogue, c));
      out[x] = catalogue.Palette[index].Value;
    }
  }
  return reduced;
}

}  // namespace tilemond
