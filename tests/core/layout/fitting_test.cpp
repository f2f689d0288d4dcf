/*
 * Checks how bricks are laid on a picture: the order in which types, turns and cells are tried,
 * what a brick may cover, and what is left in the workspace and the drawing. A Fixture supplies a
 * workspace with its catalogue filled; RunLayout then writes the text lines, brick counts and
 * covered cells, which are compared with lines built by Line and WithHeader. ReferenceLayout lays
 * the same random pictures by plain scanning, as an independent result. StartLayout has to come
 * before single calls of TryPlaceBrick, and a CellStart has to be fed its rows before it is handed
 * to RunLayout.
 */
#include "core/layout/fitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/export/ldraw.h"
#include "core/layout/layout.h"

namespace tilemond {
namespace {

// These are indices into the palette, not colour values; a picture needs ws.Palette[kRed].Value.
constexpr int kRed = 3;
constexpr int kBlue = 1;

struct Fixture {
  Fixture() { FillCatalogue(ws); }
  Workspace ws;
  ResultDrawing drawing;

  // Allows exactly `types` in every colour.
  MatrixTicks OnlyTypes(std::initializer_list<int> types) {
    MatrixTicks ticks;
    // A brick needs both its row box and its cell box ticked. The cell boxes stay as MatrixTicks
    // makes them, all ticked, so the rows alone decide here.
    ticks.row.fill(false);
    for (int t : types) ticks.row[t] = true;
    return ticks;
  }
  // The extents ex and ey are those of the brick as it lies, already swapped for a turned one; o
  // is 1 for a type laid with its columns along x and 2 for a turned one. Nothing here checks that
  // the extents suit the type.
  std::string Line(int type, int colour, int x0, int y0, int ex, int ey, int o) const {
    return LDrawBrickLine(ws.Palette[colour].LDrawCode, x0, y0, ex, ey, o,
                          ws.BrickTypes[type].PartNumber);
  }
};

// Takes the lines by value, so the header goes into a copy. With no lines it gives the result of a
// layout that laid nothing.
std::vector<std::string> WithHeader(std::vector<std::string> lines) {
  lines.insert(lines.begin(), LDrawHeader());
  return lines;
}

TEST(Fitting, OneColourSevenByFiveLaysFourBricksInOrder) {
  Fixture f;
  const Picture picture(7, 5, f.ws.Palette[kRed].Value);
  RunLayout(f.ws, picture, 10, MatrixTicks(), f.drawing);
  // Type 7 takes 6 x 4 cells and leaves column 6 and row 4. Type 4 fills four cells of the row,
  // then, turned, the four of the column above its end, and type 2 takes the last three: 24 + 4 +
  // 4 + 3 = 35. The straight pass of a type comes before its turned pass, which is why (0, 4)
  // stands before (6, 0).
  EXPECT_EQ(f.ws.LDrawLines, WithHeader({
                                 f.Line(7, kRed, 0, 0, 6, 4, 1),
                                 f.Line(4, kRed, 0, 4, 4, 1, 1),
                                 f.Line(4, kRed, 6, 0, 1, 4, 2),
                                 f.Line(2, kRed, 4, 4, 3, 1, 1),
                             }));
  EXPECT_EQ(f.ws.BrickCounts[7][kRed], 1);
  EXPECT_EQ(f.ws.BrickCounts[4][kRed], 2);
  EXPECT_EQ(f.ws.BrickCounts[2][kRed], 1);
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 5; ++y) EXPECT_TRUE(f.ws.Covered(x, y)) << "all 35 cells are covered";
}

TEST(Fitting, OneColourCasesWithFewTypes) {
  struct Case {
    const char* what;
    int width, height;
    std::initializer_list<int> types;
    // type, x0, y0, ex, ey, orientation
    std::vector<std::array<int, 6>> bricks;
  };
  // The turned pass gets only what the straight one left. In the 3 x 2 case the straight bricks
  // cover columns 0 and 1, and column 2 has no neighbour to its right, so one turned brick takes
  // it. In the 2 x 4 case turned bricks would fit as well, but the straight pass leaves no cell
  // for them.
  const Case cases[] = {
      {"6x4 plate lies along x", 6, 4, {7}, {{7, 0, 0, 6, 4, 1}}},
      {"4x6 plate is turned", 4, 6, {7}, {{7, 0, 0, 4, 6, 2}}},
      {"5x4 takes no plate either way", 5, 4, {7}, {}},
      {"3x2 with 1x2 only: two along, one turned at the edge",
       3,
       2,
       {1},
       {{1, 0, 0, 2, 1, 1}, {1, 0, 1, 2, 1, 1}, {1, 2, 0, 1, 2, 2}}},
      {"2x4 with 1x2 only: four along x, none turned",
       2,
       4,
       {1},
       {{1, 0, 0, 2, 1, 1}, {1, 0, 1, 2, 1, 1}, {1, 0, 2, 2, 1, 1}, {1, 0, 3, 2, 1, 1}}},
      {"square 2x2 never turned", 5, 3, {3}, {{3, 0, 0, 2, 2, 1}, {3, 2, 0, 2, 2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    RunLayout(f.ws, Picture(c.width, c.height, f.ws.Palette[kBlue].Value), 5, f.OnlyTypes(c.types),
              f.drawing);
    std::vector<std::string> expected;
    for (const auto& b : c.bricks)
      expected.push_back(f.Line(b[0], kBlue, b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ(f.ws.LDrawLines, WithHeader(expected));
    int total = 0;
    // Sums over all types, so a brick of a type that was not allowed would be counted too.
    for (int t = 0; t < 8; ++t) total += f.ws.BrickCounts[t][kBlue];
    EXPECT_EQ(total, static_cast<int>(c.bricks.size()));
  }
}

TEST(Fitting, ColourWithoutAllowedTypeStaysUncoveredAndUncounted) {
  Fixture f;
  Picture picture(4, 4, f.ws.Palette[kRed].Value);
  for (int y = 0; y < 4; ++y) picture.setPixel(1, y, f.ws.Palette[kBlue].Value);
  MatrixTicks ticks;
  // Only the cell boxes of blue are cleared; the row boxes stay ticked, since red needs the same
  // types on both sides of the blue column.
  for (int t = 0; t < 8; ++t) ticks.cell[kBlue][t] = false;
  RunLayout(f.ws, picture, 5, ticks, f.drawing);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(f.ws.BrickCounts[t][kBlue], 0);
  for (int y = 0; y < 4; ++y) {
    EXPECT_FALSE(f.ws.Covered(1, y));
    // The middle pixel of the stud, 2 in from its edge at 5 pixels a stud: for column 1 that is x
    // = 7.
    EXPECT_EQ(f.drawing.cleanPixel(1 * 5 + 2, y * 5 + 2), kUsedMarker);
  }
}

// One placement at a time on a set-up picture: three columns red but a blue cell at the bottom
// left, a blue column at the right. Each case sees the cells the cases before it covered.
TEST(Fitting, TryPlaceBrickLaysExactlyWhereEveryCellIsFreeAndOfItsColour) {
  Fixture f;
  Picture picture(4, 3, f.ws.Palette[kRed].Value);
  for (int y = 0; y < 3; ++y) picture.setPixel(3, y, f.ws.Palette[kBlue].Value);
  picture.setPixel(0, 2, f.ws.Palette[kBlue].Value);
  // Prepares the cells, the header line and the drawing that TryPlaceBrick works on.
  StartLayout(f.ws, picture, 5, f.drawing);
  struct Case {
    const char* what;
    int x0, y0, ex, ey, colour;
    bool laid;
  };
  // The order of the cases matters. The second asks for (1, 1), covered by the first, and the free
  // (2, 1); it must leave (2, 1) free, or the third case could not be laid. The five bricks laid
  // cover 4 + 2 + 3 + 2 + 1 = 12 cells, the whole picture.
  const Case cases[] = {
      {"a free red square", 0, 0, 2, 2, kRed, true},
      {"one cell already covered", 1, 1, 2, 1, kRed, false},
      {"the red column beside it", 2, 0, 1, 2, kRed, true},
      {"a covered cell alone", 2, 0, 1, 1, kRed, false},
      {"red over a blue cell", 0, 2, 2, 1, kRed, false},
      {"blue over red cells", 2, 0, 2, 1, kBlue, false},
      {"the blue column", 3, 0, 1, 3, kBlue, true},
      {"left of the picture", -1, 2, 1, 1, kBlue, false},
      {"beyond the bottom", 1, 2, 1, 2, kRed, false},
      {"no extent", 1, 2, 0, 1, kRed, false},
      {"the red rest of the bottom row", 1, 2, 2, 1, kRed, true},
      {"the blue corner", 0, 2, 1, 1, kBlue, true},
  };
  int laid = 0;
  for (const Case& c : cases) {
    // Type 0 and orientation 1 are passed whatever the extents are, so whether a brick fits is
    // judged from its place, extents and colour alone.
    EXPECT_EQ(TryPlaceBrick(f.ws, f.drawing, c.x0, c.y0, c.ex, c.ey, 0, c.colour, 1), c.laid)
        << c.what;
    if (c.laid) ++laid;
  }
  EXPECT_EQ(static_cast<int>(f.drawing.bricks().size()), laid);
  EXPECT_EQ(static_cast<int>(f.ws.LDrawLines.size()), 1 + laid);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 3; ++y) EXPECT_TRUE(f.ws.Covered(x, y)) << x << "," << y;
  }
  EXPECT_EQ(f.ws.BrickCounts[0][kRed], 0) << "the caller counts what it lays";
}

TEST(Layout, EmptyPictureLeavesHeaderAloneAndZeroCounts) {
  Fixture f;
  // A count left from earlier use: it has to be zeroed even though an empty picture lays nothing.
  f.ws.BrickCounts[0][0] = 7;
  RunLayout(f.ws, Picture(), 10, MatrixTicks(), f.drawing);
  EXPECT_EQ(f.ws.LDrawLines, WithHeader({}));
  EXPECT_EQ(f.ws.BrickCounts[0][0], 0);
  EXPECT_EQ(f.drawing.pixelWidth(), 0);
}

TEST(Layout, RefusesWhatTheGridCannotHoldWithoutChangingAnything) {
  Fixture f;
  // Leaves a good result behind, against which the refused runs below are measured. The limits
  // have to be checked before lines, counts or drawing are reset, or a refused picture would cost
  // the caller the last layout.
  RunLayout(f.ws, Picture(2, 2, kBlack), 5, MatrixTicks(), f.drawing);
  const std::vector<std::string> before = f.ws.LDrawLines;
  EXPECT_THROW(RunLayout(f.ws, Picture(kGridSide + 1, 1, kBlack), 5, MatrixTicks(), f.drawing),
               Error);
  EXPECT_THROW(RunLayout(f.ws, Picture(1, kGridSide + 1, kBlack), 5, MatrixTicks(), f.drawing),
               Error);
  // A size of 0 pixels per stud is refused too, though the picture itself would fit.
  EXPECT_THROW(RunLayout(f.ws, Picture(2, 2, kBlack), 0, MatrixTicks(), f.drawing), Error);
  EXPECT_EQ(f.ws.LDrawLines, before);
  EXPECT_EQ(f.ws.BrickCounts[3][4], 1) << "the 2 x 2 Black brick of the first run stays counted";
  EXPECT_EQ(f.drawing.widthStuds(), 2);
}

TEST(Layout, CallsBackAfterEachTypeFromLargestToSmallest) {
  Fixture f;
  std::vector<int> types;
  RunLayout(f.ws, Picture(3, 3, kBlack), 5, MatrixTicks(), f.drawing,
            [&](int t) { types.push_back(t); });
  // Type 7 needs 6 cells one way and cannot fit on 3 x 3, yet it is reported: the callback comes
  // for types that lay nothing as well.
  EXPECT_EQ(types, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(Layout, PixelMatchingNoColourKeepsItsOldGridCellAndIsNeverCovered) {
  Fixture f;
  RunLayout(f.ws, Picture(2, 1, f.ws.Palette[kBlue].Value), 5, MatrixTicks(), f.drawing);
  ASSERT_EQ(f.ws.ColourGrid(1, 0), kBlue);
  Picture picture(2, 1, f.ws.Palette[kRed].Value);
  // The value belongs to no palette colour, while the grid still says blue from the first run. If
  // the layout went by the grid alone, it would lay a blue 1 x 1 brick here, so a grid index means
  // something only where the picture has that colour.
  picture.setPixel(1, 0, 0x123456);
  RunLayout(f.ws, picture, 5, MatrixTicks(), f.drawing);
  EXPECT_EQ(f.ws.ColourGrid(0, 0), kRed);
  EXPECT_EQ(f.ws.ColourGrid(1, 0), kBlue) << "grid cells are never cleared";
  EXPECT_EQ(f.ws.LDrawLines, WithHeader({f.Line(0, kRed, 0, 0, 1, 1, 1)}));
}

// The fitting rules as plainly as they can be stated: every cell of every pass is tried, every
// pixel read through the picture (outside reads never match).
struct ReferenceLayout {
  Workspace ws;
  std::vector<std::string> lines;
  // Sized for 8 types and 13 colours, as the catalogue from FillCatalogue is used here; a larger
  // one would write past the end.
  int counts[8][13] = {};

  ReferenceLayout(const Picture& reduced, const MatrixTicks& ticks) {
    FillCatalogue(ws);
    // Covered cells are marked by painting them over in this copy, so a single comparison tests
    // both colour and coverage. That works only while no palette colour equals kUsedMarker.
    Picture work = reduced;
    lines.push_back(LDrawHeader());
    // Indexed by x * height + y. A pixel of no palette colour keeps index 0, which does no harm:
    // its value differs from that of colour 0, so the fit test fails at once.
    std::vector<int> grid(static_cast<size_t>(work.width()) * work.height(), 0);
    for (int x = 0; x < work.width(); ++x)
      for (int y = 0; y < work.height(); ++y)
        for (int k = 0; k < ws.ColourCount; ++k)
          if (ws.Palette[k].Value == work.pixel(x, y)) {
            // The first matching index wins, which matters if two palette colours share a value.
            grid[x * work.height() + y] = k;
            break;
          }
    for (int t = ws.BrickTypeCount - 1; t >= 0; --t) {
      const BrickType& type = ws.BrickTypes[t];
      // For a square type the second pass has the same extents as the first and finds nothing:
      // cells only become covered, so a place that fits now would have been taken in pass 1.
      for (int pass = 1; pass <= 2; ++pass) {
        const int ex = pass == 1 ? type.Columns : type.Rows;
        const int ey = pass == 1 ? type.Rows : type.Columns;
        for (int x = 0; x < work.width(); ++x) {
          for (int y = 0; y < work.height(); ++y) {
            const int c = grid[x * work.height() + y];
            if (!(ticks.cell[c][t] && ticks.row[t])) continue;
            bool fits = true;
            for (int i = 0; i < ex && fits; ++i)
              for (int j = 0; j < ey && fits; ++j)
                fits = work.pixel(x + i, y + j) == ws.Palette[c].Value;
            if (!fits) continue;
            for (int i = 0; i < ex; ++i)
              for (int j = 0; j < ey; ++j) work.setPixel(x + i, y + j, kUsedMarker);
            lines.push_back(
                LDrawBrickLine(ws.Palette[c].LDrawCode, x, y, ex, ey, pass, type.PartNumber));
            ++counts[t][c];
          }
        }
      }
    }
  }
};

// Random pictures of a few colours in blobs, so that large bricks fit somewhere and small ones
// fill the gaps; random ticks.
TEST(Fitting, MatchesTheReferenceScanOnRandomPictures) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const int width = 1 + static_cast<int>(random() % 40);
    const int height = 1 + static_cast<int>(random() % 40);
    Fixture f;
    const int colours = 1 + static_cast<int>(random() % 4);
    Picture picture(width, height);
    const int blob = 1 + static_cast<int>(random() % 6);
    // Colours change from blob to blob, and about one cell in five moves on by one. With blobs of
    // 3 and four colours, cell (4, 7) is in blob (1, 2): (7 + 6) % 4 = 1, or 2 with the noise.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        picture.setPixel(
            x, y,
            f.ws.Palette[((x / blob) * 7 + (y / blob) * 3 + (random() % 5 == 0)) % colours].Value);
    MatrixTicks ticks;
    for (int c = 0; c < 13; ++c)
      for (int t = 0; t < 8; ++t) ticks.cell[c][t] = random() % 6 != 0;
    for (int t = 0; t < 8; ++t) ticks.row[t] = random() % 5 != 0;

    const ReferenceLayout reference(picture, ticks);
    RunLayout(f.ws, picture, 5, ticks, f.drawing);
    ASSERT_EQ(f.ws.LDrawLines, reference.lines);
    size_t total = 0;
    for (int t = 0; t < 8; ++t)
      for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(f.ws.BrickCounts[t][c], reference.counts[t][c]);
        total += f.ws.BrickCounts[t][c];
      }
    // One line for each brick, plus the header.
    EXPECT_EQ(f.ws.LDrawLines.size(), total + 1);
    EXPECT_EQ(f.drawing.bricks().size(), total);
    for (const std::string& line : f.ws.LDrawLines) {
      if (line.find("3005.dat") != std::string::npos ||
          line.find("3003.dat") != std::string::npos) {
        EXPECT_NE(line.find(" 1 0 0 0 1 0 0 0 1 "), std::string::npos)
            << "square types are never turned";
      }
    }
    if (ticks.row[0]) {
      // With 1x1 allowed for a colour, every cell of that colour ends up covered.
      for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
          // The grid can be relied on here because every pixel was given a palette colour.
          const int c = f.ws.ColourGrid(x, y);
          if (ticks.cell[c][0]) {
            EXPECT_TRUE(f.ws.Covered(x, y));
          }
        }
    }
    // A brick never covers two colours; the covered cells are exactly those of the bricks.
    int coveredByBricks = 0;
    for (const LaidBrick& b : f.drawing.bricks())
      for (int i = 0; i < b.ex; ++i)
        for (int j = 0; j < b.ey; ++j) {
          EXPECT_EQ(picture.pixel(b.x0 + i, b.y0 + j), b.colour);
          EXPECT_TRUE(f.ws.Covered(b.x0 + i, b.y0 + j));
          ++coveredByBricks;
        }
    int covered = 0;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) covered += f.ws.Covered(x, y) ? 1 : 0;
    EXPECT_EQ(covered, coveredByBricks);
  }
}

