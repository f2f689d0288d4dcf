/*
 * Solves the reduction within limits as a transportation problem. The pixels become sorted keys,
 * grouped by colour, and each distinct colour is a source whose supply is its pixel count; the
 * enabled colours with a limit above 0 are the sinks. SolveLimited checks the limits, solves the
 * problem and then walks the same keys again to turn the plan's counts back into pixels. That
 * works because ProblemOf numbers the sources in key order, so the keys must not be sorted anew or
 * changed between the two steps.
 */
#include "core/colour/limited_reduction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/error.h"
#include "core/colour/lab.h"
#include "core/colour/matching.h"
#include "core/colour/nearest.h"

namespace tilemond {

namespace {

// Pixel keys: colour in bits 40-63, rank in bits 20-39, position (y * width + x) in bits 0-19,
// so that sorting them groups the pixels by colour, each group in order of rank.
constexpr int kRankBits = 20;
constexpr int kPositionBits = 20;
// 999 * 999 is 998,001 and 2^20 is 1,048,576. A greater position would run into the rank's bits
// and, once masked out of the key, name another pixel.
static_assert((1 << kPositionBits) >= 999 * 999, "a position fits its bits");

// The place of (x, y) in the R2 sequence's order (Roberts, 2018: the plastic number's
// powers), 0 .. 2^20 - 1: any run of ranks picks pixels spread evenly over the picture.
std::uint64_t Rank(int x, int y) {
  constexpr double kAlphaX = 0.7548776662466927;
  constexpr double kAlphaY = 0.5698402909980532;
  const double value = x * kAlphaX + y * kAlphaY;
  const double fraction = value - std::floor(value);
  // Pixel (1, 0) has the fraction 0.75487..., which gives rank 791,546; (1, 1) sums to 1.32471...,
  // of which 0.32471... counts. The upper limit keeps a rank from spilling into the colour's bits.
  return std::min<std::uint64_t>(static_cast<std::uint64_t>(fraction * (1 << kRankBits)),
                                 (1 << kRankBits) - 1);
}

std::vector<std::uint64_t> SortedKeys(const Picture& source) {
  std::vector<std::uint64_t> keys;
  keys.reserve(static_cast<std::size_t>(source.width()) * source.height());
  for (int y = 0; y < source.height(); ++y) {
    const Colour* row = source.row(y);
    for (int x = 0; x < source.width(); ++x) {
      const auto position = static_cast<std::uint64_t>(y) * source.width() + x;
      // The mask leaves 24 bits of colour, which with 20 of rank and 20 of position fill the 64.
      // As positions differ, no two keys are equal, and pixels of one colour and rank sort by
      // position.
      keys.push_back(static_cast<std::uint64_t>(row[x] & 0xFFFFFF) << (kRankBits + kPositionBits) |
                     Rank(x, y) << kPositionBits | position);
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

Colour ColourOfKey(std::uint64_t key) {
  return static_cast<Colour>(key >> (kRankBits + kPositionBits));
}

double RgbDistance(Colour a, Colour b) {
  return std::sqrt(static_cast<double>(SquaredRgbDistance(a, b)));
}

std::vector<std::int32_t> SinksOf(const Catalogue& catalogue, const ColourLimits& limits) {
  std::vector<std::int32_t> sinks;
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    // Leaving out limits of 0 or less gives each sink a capacity of at least 1. A sink's place in
    // this list, not its catalogue index, numbers the capacities and the columns of costs and
    // plan.
    if (catalogue.Palette[c].Enabled && limits[c] > 0) sinks.push_back(c);
  }
  return sinks;
}

// The problem of the distinct colours of `keys`.
TransportProblem ProblemOf(const Catalogue& catalogue, const std::vector<std::uint64_t>& keys,
                           Matching matching, const ColourLimits& limits,
                           const std::vector<std::int32_t>& sinks) {
  TransportProblem problem;
  problem.sinks = static_cast<std::int32_t>(sinks.size());
  std::vector<Lab> sinkLab;
  for (const std::int32_t c : sinks) {
    problem.capacity.push_back(limits[c]);
    sinkLab.push_back(LabOf(catalogue.Palette[c].Value));
  }
  // Each turn takes one run of equal colours: keys coloured A A A B give the supplies 3 and 1. The
  // costs are appended source by source, so source i and sink k meet at i * sinks + k, as in the
  // plan.
  for (std::size_t j = 0; j < keys.size();) {
    const Colour colour = ColourOfKey(keys[j]);
    std::size_t end = j;
    while (end < keys.size() && ColourOfKey(keys[end]) == colour) ++end;
    problem.supply.push_back(static_cast<std::int64_t>(end - j));
    const Lab lab = matching == Matching::kPerceptual ? LabOf(colour) : Lab{};
    for (std::size_t k = 0; k < sinks.size(); ++k) {
      problem.cost.push_back(matching == Matching::kPerceptual
                                 ? Ciede2000(lab, sinkLab[k])
                                 : RgbDistance(colour, catalogue.Palette[sinks[k]].Value));
    }
    j = end;
  }
  return problem;
}

}  // namespace

std::int64_t LimitedStuds(const Catalogue& catalogue, const ColourLimits& limits) {
  std::int64_t studs = 0;
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    // A negative limit counts as 0, so that it does not eat into what the other colours cover.
    if (catalogue.Palette[c].Enabled) studs += std::max<std::int64_t>(0, limits[c]);
  }
  return studs;
}

void RequireLimitsCover(const Catalogue& catalogue, const ColourLimits& limits,
                        std::int64_t studs) {
  // Comes first so that a catalogue with no colour enabled gets its own message, not one about 0
  // studs covered.
  RequireEnabledColour(catalogue);
  const std::int64_t covered = LimitedStuds(catalogue, limits);
  if (covered < studs) {
    throw Error("The owned parts cannot cover the picture: in the enabled colours they cover " +
                std::to_string(covered) + " studs, and the picture has " + std::to_string(studs) +
                ".");
  }
}

TransportProblem LimitedProblem(const Catalogue& catalogue, const Picture& source,
                                Matching matching, const ColourLimits& limits,
                                std::vector<std::int32_t>& sinks) {
  sinks = SinksOf(catalogue, limits);
  return ProblemOf(catalogue, SortedKeys(source), matching, limits, sinks);
}

Picture ReducePictureWithinLimits(const Catalogue& catalogue, const Picture& source,
                                  Matching matching, const ColourLimits& limits) {
  return SolveLimited(catalogue, source, matching, limits).reduced;
}

LimitedOptimum SolveLimited(const Catalogue& catalogue, const Picture& source, Matching matching,
                            const ColourLimits& limits) {
  // With at least as much capacity as there are pixels, a plan that places them all exists; the
  // solver is called after this is certain.
  RequireLimitsCover(catalogue, limits,
                     static_cast<std::int64_t>(source.width()) * source.height());
  LimitedOptimum optimum;
  // The reference is to the list inside the result, so the sinks handed back are the very ones
  // that number the prices.
  const std::vector<std::int32_t>& sinks = optimum.sinks = SinksOf(catalogue, limits);
  const std::vector<std::uint64_t> keys = SortedKeys(source);
  const TransportProblem problem = ProblemOf(catalogue, keys, matching, limits, sinks);
  const TransportPlan plan = SolveTransport(problem, &optimum.prices);
  Picture& reduced = optimum.reduced = Picture(source.width(), source.height());
  // Positions count y * width + x from the first row's start, so this needs the picture's rows to
  // lie one after another without gaps.
  Colour* pixels = reduced.row(0);
  std::size_t j = 0;
  for (std::int64_t i = 0; i < problem.sources(); ++i) {
    for (std::size_t k = 0; k < sinks.size(); ++k) {
      const Colour value = catalogue.Palette[sinks[k]].Value;
      // The cursor j runs on through all sources, so it stays in step as long as row i of the plan
      // adds up to supply i. With 10 pixels split 6 and 4, the six lowest ranks go to the first
      // sink and the next four to the second.
      for (std::int64_t u = plan[static_cast<std::size_t>(i) * sinks.size() + k]; u > 0; --u) {
        pixels[keys[j++] & ((1u << kPositionBits) - 1)] = value;
      }
    }
  }
  return optimum;
}

Picture ReducePictureWithinLimitsAs(const Catalogue& catalogue, const Picture& source,
                                    const ColourChoice& choice, const ColourLimits& limits) {
  if (choice.dithering == Dithering::kFloydSteinberg) {
    return ReducePictureDitheredWithinLimits(catalogue, source, choice.matching, limits);
  }
  return ReducePictureWithinLimits(catalogue, source, choice.matching, limits);
}

}  // namespace tilemond
