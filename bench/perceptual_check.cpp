// Perceptual matching against the definition on every 24-bit colour: PerceptualBoxes must give
// for each exactly the enabled colour that comparing its CIEDE2000 difference with every enabled
// colour gives, ties to the first listed. Two colour sets: all 13 built-in colours, and every
// third one disabled. Prints the number of colours that differ (0 is right); exit 1 if any do.
// Run: build/bench/tilemond_perceptual_check   (not part of the tests: about a minute a set)
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/catalogue.h"
#include "core/lab.h"
#include "core/matching.h"

namespace tilemond {
namespace {

// Counts the colours where the boxes and the plain search disagree.
std::int64_t Disagreements(const Catalogue& cat) {
  std::vector<std::int32_t> indices;
  std::vector<Lab> labs;
  for (int i = 0; i < cat.ColourCount; ++i) {
    if (!cat.Palette[i].Enabled) continue;
    indices.push_back(i);
    labs.push_back(LabOf(cat.Palette[i].Value));
  }
  PerceptualBoxes boxes(cat);
  std::int64_t wrong = 0;
  for (Colour c = 0; c < (Colour{1} << 24); ++c) {
    const Lab lab = LabOf(c);
    std::int32_t plain = kNoColour;
    double best = 0;
    for (std::size_t k = 0; k < labs.size(); ++k) {
      const double d = Ciede2000(lab, labs[k]);
      if (plain == kNoColour || d < best) {
        best = d;
        plain = indices[k];
      }
    }
    if (boxes.nearest(c) != plain && wrong++ < 10) {
      std::printf("  #%06X: %d, the plain search %d\n", c, boxes.nearest(c), plain);
    }
  }
  return wrong;
}

}  // namespace
}  // namespace tilemond

int main() {
  using namespace tilemond;
  Catalogue all;
  FillCatalogue(all);
  for (int c = 0; c < all.ColourCount; ++c) all.Palette[c].Enabled = 1;
  Catalogue thinned = all;
  for (int c = 0; c < thinned.ColourCount; c += 3) thinned.Palette[c].Enabled = 0;
  std::int64_t total = 0;
  for (const auto& [name, cat] : {std::pair{"all colours", &all}, {"every third disabled", &thinned}}) {
    const std::int64_t wrong = Disagreements(*cat);
    std::printf("%s: %lld of 16777216 colours differ\n", name, static_cast<long long>(wrong));
    total += wrong;
  }
  return total == 0 ? 0 : 1;
}
