// Perceptual matching against the definition on every 24-bit colour: PerceptualBoxes must give
// for each exactly the enabled colour that comparing its CIEDE2000 difference with every enabled
// colour gives, ties to the first listed, both one colour at a time (nearest) and a row at a time
// (nearestRow, which decides two colours at once; its rows mix colours of many boxes). Two colour
// sets: all 13 built-in colours, and every third one disabled; with --more, also today's 40
// brick colours and random sets that stress the bounds: greys and near-greys (hue undefined or
// swinging), colours on both sides of hue 0, near-twins, and a large set. Prints the number of
// colours that differ (0 is right); exit 1 if any do.
// Run: build/bench/tilemond_perceptual_check [--more]   (not part of the tests: about a minute a
// set of 13 colours, longer for larger sets)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/lab.h"
#include "core/colour/matching.h"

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
    for (std::size_t i = 0; i < row.size(); ++i)
      byRow[row[i]] = static_cast<std::int32_t>(answers[i]);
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

namespace tilemond {
namespace {

// A catalogue of `values`, every colour enabled.
Catalogue Enabled(const std::vector<Colour>& values) {
  std::vector<PaletteColour> colours(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    colours[i].Name = "C" + std::to_string(i);
    colours[i].Value = values[i];
  }
  Catalogue cat = MakeCatalogue({{"One", 1, 1, "p1"}}, std::move(colours));
  for (int c = 0; c < cat.ColourCount; ++c) cat.Palette[c].Enabled = 1;
  return cat;
}

Colour Clamped(int r, int g, int b) {
  return MakeColour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

std::vector<std::pair<std::string, Catalogue>> MoreSets() {
  std::vector<std::pair<std::string, Catalogue>> sets;
  Catalogue today = BuiltInCatalogue("bricks");
  for (int c = 0; c < today.ColourCount; ++c) today.Palette[c].Enabled = 1;
  sets.emplace_back("today's 40 brick colours", today);
  std::mt19937 random(1217);
  auto any = [&random] { return static_cast<int>(random() % 256); };
  std::vector<Colour> greys;
  greys.reserve(12);
  for (int i = 0; i < 12; ++i) {
    const int v = any();
    greys.push_back(i % 2 == 0 ? MakeColour(v, v, v)
                               : Clamped(v + static_cast<int>(random() % 5) - 2, v,
                                         v + static_cast<int>(random() % 5) - 2));
  }
  sets.emplace_back("greys and near-greys", Enabled(greys));
  std::vector<Colour> reds;  // about hue 0: magenta-reds against orange-reds
  reds.reserve(10);
  for (int i = 0; i < 10; ++i) {
    const int r = 120 + any() / 2;
    reds.push_back(i % 2 == 0 ? Clamped(r, any() / 8, any() / 6)
                              : Clamped(r, any() / 6, any() / 8));
  }
  sets.emplace_back("about hue 0", Enabled(reds));
  std::vector<Colour> twins;
  twins.reserve(16);
  for (int i = 0; i < 8; ++i) {
    const int r = any();
    const int g = any();
    const int b = any();
    twins.push_back(MakeColour(r, g, b));
    twins.push_back(Clamped(r + 1, g, b - 1));
  }
  sets.emplace_back("near-twins", Enabled(twins));
  std::vector<Colour> large;
  large.reserve(60);
  for (int i = 0; i < 60; ++i) large.push_back(MakeColour(any(), any(), any()));
  sets.emplace_back("60 random colours", Enabled(large));
  return sets;
}

}  // namespace
}  // namespace tilemond

int main(int argc, char** argv) {
  using namespace tilemond;
  Catalogue all;
  FillCatalogue(all);
  for (int c = 0; c < all.ColourCount; ++c) all.Palette[c].Enabled = 1;
  Catalogue thinned = all;
  for (int c = 0; c < thinned.ColourCount; c += 3) thinned.Palette[c].Enabled = 0;
  std::vector<std::pair<std::string, Catalogue>> sets = {{"all colours", all},
                                                         {"every third disabled", thinned}};
  if (argc > 1 && std::string(argv[1]) == "--more") {
    for (auto& set : MoreSets()) sets.push_back(std::move(set));
  }
  std::int64_t total = 0;
  for (const auto& [name, cat] : sets) {
    const std::int64_t wrong = Disagreements(cat);
    std::printf("%s: %lld of 16777216 colours differ\n", name.c_str(),
                static_cast<long long>(wrong));
    std::fflush(stdout);
    total += wrong;
  }
  return total == 0 ? 0 : 1;
}
