// Colours within stock: the transportation problem's optimum against brute force, the limits
// never exceeded, the classic reduction where the limits allow it, an even mix on a flat patch,
// and the two-phase greedy heuristic beaten.

#include "core/colour/limited_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>

#include "core/base/error.h"
#include "core/colour/lab.h"
#include "core/colour/matching.h"
#include "core/colour/reduction.h"
#include "core/colour/transport.h"
#include "enabled_catalogue.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

double Difference(Colour a, Colour b, Matching matching) {
  if (matching == Matching::kPerceptual) return Ciede2000(LabOf(a), LabOf(b));
  const int db = BlueOf(a) - BlueOf(b);
  const int dg = GreenOf(a) - GreenOf(b);
  const int dr = RedOf(a) - RedOf(b);
  return std::sqrt(static_cast<double>(db * db + dg * dg + dr * dr));
}

double TotalDifference(const Picture& source, const Picture& reduced, Matching matching) {
  double total = 0;
  for (std::size_t j = 0; j < source.pixels().size(); ++j) {
    total += Difference(source.pixels()[j], reduced.pixels()[j], matching);
  }
  return total;
}

std::map<Colour, std::int64_t> Counts(const Picture& picture) {
  std::map<Colour, std::int64_t> counts;
  for (const Colour c : picture.pixels()) ++counts[c];
  return counts;
}

// Every limit kept: no colour covers more studs than its limit allows, none a disabled one.
void ExpectWithinLimits(const Catalogue& cat, const Picture& reduced, const ColourLimits& limits) {
  const std::map<Colour, std::int64_t> counts = Counts(reduced);
  for (int c = 0; c < cat.ColourCount; ++c) {
    const auto found = counts.find(cat.Palette[c].Value);
    const std::int64_t used = found == counts.end() ? 0 : found->second;
    EXPECT_LE(used, cat.Palette[c].Enabled ? limits[c] : 0) << "colour " << c;
  }
  std::int64_t total = 0;
  for (const auto& [colour, count] : counts) total += count;
  EXPECT_EQ(total, static_cast<std::int64_t>(reduced.pixels().size()));
}

// The least total difference over every assignment of the pixels to enabled colours within
// the limits, by trying them all.
double BruteForceOptimum(const Catalogue& cat, const Picture& source, Matching matching,
                         const ColourLimits& limits) {
  std::vector<int> enabled;
  for (int c = 0; c < cat.ColourCount; ++c)
    if (cat.Palette[c].Enabled) enabled.push_back(c);
  const std::vector<Colour>& pixels = source.pixels();
  std::vector<std::int64_t> used(static_cast<std::size_t>(cat.ColourCount));
  double best = INFINITY;
  std::function<void(std::size_t, double)> walk = [&](std::size_t j, double sum) {
    if (sum >= best) return;
    if (j == pixels.size()) {
      best = sum;
      return;
    }
    for (const int c : enabled) {
      if (used[c] == limits[c]) continue;
      ++used[c];
      walk(j + 1, sum + Difference(pixels[j], cat.Palette[c].Value, matching));
      --used[c];
    }
  };
  walk(0, 0);
  return best;
}

// The two-phase greedy heuristic of other mosaic tools: every pixel to its nearest colour, then
// the worst-matched pixels of each overfull colour move to the nearest colour with stock left.
double TwoPhaseGreedy(const Catalogue& cat, const Picture& source, const ColourLimits& limits) {
  const std::vector<Colour>& pixels = source.pixels();
  std::vector<int> at(pixels.size());
  std::vector<std::int64_t> used(static_cast<std::size_t>(cat.ColourCount));
  for (std::size_t j = 0; j < pixels.size(); ++j) ++used[at[j] = NearestColour(cat, pixels[j])];
  std::vector<std::size_t> order(pixels.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
  const auto miss = [&](std::size_t j) {
    return Difference(pixels[j], cat.Palette[at[j]].Value, Matching::kRgb);
  };
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return miss(a) > miss(b); });
  double total = 0;
  for (const std::size_t j : order) {
    if (used[at[j]] > limits[at[j]]) {
      --used[at[j]];
      int best = -1;
      for (int c = 0; c < cat.ColourCount; ++c) {
        if (!cat.Palette[c].Enabled || used[c] >= limits[c]) continue;
        if (best < 0 || Difference(pixels[j], cat.Palette[c].Value, Matching::kRgb) <
                            Difference(pixels[j], cat.Palette[best].Value, Matching::kRgb)) {
          best = c;
        }
      }
      ++used[at[j] = best];
    }
    total += miss(j);
  }
  return total;
}

