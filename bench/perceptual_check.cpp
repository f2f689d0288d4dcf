// Perceptual matching against the definition on every 24-bit colour: PerceptualBoxes must give
// for each exactly the enabled colour that comparing its CIEDE2000 difference with every enabled
// colour gives, ties to the first listed, both one colour at a time (nearest) and a row at a time
// (nearestRow, which decides two colours at once; its rows mix colours of many boxes). Two colour
// sets: all 13 built-in colours, and every third one disabled. Prints the number of colours that
// differ (0 is right); exit 1 if any do.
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
  // The answers a row at a time, by catalogue index (the values are the indices): each row holds
  // 256 colours of one red and green, their blues in a scrambled order.
  PerceptualBoxes rows(cat);
  std::vector<Colour> own(static_cast<std::size_t>(cat.ColourCount));
  for (std::size_t i = 0; i < own.size(); ++i) own[i] = static_cast<Colour>(i);
  std::vector<std::int32_t> byRow(std::size_t{1} << 24);
  std::vector<Colour> row(256);
  std::vector<Colour> answers(256);
  for (Colour first = 0; first < (Colour{1} << 24); first += 256) {
    for (Colour blue = 0; blue < 256; ++blue) row[blue] = first | ((blue * 167) & 0xFF);
    rows.nearestRow(row.data(), answers.data(), row.size(), own.data());
    for (std::size_t i = 0; i < row.size(); ++i) byRow[row[i]] = static_cast<std::int32_t>(answers[i]);
  }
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
    if ((boxes.nearest(c) != plain || byRow[c] != plain) && wrong++ < 10) {
      std::printf("  #%06X: %d, a row at a time %d, the plain search %d\n", c, boxes.nearest(c),
                  byRow[c], plain);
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
