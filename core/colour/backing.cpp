/*
 * Gives a catalogue the colours its parts show on a backing, and turns a picture reduced with
 * those colours back into part colours. SeenCatalogue mixes each palette colour through
 * SeenOnBacking; PartsOfSeen pairs the two catalogues by palette index, so both must keep the same
 * order.
 */
#include "core/colour/backing.h"

#include <unordered_map>
#include <utility>

#include "core/base/error.h"
#include "core/colour/lab.h"

namespace tilemond {

Colour SeenOnBacking(Colour part, Colour backing) {
  const LinearRgb p = LinearOf(part);
  const LinearRgb b = LinearOf(backing);
  const auto mix = [](double x, double y) {
    return ChannelOfLinear(kRoundCover * x + (1 - kRoundCover) * y);
  };
  return MakeColour(mix(p.red, b.red), mix(p.green, b.green), mix(p.blue, b.blue));
}

Catalogue SeenCatalogue(const Catalogue& catalogue, Colour backing) {
  Catalogue seen = catalogue;
  // Remembers which index first gave each seen value, so that a clash can name both colours.
  // Distinct values are also what lets PartsOfSeen map each one back to a single part.
  std::unordered_map<Colour, int> first;
  for (int c = 0; c < seen.ColourCount; ++c) {
    PaletteColour& colour = seen.Palette[c];
    colour.Value = SeenOnBacking(colour.Value, backing);
    colour.Red = RedOf(colour.Value);
    colour.Green = GreenOf(colour.Value);
    colour.Blue = BlueOf(colour.Value);
    const auto [at, added] = first.try_emplace(colour.Value, c);
    if (!added) {
      // The clash may arise from 8-bit rounding alone, when two close part colours mix to the same
      // bytes.
      throw Error("On this backing " + catalogue.Palette[at->second].Name + " and " + colour.Name +
                  " are seen as one colour; choose another backing.");
    }
  }
  return seen;
}

Picture PartsOfSeen(const Catalogue& catalogue, const Catalogue& seenCatalogue, Picture seen) {
  std::unordered_map<Colour, Colour> part;
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    part.emplace(seenCatalogue.Palette[c].Value, catalogue.Palette[c].Value);
  }
  for (int y = 0; y < seen.height(); ++y) {
    Colour* row = seen.row(y);
    for (int x = 0; x < seen.width(); ++x) {
      const auto found = part.find(row[x]);
      if (found != part.end()) row[x] = found->second;
    }
  }
  return seen;
}

}  // namespace tilemond