// `count` colours drawn from all of RGB.
std::vector<Colour> RandomColours(std::mt19937& random, std::size_t count) {
  std::uniform_int_distribution<Colour> any(0, 0xFFFFFF);
  std::vector<Colour> colours(count);
  for (Colour& c : colours) c = any(random);
  return colours;
}

Picture RandomPicture(std::mt19937& random, int width, int height,
                      const std::vector<Colour>& from) {
  Picture picture(width, height);
  std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, from[pick(random)]);
  return picture;
}

TEST(LimitedReduction, FindsTheBruteForceOptimumOnSmallPictures) {
  std::mt19937 random(28);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const Catalogue cat = CatalogueEnabling({0, 3, 4, 5, 11});
    // Few distinct colours, so that pixels of one colour are shared out too.
    const std::vector<Colour> colours = RandomColours(random, 1 + round % 4);
    const Picture source = RandomPicture(random, 3, 3, colours);
    ColourLimits limits(0);
    std::uniform_int_distribution<int> limit(0, 4);
    std::int64_t sum = 0;
    for (const int c : {0, 3, 4, 5, 11}) sum += limits[c] = limit(random);
    if (sum < 9) limits[4] += 9 - sum;
    const Matching matching = round % 2 == 0 ? Matching::kRgb : Matching::kPerceptual;
    const Picture reduced = ReducePictureWithinLimits(cat, source, matching, limits);
    ExpectWithinLimits(cat, reduced, limits);
    EXPECT_NEAR(TotalDifference(source, reduced, matching),
                BruteForceOptimum(cat, source, matching, limits), 1e-9);
  }
}

TEST(LimitedReduction, BeatsTheTwoPhaseGreedyWhereItMovesTheWrongPixel) {
  // Black may cover one stud. Both pixels are nearest black; the greedy moves the worse-matched
  // blue one (80 from black) to red, 215 away, where moving the dark red one (60 from black,
  // 140 from red) costs far less.
  Catalogue cat = test::Classic();
  cat.Palette[4].Enabled = 1;  // Black
  cat.Palette[3].Enabled = 1;  // Red, 0x0000FF
  cat.Palette[3].Value = MakeColour(200, 0, 0);
  Picture source(2, 1);
  source.setPixel(0, 0, MakeColour(0, 0, 80));
  source.setPixel(1, 0, MakeColour(60, 0, 0));
  ColourLimits limits(0);
  limits[4] = 1;
  limits[3] = 5;
  const Picture reduced = ReducePictureWithinLimits(cat, source, Matching::kRgb, limits);
  EXPECT_EQ(reduced.pixel(0, 0), cat.Palette[4].Value);
  EXPECT_EQ(reduced.pixel(1, 0), cat.Palette[3].Value);
  const double optimum = TotalDifference(source, reduced, Matching::kRgb);
  EXPECT_NEAR(optimum, 80 + 140, 1e-9);
  EXPECT_GT(TwoPhaseGreedy(cat, source, limits), optimum + 50);
}

