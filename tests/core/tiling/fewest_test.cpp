#include "core/tiling/fewest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "core/layout/fewest_layout.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "core/tiling/fewest_search.h"
#include "core/tiling/fewest_shapes.h"
#include "core/tiling/fewest_start.h"
#include "core/tiling/fewest_strip.h"
#include "fewest_fixture.h"

namespace tilemond {
namespace {

// Bricks taken up together make pieces of the bricks chosen alone, with the free cells beside
// them; two pieces that share a free cell cannot both cover it: the second answer that would is
// refused, and the layout keeps every rule.
TEST(Fewest, TakenUpPiecesNeverShareACell) {
  // One row of nine cells: 1x2 bricks on cells 0-1, 2-3, 5-6 and 7-8, cell 4 free.
  const TilingProblem p = ClassicTypes(9, 1, 1);
  const auto shapes = ShapesOf(p);
  const auto shapeOf = [&](std::int32_t ex) {
    return *std::find_if(shapes[0].begin(), shapes[0].end(),
                         [&](const Shape& s) { return s.ex == ex && s.ey == 1; });
  };
  std::vector<Placement> start;
  for (const std::int32_t x : {0, 2, 5, 7}) {
    start.push_back({x, 0, 2, 1, shapeOf(2).type, 0, shapeOf(2).orientation});
  }
  LocalSearch search(p, shapes, start);
  const auto every = [](const Placement&) { return true; };
  const auto left = search.takenUpPieces({0, 0, 4, 1}, every);
  const auto right = search.takenUpPieces({5, 0, 9, 1}, every);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(left[0].old.size(), 2u);
  EXPECT_EQ(left[0].model.rows, 5);  // four held cells and the free one
  EXPECT_EQ(right[0].model.rows, 5);
  // A column of the piece: the brick `ex` cells long with its first cell at x.
  const auto column = [&](const LocalSearch::WindowPiece& piece, std::int32_t x, std::int32_t ex) {
    for (std::size_t k = 0; k < piece.columns.size(); ++k) {
      const Shape& s = shapes[0][static_cast<std::size_t>(piece.columns[k].shape)];
      if (piece.columns[k].origin == x && s.ex == ex && s.ey == 1) {
        return static_cast<std::int32_t>(k);
      }
    }
    return -1;
  };
  // Each answer lays the free cell with a 1x3 and ranks better than the two 1x2 alone.
  const std::vector<std::int32_t> leftAnswer = {column(left[0], 0, 2), column(left[0], 2, 3)};
  const std::vector<std::int32_t> rightAnswer = {column(right[0], 4, 3), column(right[0], 7, 2)};
  EXPECT_TRUE(search.replace(left[0], leftAnswer));
  EXPECT_FALSE(search.replace(right[0], rightAnswer));
  const auto laid = search.placements();
  EXPECT_EQ(CheckRules(p, laid).size(), 9u);
  EXPECT_EQ(laid.size(), 4u);
}

TEST(Fewest, FindsTheOptimumOfEverySmallPicture) {
  std::mt19937 random(7);
  const std::pair<int, int> sizes[] = {{3, 4}, {4, 3}, {2, 6}, {6, 2}, {1, 12}, {12, 1}, {3, 3}};
  for (int round = 0; round < 300; ++round) {
    const auto [w, h] = sizes[round % std::size(sizes)];
    const TilingProblem p = RandomProblem(random, w, h, 1 + round % 3, true);
    std::vector<std::uint8_t> used(p.cells.size(), 0);
    const int optimum = BruteForceOptimum(p, used, 0);
    const auto bricks = FewestPlacements(p);
    CheckRules(p, bricks);
    EXPECT_EQ(static_cast<int>(bricks.size()), optimum) << "round " << round;

    std::vector<std::int32_t> all;
    for (std::size_t i = 0; i < p.cells.size(); ++i) {
      if (p.cells[i] >= 0) all.push_back(static_cast<std::int32_t>(i));
    }
    EXPECT_LE(CountingLowerBound(p, all), optimum) << "round " << round;
  }
}

TEST(Fewest, KeepsEveryRuleAndNeverLosesToGreedyOnRandomPicturesAndMatrices) {
  std::mt19937 random(11);
  for (int round = 0; round < 24; ++round) {
    const bool singles = round % 2 == 0;
    const TilingProblem p =
        RandomProblem(random, 6 + round, 20 - round / 2, 1 + round % 4, singles);
    const auto greedy = GreedyPlacements(p);
    const auto fewest = FewestPlacements(p);
    const std::set<std::int32_t> greedyCovers = CheckRules(p, greedy);
    const std::set<std::int32_t> fewestCovers = CheckRules(p, fewest);
    EXPECT_LE(fewest.size(), greedy.size()) << "round " << round;
    EXPECT_TRUE(std::includes(fewestCovers.begin(), fewestCovers.end(), greedyCovers.begin(),
                              greedyCovers.end()))
        << "round " << round << ": a cell greedy covers is left open";
    EXPECT_EQ(FewestPlacements(p), fewest) << "round " << round << ": not deterministic";
  }
}

TEST(Fewest, SavesBricksWhereGreedyIsKnownToWaste) {
  // 4 wide and 6 high, one colour, only the 2x3 and the 1x1: greedy's first pass stacks three
  // bricks 3 wide and leaves a column of six single studs (9 bricks); four turned bricks do.
  TilingProblem p = ClassicTypes(4, 6, 1);
  std::fill(p.allowed.begin(), p.allowed.end(), 0);
  p.allowed[0] = 1;  // Brick 1x1
  p.allowed[5] = 1;  // Brick 2x3
  const auto greedy = GreedyPlacements(p);
  const auto fewest = FewestPlacements(p);
  CheckRules(p, fewest);
  EXPECT_GT(greedy.size(), 4u);
  EXPECT_EQ(fewest.size(), 4u);
}

// The search's start takes each region from the greedy view that lays it best, under the rules,
// covering what greedy covers with no more bricks; where the allowed matrix leaves holes, a view
// that leaves other holes must not be taken.
TEST(FewestStart, TakesTheBestGreedyViewPerRegionWithoutLosingACoveredCell) {
  // 4 wide and 6 high, one colour, only the 2x3 and the 1x1: greedy lays 9 bricks, the turned
  // view lays the 2x3 the other way round, 4.
  TilingProblem turned = ClassicTypes(4, 6, 1);
  std::fill(turned.allowed.begin(), turned.allowed.end(), 0);
  turned.allowed[0] = 1;  // Brick 1x1
  turned.allowed[5] = 1;  // Brick 2x3
  const auto start = StartPlacements(turned, ShapesOf(turned));
  CheckRules(turned, start);
  EXPECT_EQ(start.size(), 4u);

  std::mt19937 random(29);
  for (int round = 0; round < 40; ++round) {
    const TilingProblem p =
        RandomProblem(random, 5 + round % 13, 4 + round % 7, 1 + round % 4, round % 2 == 0);
    const auto greedy = GreedyPlacements(p);
    const auto laid = StartPlacements(p, ShapesOf(p));
    const std::set<std::int32_t> greedyCovers = CheckRules(p, greedy);
    const std::set<std::int32_t> startCovers = CheckRules(p, laid);
    EXPECT_LE(laid.size(), greedy.size()) << "round " << round;
    EXPECT_TRUE(std::includes(startCovers.begin(), startCovers.end(), greedyCovers.begin(),
                              greedyCovers.end()))
        << "round " << round << ": a cell greedy covers is left open";
  }
}

// The contact rule keeps every rule, covers every cell a brick of its colour may take when the
// 1x1 is allowed, and lays the same bricks every time.
TEST(FewestStart, ContactRuleKeepsEveryRule) {
  std::mt19937 random(31);
  for (int round = 0; round < 40; ++round) {
    const bool singles = round % 2 == 0;
    const TilingProblem p =
        RandomProblem(random, 5 + round % 13, 4 + round % 7, 1 + round % 4, singles);
    const auto shapes = ShapesOf(p);
    const auto laid = ContactPlacements(p, shapes);
    ASSERT_TRUE(laid.has_value());
    const std::set<std::int32_t> covers = CheckRules(p, *laid);
    if (singles) {
      for (std::size_t c = 0; c < p.cells.size(); ++c) {
        EXPECT_EQ(covers.contains(static_cast<std::int32_t>(c)), p.cells[c] >= 0)
            << "round " << round << ", cell " << c;
      }
    }
    EXPECT_EQ(ContactPlacements(p, shapes), laid) << "round " << round << ": not deterministic";
  }
  EXPECT_FALSE(ContactPlacements(ClassicTypes(8, 8, 1), ShapesOf(ClassicTypes(8, 8, 1)), [] {
                 return true;
               }).has_value());
}

// A region with a ragged outline, every type allowed: every classic view lays 13 bricks, the
// contact rule fits the 4x6 plates to the outline and lays 12, and the start takes its layout.
TEST(FewestStart, TakesTheContactLayoutWhereItFitsTheOutlineMuchBetter) {
  const TilingProblem p = RaggedRegion();
  const auto shapes = ShapesOf(p);
  const auto contact = ContactPlacements(p, shapes);
  ASSERT_TRUE(contact.has_value());
  CheckRules(p, *contact);
  EXPECT_EQ(contact->size(), 12u);
  EXPECT_EQ(GreedyPlacements(p).size(), 13u);
  const auto start = StartPlacements(p, shapes);
  CheckRules(p, start);
  EXPECT_EQ(start.size(), 12u);
}

// The strip programme on a whole small picture (every coloured cell must be covered, the
// strip runs along the longer side) against trying every layout.
TEST(FewestStrip, FindsTheOptimumOfSmallStripsAlongEitherSide) {
  std::mt19937 random(13);
  const std::pair<int, int> sizes[] = {{8, 2}, {2, 8}, {4, 4}, {5, 3}, {3, 5}, {14, 1}};
  for (int round = 0; round < 60; ++round) {
    const auto [w, h] = sizes[round % std::size(sizes)];
    const TilingProblem p = RandomProblem(random, w, h, 1 + round % 3, true);
    const bool alongX = w >= h;
    const auto shapes = ShapesOf(p);
    StripProblem strip;
    strip.length = alongX ? w : h;
    strip.across = alongX ? h : w;
    for (std::int32_t u = 0; u < strip.length; ++u) {
      for (std::int32_t v = 0; v < strip.across; ++v) {
        const std::int32_t colour = alongX ? p.colourAt(u, v) : p.colourAt(v, u);
        strip.cells.push_back({colour < 0 ? StripCell::kBlocked : StripCell::kMust, colour, false});
      }
    }
    for (const auto& list : shapes) {
      auto& turned = strip.shapes.emplace_back();
      for (const Shape& s : list)
        turned.push_back(alongX ? StripShape{s.ex, s.ey} : StripShape{s.ey, s.ex});
    }
    // Every cell counts as the start of a brick: the programme may use any number of bricks.
    for (StripCell& cell : strip.cells) cell.origin = cell.kind == StripCell::kMust;

    std::vector<std::uint8_t> used(p.cells.size(), 0);
    const int optimum = BruteForceOptimum(p, used, 0);
    std::int64_t work = 0;
    StripMemo memo;
    const auto laid = SolveStrip(strip, 1 << 20, work, memo);
    ASSERT_TRUE(laid.has_value()) << "round " << round;
    std::vector<Placement> bricks;
    for (const StripBrick& b : *laid) {
      const Shape& s =
          shapes[static_cast<std::size_t>(b.colour)][static_cast<std::size_t>(b.shape)];
      bricks.push_back(
          {alongX ? b.u : b.v, alongX ? b.v : b.u, s.ex, s.ey, s.type, b.colour, s.orientation});
    }
    const std::set<std::int32_t> covered = CheckRules(p, bricks);
    EXPECT_EQ(static_cast<int>(bricks.size()), optimum) << "round " << round;
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(std::count_if(p.cells.begin(), p.cells.end(),
                                                                     [](int c) { return c >= 0; })))
        << "round " << round;
  }
}

// A strip 20 x 6 of one colour, every cell to cover, the classic shapes: five plates standing on
// end cover it, 120 / 24 cells, the least.
StripProblem OneColourStrip() {
  StripProblem strip;
  strip.length = 20;
  strip.across = 6;
  strip.cells.assign(120, {StripCell::kMust, 0, true});
  const auto shapes = ShapesOf(ClassicTypes(20, 6, 1));
  strip.shapes.emplace_back();
  for (const Shape& s : shapes[0]) strip.shapes[0].push_back({s.ex, s.ey});
  return strip;
}

TEST(FewestStrip, GivesUpWhenThePieceHoldsMoreStatesThanAllowed) {
  const StripProblem strip = OneColourStrip();
  std::int64_t work = 0;
  StripMemo memo;
  EXPECT_FALSE(SolveStrip(strip, 50, work, memo).has_value());
  const auto laid = SolveStrip(strip, 1 << 20, work, memo);
  ASSERT_TRUE(laid.has_value());
  EXPECT_EQ(laid->size(), 5u);
}

// Pictures whose least layout is known (their area over the largest brick's) while greedy's
// first pass lays the plates the wrong way round.
TEST(Fewest, FindsTheOptimumWhereGreedyProvablyWastes) {
  struct Case {
    std::int32_t width, height;
    std::size_t optimum;
  };
  for (const Case c : {Case{8, 6, 2}, Case{16, 6, 4}, Case{20, 6, 5}}) {
    const TilingProblem p = ClassicTypes(c.width, c.height, 1);
    const auto fewest = FewestPlacements(p);
    CheckRules(p, fewest);
    EXPECT_GT(GreedyPlacements(p).size(), c.optimum) << c.width << " x " << c.height;
    EXPECT_EQ(fewest.size(), c.optimum) << c.width << " x " << c.height;
  }
}

// The layout depends on the input alone: the wall clock is not consulted up to
// kUntimedCells cells, so a budget already spent changes nothing.
TEST(Fewest, SameLayoutWhateverTheClockSays) {
  std::mt19937 random(17);
  const TilingProblem p = RandomProblem(random, 64, 48, 4, true);
  const auto first = FewestPlacements(p);
  EXPECT_EQ(
      FewestPlacements(p, FewestLimits{FewestLimits{}.workPerCell, std::chrono::milliseconds(0)}),
      first);
  EXPECT_LT(first.size(), GreedyPlacements(p).size());
}

// Above kUntimedCells cells the clock ends the search wherever it is: in the middle of a greedy
// view, of a strip's piece or of a batch. What it returns then keeps every rule and never loses
// to greedy; with the budget spent before it begins, it is the greedy layout itself.
TEST(Fewest, ClockEndsTheSearchAnywhereWithoutLosingToGreedy) {
  std::mt19937 random(31);
  const TilingProblem p = RandomProblem(random, 140, 130, 3, true);
  auto sorted = [](std::vector<Placement> bricks) {
    std::sort(bricks.begin(), bricks.end(), [](const Placement& a, const Placement& b) {
      return std::tie(a.x0, a.y0) < std::tie(b.x0, b.y0);
    });
    return bricks;
  };
  const auto greedy = GreedyPlacements(p);
  const FewestLimits spent{FewestLimits{}.workPerCell, std::chrono::milliseconds(0)};
  EXPECT_EQ(sorted(FewestPlacements(p, spent)), sorted(greedy));

  // A clock that runs out after a given number of asks, met at each stage of the search: in the
  // views, in making the strips of a batch ready, between pieces and inside them.
  const auto shapes = ShapesOf(p);
  const std::set<std::int32_t> greedyCovers = CheckRules(p, greedy);
  std::vector<LocalSearch::Rect> batch;
  for (std::int32_t y = -6; y < p.height; y += 6) batch.push_back({0, y, p.width, y + 6});
  LocalSearch whole(p, shapes, greedy);
  whole.improveStrips(batch, 1 << 20, [] { return false; });
  bool partly = false;
  for (const int asks : {1, 40, 700, 3000, 3500, 4000, 4500, 1000000}) {
    std::atomic<int> asked{0};
    const std::function<bool()> late = [&] { return ++asked > asks; };
    const auto start = StartPlacements(p, shapes, late);
    const std::set<std::int32_t> startCovers = CheckRules(p, start);
    EXPECT_LE(start.size(), greedy.size()) << asks << " asks";
    EXPECT_TRUE(std::includes(startCovers.begin(), startCovers.end(), greedyCovers.begin(),
                              greedyCovers.end()))
        << asks << " asks: a cell greedy covers is left open";

    asked = 0;
    LocalSearch search(p, shapes, greedy);
    search.improveStrips(
        batch, 1 << 20, [] { return false; }, late);
    const std::size_t bricks = search.placements().size();
    EXPECT_EQ(CheckRules(p, search.placements()), greedyCovers) << asks << " asks";
    EXPECT_LE(bricks, greedy.size()) << asks << " asks";
    EXPECT_GE(bricks, whole.placements().size()) << asks << " asks";
    if (asks == 1000000) {
      EXPECT_EQ(search.placements(), whole.placements());
    }
    partly = partly || (bricks < greedy.size() && bricks > whole.placements().size());
  }
  EXPECT_TRUE(partly) << "the strips solved before the clock ran out are not taken back";
}

// The memo answers a piece by its key: two pieces share one exactly when the programme must lay
// them alike (the same cells in their box, colour and shapes as they lie), wherever they lie.
TEST(FewestStrip, PiecesShareAKeyExactlyWhenTheyAreLaidAlike) {
  // A strip one cell across: `before` blocked cells, then `cells` to cover of `colour`, every one
  // a brick's first, the colour's shapes `shapes` (along, across).
  const auto keyOf = [](std::int32_t before, std::int32_t cells, std::int32_t colour,
                        const std::vector<StripShape>& shapes, std::int32_t notOrigin = -1) {
    StripProblem strip;
    strip.length = before + cells;
    strip.across = 1;
    strip.cells.assign(static_cast<std::size_t>(before), {StripCell::kBlocked, -1, false});
    for (std::int32_t u = 0; u < cells; ++u) {
      strip.cells.push_back({StripCell::kMust, colour, u != notOrigin});
    }
    strip.shapes.resize(3);
    strip.shapes[static_cast<std::size_t>(colour)] = shapes;
    const std::vector<StripPiece> pieces = PiecesOf(strip);
    EXPECT_EQ(pieces.size(), 1u);
    return pieces.empty() ? std::string() : pieces[0].key;
  };
  const std::vector<StripShape> plates{{1, 1}, {2, 1}};
  const std::string base = keyOf(0, 4, 0, plates);
  struct Case {
    const char* what;
    std::string key;
    bool same;
  };
  const Case cases[] = {
      {"the same piece further along", keyOf(3, 4, 0, plates), true},
      {"a cell more", keyOf(0, 5, 0, plates), false},
      {"a cell that no brick began on", keyOf(0, 4, 0, plates, 2), false},
      {"another colour with the same shapes", keyOf(0, 4, 1, plates), false},
      {"the shapes turned", keyOf(0, 4, 0, {{1, 1}, {1, 2}}), false},
      {"a shape more", keyOf(0, 4, 0, {{1, 1}, {2, 1}, {3, 1}}), false},
      {"a shape longer than a byte's code", keyOf(0, 4, 0, {{1, 1}, {130, 1}}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key == base, c.same) << c.what;
  EXPECT_NE(keyOf(0, 4, 0, {{1, 1}, {130, 1}}), keyOf(0, 4, 0, {{1, 1}, {2, 1}, {1, 1}}));
}

// A piece ended by its stop fails (its strip keeps its bricks) instead of returning a layout
// laid halfway; a stop that never fires changes nothing.
TEST(FewestStrip, PieceEndedByItsStopFails) {
  const std::vector<StripPiece> pieces = PiecesOf(OneColourStrip());
  ASSERT_EQ(pieces.size(), 1u);
  for (const int asks : {0, 1, 10}) {
    int asked = 0;
    EXPECT_FALSE(LayPiece(pieces[0], 1 << 20, [&] { return ++asked > asks; }).laid.has_value())
        << asks << " asks";
  }
  const LaidPiece laid = LayPiece(pieces[0], 1 << 20, [] { return false; });
  ASSERT_TRUE(laid.laid.has_value());
  EXPECT_EQ(laid.laid->size(), 5u);
}

// The strips of one batch are solved on two threads and taken back in order: the layout and
// the work must be what solving the same strips one after the other gives, also where pieces
// exceed their state limit and where the work limit ends a batch halfway.
TEST(FewestStrip, SideBySideGivesWhatOneAfterTheOtherGives) {
  struct Case {
    std::size_t maxEntries;
    std::int64_t workLimit;
  };
  for (const Case c : {Case{1 << 20, INT64_MAX}, Case{300, INT64_MAX}, Case{1 << 20, 40000}}) {
    std::mt19937 random(23);
    const TilingProblem p = RandomProblem(random, 44, 31, 3, true);
    const auto shapes = ShapesOf(p);
    const auto greedy = GreedyPlacements(p);
    LocalSearch together(p, shapes, greedy);
    LocalSearch alone(p, shapes, greedy);
    const std::function<bool()> togetherSpent = [&] { return together.workSpent() >= c.workLimit; };
    const std::function<bool()> aloneSpent = [&] { return alone.workSpent() >= c.workLimit; };
    for (int pass = 0; pass < 3; ++pass) {
      for (std::int32_t o = 0; o < 6; ++o) {
        for (const bool across : {true, false}) {
          std::vector<LocalSearch::Rect> batch;
          for (std::int32_t a = o - 6; a < (across ? p.height : p.width); a += 6) {
            batch.push_back(across ? LocalSearch::Rect{0, a, p.width, a + 6}
                                   : LocalSearch::Rect{a, 0, a + 6, p.height});
          }
          together.improveStrips(batch, c.maxEntries, togetherSpent);
          for (const LocalSearch::Rect& r : batch)
            alone.improveStrips({r}, c.maxEntries, aloneSpent);
          ASSERT_EQ(together.placements(), alone.placements())
              << c.maxEntries << " entries, pass " << pass << ", offset " << o;
          ASSERT_EQ(together.workSpent(), alone.workSpent());
        }
      }
    }
    EXPECT_LT(together.placements().size(), greedy.size()) << c.maxEntries << " entries";
  }
}

// A window solver's answer is checked against its model before it changes the layout: answers
// that overlap, leave a must row open or name no column change nothing.
TEST(FewestWindows, RefusesAnswersThatBreakTheirModel) {
  std::mt19937 random(19);
  TilingProblem p = RandomProblem(random, 30, 24, 2, true);
  std::fill(p.allowed.begin(), p.allowed.end(), 1);
  const auto strips = FewestPlacements(p);
  std::atomic<int> asked{0};
  using Answer = std::optional<std::vector<std::int32_t>>;
  const std::function<Answer(const CoverProblem&)> wrong[] = {
      [](const CoverProblem& m) {  // every column: overlaps
        std::vector<std::int32_t> all(static_cast<std::size_t>(m.columns()));
        for (std::int32_t k = 0; k < m.columns(); ++k) all[static_cast<std::size_t>(k)] = k;
        return Answer(all);
      },
      [](const CoverProblem&) { return Answer(std::vector<std::int32_t>{}); },  // covers nothing
      [](const CoverProblem& m) { return Answer(std::vector<std::int32_t>{m.columns()}); },
      [](const CoverProblem&) { return Answer(std::vector<std::int32_t>{-1}); },
  };
  for (const auto& answer : wrong) {
    const CoverSolver solver = [&](const CoverProblem& m) {
      ++asked;
      return answer(m);
    };
    EXPECT_EQ(FewestPlacements(p, {}, solver), strips);
  }
  EXPECT_GT(asked.load(), 0);
}

struct LayoutRun {
  LayoutRun() { FillCatalogue(ws); }
  Workspace ws;
  ResultDrawing drawing;
  std::vector<std::int32_t> typesSeen;
};

Picture Patches(const Workspace& ws, int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Colour value = (random() % 3 == 0 || (x == 0 && y == 0))
                               ? ws.Palette[static_cast<int>(random() % 3)].Value
                               : (x > 0 ? picture.pixel(x - 1, y) : picture.pixel(x, y - 1));
      picture.setPixel(x, y, value);
    }
  }
  picture.setPixel(width - 1, height - 1, kBlack + 1);  // no palette colour: stays open
  return picture;
}

TEST(FewestLayout, WritesTheGreedyLayoutExactlyAsTheClassicRunDoes) {
  LayoutRun classic;
  LayoutRun written;
  const Picture picture = Patches(classic.ws, 23, 17, 3);
  RunLayout(classic.ws, picture, 6, MatrixTicks(), classic.drawing);
  FillAllowedMatrix(written.ws, MatrixTicks());
  StartLayout(written.ws, picture, 6, written.drawing);
  WritePlacements(written.ws, written.drawing,
                  GreedyPlacements(TilingProblemOf(written.ws, picture)));
  EXPECT_EQ(written.ws.LDrawLines, classic.ws.LDrawLines);
  EXPECT_EQ(written.ws.CoveredCells, classic.ws.CoveredCells);
  EXPECT_EQ(written.drawing, classic.drawing);
  for (int t = 0; t < classic.ws.BrickTypeCount; ++t) {
    for (int c = 0; c < classic.ws.ColourCount; ++c) {
      EXPECT_EQ(written.ws.BrickCounts[t][c], classic.ws.BrickCounts[t][c]);
    }
  }
}

TEST(FewestLayout, RunDescribesItsBricksInCountsModelAndDrawing) {
  LayoutRun fewest;
  LayoutRun greedy;
  const Picture picture = Patches(fewest.ws, 40, 30, 5);
  RunLayout(greedy.ws, picture, 5, MatrixTicks(), greedy.drawing);
  RunLayout(
      fewest.ws, picture, 5, MatrixTicks(), fewest.drawing,
      [&fewest](std::int32_t t) { fewest.typesSeen.push_back(t); }, LayoutStrategy::kFewest);

  EXPECT_EQ(fewest.typesSeen, (std::vector<std::int32_t>{7, 6, 5, 4, 3, 2, 1, 0}));
  std::int64_t total = 0;
  for (int t = 0; t < fewest.ws.BrickTypeCount; ++t) {
    for (int c = 0; c < fewest.ws.ColourCount; ++c) total += fewest.ws.BrickCounts[t][c];
  }
  EXPECT_EQ(fewest.ws.LDrawLines.size(), static_cast<std::size_t>(total) + 1);
  EXPECT_EQ(fewest.drawing.bricks().size(), static_cast<std::size_t>(total));
  EXPECT_LT(fewest.drawing.bricks().size(), greedy.drawing.bricks().size());
  // Every cell with a palette colour is covered (the 1x1 is allowed), the other one is not.
  EXPECT_EQ(fewest.ws.CoveredCells, greedy.ws.CoveredCells);

  // The model groups the bricks by type, largest first: part numbers never go back.
  std::vector<std::string> parts;
  for (std::size_t i = 1; i < fewest.ws.LDrawLines.size(); ++i) {
    const std::string& line = fewest.ws.LDrawLines[i];
    const std::string part = line.substr(line.rfind(' ') + 1);
    if (parts.empty() || parts.back() != part) parts.push_back(part);
  }
  EXPECT_EQ(std::set<std::string>(parts.begin(), parts.end()).size(), parts.size());

  LayoutRun again;
  RunLayout(again.ws, picture, 5, MatrixTicks(), again.drawing, {}, LayoutStrategy::kFewest);
  EXPECT_EQ(again.ws.LDrawLines, fewest.ws.LDrawLines);
  EXPECT_EQ(again.drawing, fewest.drawing);
}

}  // namespace
}  // namespace tilemond
