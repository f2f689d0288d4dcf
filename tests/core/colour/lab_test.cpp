#include "core/colour/lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/colour/lab_terms.h"

namespace tilemond {
namespace {

// Table 1 of Sharma, Wu and Dalal (2005): L*a*b* pairs and their CIEDE2000 difference to four
// decimals. Pairs 7-16 sit on the jumps of the mean hue and of the hue difference at 180
// degrees, where a careless implementation is off.
TEST(Ciede2000, PublishedTestPairs) {
  struct Pair {
    Lab first, second;
    double difference;
  };
  const Pair pairs[] = {
      {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
      {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
      {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
      {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
      {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
      {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
      {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
      {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
      {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
      {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
      {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
      {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  int number = 0;
  for (const Pair& p : pairs) {
    SCOPED_TRACE("pair " + std::to_string(++number));
    // Rounded to four decimals, as published; and the same either way round.
    EXPECT_EQ(std::round(Ciede2000(p.first, p.second) * 1e4), std::round(p.difference * 1e4));
    EXPECT_EQ(std::round(Ciede2000(p.second, p.first) * 1e4), std::round(p.difference * 1e4));
  }
}

// The search for the nearest colour trusts the bound to skip colours: a bound that is ever too
// high would silently pick a farther colour.
TEST(Ciede2000Exceeds, NeverRulesOutADifferenceAtOrBelowTheLimit) {
  std::mt19937 random(2005);
  std::uniform_int_distribution<Colour> colour(0, 0xFFFFFF);
  int ruledOut = 0;
  for (int i = 0; i < 200000; ++i) {
    const Lab first = LabOf(colour(random));
    const Lab second = LabOf(colour(random));
    const double d = Ciede2000(first, second);
    ASSERT_FALSE(Ciede2000Exceeds(first, second, d)) << d;
    ASSERT_FALSE(Ciede2000Exceeds(first, second, d * 1.001)) << d;
    if (Ciede2000Exceeds(first, second, d * 0.7)) ++ruledOut;
  }
  // And it is of use: most colours 30% farther than a limit are ruled out.
  EXPECT_GT(ruledOut, 100000);
}

// The search narrows the hue weighting of a pair to its own before it takes full differences:
// a range that ever misses the difference would silently pick a farther colour. Random pairs,
// and pairs where the mean hue is in doubt: greys, and hues equal or opposite.
TEST(PairHueFactors, NarrowsTheWeightingAndStillHoldsTheDifference) {
  std::mt19937 random(2000);
  std::uniform_int_distribution<Colour> colour(0, 0xFFFFFF);
  std::vector<std::pair<Lab, Lab>> pairs = {
      {LabOf(0x808080), LabOf(0x2040C0)}, {LabOf(0x808080), LabOf(0x404040)},
      {{50, 20, -30}, {60, -20, 30}},     {{50, 20, -30}, {40, 40, -60}},
      {{50, 0, 10}, {50, 0, -10}},        {{50, 1e-9, 10}, {50, 0, -10}},
  };
  for (int i = 0; i < 100000; ++i) pairs.push_back({LabOf(colour(random)), LabOf(colour(random))});
  int narrowed = 0;
  for (const auto& [first, second] : pairs) {
    const HueFactors factors = PairHueFactors(WithChroma(first), WithChroma(second), AnyHue());
    const double d = Ciede2000(first, second);
    const Interval within = Ciede2000Within(first, second, factors);
    ASSERT_LE(within.low, d) << first.a << "," << first.b << " " << second.a << "," << second.b;
    ASSERT_GE(within.high, d) << first.a << "," << first.b << " " << second.a << "," << second.b;
    if (factors.weight.high - factors.weight.low < 1e-8) ++narrowed;
  }
  EXPECT_GT(narrowed, 99000);
}

// L*a*b* takes its cube roots from CubeRoot: from the knee of the lightness function up to far
// beyond white (error-diffused colours can lie there), as exact as the library's.
TEST(CubeRoot, AgreesWithTheLibrarys) {
  std::mt19937 random(1976);
  std::vector<double> values = {0.008856452, 0.01, 0.125, 0.5, 1.0, 1.0000001, 8.0, 27.0, 1e6};
  std::uniform_real_distribution<double> upToWhite(0.008856452, 1.1);
  std::uniform_real_distribution<double> exponent(-2, 6);
  for (int i = 0; i < 100000; ++i) {
    values.push_back(upToWhite(random));
    values.push_back(std::pow(10.0, exponent(random)));
  }
  for (const double t : values)
    ASSERT_NEAR(lab_terms::CubeRoot(t), std::cbrt(t), 1e-15 * std::cbrt(t)) << t;
}

TEST(LabOf, ReferenceColours) {
  struct Case {
    Colour colour;
    Lab lab;
  };
  // sRGB D65 values as colour calculators give them, to two decimals.
  const Case cases[] = {
      {0x000000, {0, 0, 0}},
      {0xFFFFFF, {100, 0, 0}},
      {0x0000FF, {53.24, 80.09, 67.20}},    // red
      {0x00FF00, {87.73, -86.18, 83.18}},   // green
      {0xFF0000, {32.30, 79.19, -107.86}},  // blue
      {0x808080, {53.59, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    const Lab lab = LabOf(c.colour);
    EXPECT_NEAR(lab.L, c.lab.L, 0.01);
    EXPECT_NEAR(lab.a, c.lab.a, 0.01);
    EXPECT_NEAR(lab.b, c.lab.b, 0.01);
  }
}

TEST(ChannelOfLinear, RoundTripsEveryChannelAndClamps) {
  for (int v = 0; v < 256; ++v) EXPECT_EQ(ChannelOfLinear(LinearOfChannel()[v]), v);
  EXPECT_EQ(ChannelOfLinear(-0.5), 0);
  EXPECT_EQ(ChannelOfLinear(1.5), 255);
}

}  // namespace
}  // namespace tilemond