TEST(LimitedReduction, LimitsAreNeverExceededWithOrWithoutDithering) {
  std::mt19937 random(5);
  const Picture source = RandomPicture(random, 37, 23, RandomColours(random, 300));
  const Catalogue cat = AllEnabled();
  ColourLimits limits(0);
  // Every colour short of what it would take unlimited, the total just enough.
  for (int c = 0; c < 13; ++c) limits[c] = 37 * 23 / 13 + (c < 37 * 23 % 13 ? 1 : 0);
  for (const bool dither : {false, true}) {
    for (const Matching matching : {Matching::kRgb, Matching::kPerceptual}) {
      SCOPED_TRACE(dither);
      const ColourChoice choice{matching, dither ? Dithering::kFloydSteinberg : Dithering::kNone};
      const Picture reduced = ReducePictureWithinLimitsAs(cat, source, choice, limits);
      ExpectWithinLimits(cat, reduced, limits);
      // Every colour is full, since the limits add up to the picture exactly.
      EXPECT_EQ(Counts(reduced).size(), 13u);
    }
  }
}

TEST(LimitedReduction, WhereTheLimitsAllowItIsTheClassicReduction) {
  std::mt19937 random(9);
  const Picture source = RandomPicture(random, 31, 17, RandomColours(random, 500));
  const Catalogue cat = CatalogueEnabling({0, 1, 4, 6, 9, 11});
  ColourLimits limits(31 * 17);
  EXPECT_EQ(ReducePictureWithinLimits(cat, source, Matching::kRgb, limits),
            ReducePicture(cat, source));
  EXPECT_EQ(ReducePictureWithinLimits(cat, source, Matching::kPerceptual, limits),
            ReducePicturePerceptual(cat, source));
}

TEST(LimitedReduction, AShortageOnAFlatPatchIsAnEvenMixNotABand) {
  // A flat grey patch nearest Dark Grey, which may cover a quarter of it; Light Grey takes the
  // rest. Every 4 x 4 block gets about its quarter of Dark Grey.
  const Catalogue cat = CatalogueEnabling({10, 11});
  const Picture source(32, 32, MakeColour(0x90, 0x90, 0x90));
  ColourLimits limits(0);
  limits[11] = 256;
  limits[10] = 1024;
  const Picture reduced = ReducePictureWithinLimits(cat, source, Matching::kRgb, limits);
  EXPECT_EQ(Counts(reduced)[cat.Palette[11].Value], 256);
  for (int by = 0; by < 32; by += 4) {
    for (int bx = 0; bx < 32; bx += 4) {
      int dark = 0;
      for (int y = by; y < by + 4; ++y)
        for (int x = bx; x < bx + 4; ++x) dark += reduced.pixel(x, y) == cat.Palette[11].Value;
      EXPECT_GE(dark, 2) << bx << "," << by;
      EXPECT_LE(dark, 6) << bx << "," << by;
    }
  }
}

TEST(LimitedReduction, DitheringSpreadsAShortageOverThePictureInsteadOfUsingAColourUpFirst) {
  // A gradient from grey to white, every pixel nearest Dark Grey or Light Grey or White, Dark
  // Grey and Light Grey a third short: without the prices and the pace the top rows would take
  // them all and the bottom rows none.
  const Catalogue cat = CatalogueEnabling({0, 10, 11});
  Picture source(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const int v = 0x88 + (x * 3 + y) % 60;
      source.setPixel(x, y, MakeColour(v, v, v));
    }
  const Picture plain = ReducePicture(cat, source);
  std::map<Colour, std::int64_t> unlimited = Counts(plain);
  ColourLimits limits(0);
  limits[11] = unlimited[cat.Palette[11].Value] * 2 / 3;
  limits[10] = unlimited[cat.Palette[10].Value] * 2 / 3;
  limits[0] = 1600;
  const Picture dithered = ReducePictureDitheredWithinLimits(cat, source, Matching::kRgb, limits);
  ExpectWithinLimits(cat, dithered, limits);
  for (const int c : {10, 11}) {
    std::int64_t top = 0, bottom = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        (y < 20 ? top : bottom) += dithered.pixel(x, y) == cat.Palette[c].Value;
    EXPECT_GT(bottom, top / 2) << c;
    EXPECT_GT(top, bottom / 2) << c;
  }
}