// Covered cells are kept apart from the colours, so a palette colour equal to the background of
// the drawing is laid once, like any other, and never again over itself.
TEST(Fitting, ColourEqualToTheBackgroundIsLaidLikeAnyOther) {
  Fixture f;
  // Has to be set before the run, which matches pixels to the palette by value. The lines expected
  // are those of the plain red 7 x 5 picture, as they use the LDraw code and not the value.
  // ReferenceLayout could not check this case, since it marks covered cells with this very value.
  f.ws.Palette[kRed].Value = kUsedMarker;
  RunLayout(f.ws, Picture(7, 5, kUsedMarker), 10, MatrixTicks(), f.drawing);
  EXPECT_EQ(f.ws.LDrawLines, WithHeader({
                                 f.Line(7, kRed, 0, 0, 6, 4, 1),
                                 f.Line(4, kRed, 0, 4, 4, 1, 1),
                                 f.Line(4, kRed, 6, 0, 1, 4, 2),
                                 f.Line(2, kRed, 4, 4, 3, 1, 1),
                             }));
}

// Cells made band by band as rows come, in pieces of any size, lay exactly as the whole picture
// does; cells made for another picture, or missing rows, are made again by the layout.
TEST(Layout, CellsStartedAsRowsComeLayAsTheWholePicture) {
  std::mt19937 random(20261217);
  // Heights on and about multiples of 64, where the bits of a column pass from one word to the
  // next.
  const int heights[] = {1, 2, 63, 64, 65, 66, 128, 129, 200};
  for (const int height : heights) {
    for (const int use : {0, 1, 2}) {  // all rows; one row short; another width
      SCOPED_TRACE(std::to_string(height) + " rows, use " + std::to_string(use));
      const int width = 1 + static_cast<int>(random() % 90);
      Fixture plain;
      Picture picture(width, height);
      const int blob = 1 + static_cast<int>(random() % 9);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int c = ((x / blob) * 5 + (y / blob) * 3 + (random() % 7 == 0)) % 4;
          picture.setPixel(x, y, random() % 97 == 0 ? 0x123456 : plain.ws.Palette[c].Value);
        }
      }
      RunLayout(plain.ws, picture, 5, MatrixTicks(), plain.drawing);

      Fixture banded;
      // One column wider and all of one colour, so cells made from it are of no use for the
      // picture and must not show in the result.
      const Picture wider(width + 1, height, plain.ws.Palette[0].Value);
      const Picture& fed = use == 2 ? wider : picture;
      CellStart cells(banded.ws, fed.width(), height);
      // One row short of a picture 1 high leaves nothing to feed, so the layout then gets a
      // CellStart to which no rows were added.
      const int last = use == 1 ? height - 1 : height;
      for (int ready = 0; ready < last;) {
        // ready is the number of rows available from the top, not the size of the piece. With 129
        // rows, a draw of 79 gives 80 and a next draw of 60 would give 141, which is cut to 129.
        ready = std::min(last, ready + 1 + static_cast<int>(random() % 80));
        // The pointer stays at the first row in each call; only the number of rows grows.
        cells.addRows(fed.row(0), ready);
      }
      // The bare braces stand for arguments not used here, needed to reach the last one.
      RunLayout(banded.ws, picture, 5, MatrixTicks(), banded.drawing, {}, LayoutStrategy::kGreedy,
                {}, &cells);
      EXPECT_EQ(banded.ws.LDrawLines, plain.ws.LDrawLines);
      EXPECT_EQ(banded.drawing, plain.drawing);
      for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
          // The grid and the covered cells are compared as well, since a difference in them could
          // stay hidden behind equal bricks.
          ASSERT_EQ(banded.ws.ColourGrid(x, y), plain.ws.ColourGrid(x, y)) << x << "," << y;
          ASSERT_EQ(banded.ws.Covered(x, y), plain.ws.Covered(x, y)) << x << "," << y;
        }
      }
    }
  }
}

TEST(Layout, TwoRunsWithTheSameInputsAgree) {
  Fixture a;
  Fixture b;
  Picture picture(9, 7, kBlack);
  for (int x = 0; x < 9; ++x) picture.setPixel(x, x % 7, kWhite);
  RunLayout(a.ws, picture, 7, MatrixTicks(), a.drawing);
  // Leaves lines, counts, cells and a drawing of another size in b, so the next run agrees with a
  // only if nothing of them remains.
  RunLayout(b.ws, Picture(3, 3, kWhite), 5, MatrixTicks(), b.drawing);
  RunLayout(b.ws, picture, 7, MatrixTicks(), b.drawing);
  EXPECT_EQ(a.ws.LDrawLines, b.ws.LDrawLines);
  EXPECT_EQ(a.drawing, b.drawing);
}

}  // namespace
}  // namespace tilemond
