#include "core/colour/lab_bounds.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

struct Box {
  Colour lowest;
  int side;
};

// Corners and edges of the cube, the neutral axis (where hue turns all the way round) and
// random boxes of every size the search uses, with a few colours sure to be near some box.
std::vector<Box> Boxes() {
  std::vector<Box> boxes = {
      {0x000000, 8}, {0xF8F8F8, 8}, {0x787878, 8}, {0x7C7C7C, 4}, {0x000000, 1},  {0xFFFFFF, 1},
      {0x0000F8, 8}, {0xF80000, 8}, {0x00F800, 8}, {0x3F7F20, 1}, {0x101010, 16}, {0xC0A000, 16},
  };
  std::mt19937 random(61966);
  for (const int side : {1, 2, 4, 8}) {
    std::uniform_int_distribution<int> corner(0, 256 / side - 1);
    for (int i = 0; i < 60; ++i) {
      boxes.push_back(
          {MakeColour(corner(random) * side, corner(random) * side, corner(random) * side), side});
    }
  }
  return boxes;
}

template <typename Visit>
void ForEachColourOf(const Box& box, Visit visit) {
  for (int r = 0; r < box.side; ++r)
    for (int g = 0; g < box.side; ++g)
      for (int b = 0; b < box.side; ++b) {
        visit(MakeColour(RedOf(box.lowest) + r, GreenOf(box.lowest) + g, BlueOf(box.lowest) + b));
      }
}

TEST(LabBoxOf, HoldsEveryColourOfTheBox) {
  for (const Box& box : Boxes()) {
    const LabBox range = LabBoxOf(box.lowest, box.side);
    ForEachColourOf(box, [&](Colour c) {
      const Lab lab = LabOf(c);
      ASSERT_LE(range.L.low, lab.L) << c;
      ASSERT_GE(range.L.high, lab.L) << c;
      ASSERT_LE(range.a.low, lab.a) << c;
      ASSERT_GE(range.a.high, lab.a) << c;
      ASSERT_LE(range.b.low, lab.b) << c;
      ASSERT_GE(range.b.high, lab.b) << c;
    });
  }
}

// The colours measured against: the brick colours, greys (no hue at all), blues near the
// rotation's peak at a hue of 275 degrees, and random colours.
std::vector<Lab> Targets() {
  Catalogue cat = test::Classic();
  std::vector<Lab> targets;
  for (const PaletteColour& p : cat.Palette) targets.push_back(LabOf(p.Value));
  for (const Colour c : {0x808080, 0x000000, 0xFFFFFF, 0xFF2010, 0xC04030, 0x7F7F80}) {
    targets.push_back(LabOf(c));
  }
  targets.push_back({50, 2.5, 0});
  targets.push_back({40, 3, -40});
  std::mt19937 random(2000);
  std::uniform_int_distribution<Colour> any(0, 0xFFFFFF);
  for (int i = 0; i < 8; ++i) targets.push_back(LabOf(any(random)));
  return targets;
}

// A search trusts these bounds to rule colours out for a whole box, and the hue factors that
// come with them to rule colours out for one colour of the box: a bound that is ever too
// narrow would silently pick a farther colour.
TEST(Ciede2000Over, HoldsTheDifferenceOfEveryColourOfTheBox) {
  const std::vector<Lab> targets = Targets();
  for (const Box& box : Boxes()) {
    const LabBox range = LabBoxOf(box.lowest, box.side);
    for (const Lab& target : targets) {
      HueFactors factors;
      const Interval bounds = Ciede2000Over(range, target, &factors);
      const double least = Ciede2000LeastOver(range, target);
      ForEachColourOf(box, [&](Colour c) {
        const double d = Ciede2000(LabOf(c), target);
        ASSERT_LE(bounds.low, d) << c << " against " << target.L << "," << target.a;
        ASSERT_LE(least, d) << c << " against " << target.L << "," << target.a;
        ASSERT_GE(bounds.high, d) << c << " against " << target.L << "," << target.a;
        const Interval within = Ciede2000Within(LabOf(c), target, factors);
        ASSERT_LE(within.low, d) << c << " against " << target.L << "," << target.a;
        ASSERT_GE(within.high, d) << c << " against " << target.L << "," << target.a;
      });
    }
  }
}

// And of use: for a box of one colour away from the neutral axis they close in on its
// difference, so that a search can tell near colours apart.
TEST(Ciede2000Over, ClosesInOnTheDifferenceOfOneColour) {
  const std::vector<Lab> targets = Targets();
  for (const Colour c : {0x2040C0, 0x30A050, 0xE0C0A0, 0x106080, 0x9040F0}) {
    const LabBox range = LabBoxOf(c, 1);
    for (const Lab& target : targets) {
      HueFactors factors;
      const Interval bounds = Ciede2000Over(range, target, &factors);
      const double d = Ciede2000(LabOf(c), target);
      EXPECT_NEAR(bounds.low, d, 0.01) << c;
      EXPECT_NEAR(bounds.high, d, 0.01) << c;
      const Interval within = Ciede2000Within(LabOf(c), target, factors);
      EXPECT_NEAR(within.low, d, 0.001) << c;
      EXPECT_NEAR(within.high, d, 0.001) << c;
    }
  }
}

}  // namespace
}  // namespace tilemond