TEST(LimitedReduction, OwnedPartsThatCannotCoverThePictureAreSaidBeforeAnyWork) {
  const Catalogue cat = CatalogueEnabling({0, 4});
  ColourLimits limits(0);
  limits[0] = 10;
  limits[4] = 5;
  limits[3] = 100;  // not enabled
  const Picture source(4, 4);
  try {
    ReducePictureWithinLimits(cat, source, Matching::kRgb, limits);
    FAIL() << "accepted";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "The owned parts cannot cover the picture: in the enabled colours they cover 15 "
                 "studs, and the picture has 16.");
  }
  EXPECT_THROW(ReducePictureDitheredWithinLimits(cat, source, Matching::kRgb, limits), Error);
  limits[4] = 6;
  EXPECT_NO_THROW(RequireLimitsCover(cat, limits, 16));
}

// The flow against all assignments of the units on random problems with ties and zero
// capacities.
TEST(Transport, SolvesRandomProblemsToTheBruteForceOptimum) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    TransportProblem problem;
    problem.sinks = 1 + round % 4;
    std::uniform_int_distribution<int> units(1, 3);
    std::uniform_int_distribution<int> cost(0, 5);  // small costs: many ties
    const int sources = 1 + round % 3;
    std::int64_t total = 0;
    for (int i = 0; i < sources; ++i) total += problem.supply.emplace_back(units(random));
    std::uniform_int_distribution<int> room(0, 4);
    std::int64_t roomTotal = 0;
    for (int k = 0; k < problem.sinks; ++k)
      roomTotal += problem.capacity.emplace_back(room(random));
    problem.capacity[0] += std::max<std::int64_t>(0, total - roomTotal);
    for (int j = 0; j < sources * problem.sinks; ++j) problem.cost.push_back(cost(random));

    const TransportPlan plan = SolveTransport(problem);
    std::vector<std::int64_t> load(static_cast<std::size_t>(problem.sinks));
    for (int i = 0; i < sources; ++i) {
      std::int64_t sent = 0;
      for (int k = 0; k < problem.sinks; ++k) {
        EXPECT_GE(plan[i * problem.sinks + k], 0);
        sent += plan[i * problem.sinks + k];
        load[k] += plan[i * problem.sinks + k];
      }
      EXPECT_EQ(sent, problem.supply[i]);
    }
    for (int k = 0; k < problem.sinks; ++k) EXPECT_LE(load[k], problem.capacity[k]);

    std::vector<int> owner;
    for (int i = 0; i < sources; ++i) owner.insert(owner.end(), problem.supply[i], i);
    std::vector<std::int64_t> used(static_cast<std::size_t>(problem.sinks));
    double best = INFINITY;
    std::function<void(std::size_t, double)> walk = [&](std::size_t u, double sum) {
      if (u == owner.size()) {
        best = std::min(best, sum);
        return;
      }
      for (int k = 0; k < problem.sinks; ++k) {
        if (used[k] == problem.capacity[k]) continue;
        ++used[k];
        walk(u + 1, sum + problem.cost[owner[u] * problem.sinks + k]);
        --used[k];
      }
    };
    walk(0, 0);
    EXPECT_DOUBLE_EQ(PlanCost(problem, plan), best);
    // The prices: every unit lies at a sink of least cost plus price.
    std::vector<double> prices;
    EXPECT_EQ(SolveTransport(problem, &prices), plan);
    ASSERT_EQ(prices.size(), static_cast<std::size_t>(problem.sinks));
    for (int i = 0; i < sources; ++i) {
      for (int k = 0; k < problem.sinks; ++k) {
        if (plan[i * problem.sinks + k] == 0) continue;
        for (int b = 0; b < problem.sinks; ++b) {
          EXPECT_LE(problem.cost[i * problem.sinks + k] + prices[k],
                    problem.cost[i * problem.sinks + b] + prices[b] + 1e-9);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tilemond
