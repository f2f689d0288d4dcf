// Layout with catalogues other than the classic one: any number of colours and types, repeated
// colour values, types of equal area.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/export/exports.h"
#include "core/export/ldraw.h"
#include "core/layout/layout.h"

namespace tilemond {
namespace {

// The layout rules as plainly as they can be stated, for any catalogue: a cell's colour is the
// first colour of its value; types from the last to the first, both passes, every cell tried;
// a brick fits where every cell it covers is uncovered and of the cell's colour value.
struct PlainLayout {
  std::vector<std::string> lines{LDrawHeader()};
  std::map<std::pair<int, int>, int> counts;  // (type, colour) -> bricks laid
  std::vector<LaidBrick> bricks;

  PlainLayout(const Catalogue& cat, const Picture& picture, const MatrixTicks& ticks) {
    const int w = picture.width();
    const int h = picture.height();
    std::vector<bool> covered(static_cast<std::size_t>(w) * h, false);
    std::vector<int> colourOf(covered.size(), -1);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y)
        for (int k = cat.ColourCount - 1; k >= 0; --k)
          if (cat.Palette[k].Value == picture.pixel(x, y)) colourOf[x * h + y] = k;
    const auto free = [&](int x, int y, Colour value) {
      return x < w && y < h && !covered[x * h + y] && picture.pixel(x, y) == value;
    };
    for (int t = cat.BrickTypeCount - 1; t >= 0; --t) {
      const BrickType& type = cat.BrickTypes[t];
      for (int pass = 1; pass <= 2; ++pass) {
        const int ex = pass == 1 ? type.Columns : type.Rows;
        const int ey = pass == 1 ? type.Rows : type.Columns;
        for (int x = 0; x < w; ++x) {
          for (int y = 0; y < h; ++y) {
            const int c = colourOf[x * h + y];
            if (c < 0 || !(ticks.cell[c][t] && ticks.row[t])) continue;
            const Colour value = cat.Palette[c].Value;
            bool fits = true;
            for (int i = 0; i < ex && fits; ++i)
              for (int j = 0; j < ey && fits; ++j) fits = free(x + i, y + j, value);
            if (!fits) continue;
            for (int i = 0; i < ex; ++i)
              for (int j = 0; j < ey; ++j) covered[(x + i) * h + y + j] = true;
            lines.push_back(
                LDrawBrickLine(cat.Palette[c].LDrawCode, x, y, ex, ey, pass, type.PartNumber));
            bricks.push_back(LaidBrick{x, y, ex, ey, value});
            ++counts[{t, c}];
          }
        }
      }
    }
  }

  CountTexts texts() const {
    CountTexts result;
    for (const auto& [key, n] : counts) result[key.second][key.first] = std::to_string(n);
    return result;
  }
};

// Up to 70 colours whose values come from a small pool, so values repeat, with the drawing's
// background and outline colours among them; up to 17 types of sides drawn from `sides`, sorted
// by area so that equal areas stand in any order.
Catalogue RandomCatalogue(std::mt19937& random, const std::vector<int>& sides = {1, 2, 3, 4, 5}) {
  const Colour pool[] = {kBlack, kWhite, kUsedMarker, 0x0000FF, 0x00FF00, 0x123456, kSilver};
  std::vector<PaletteColour> colours(1 + random() % 70);
  for (std::size_t c = 0; c < colours.size(); ++c) {
    colours[c].Name = "C" + std::to_string(c);
    colours[c].Value = pool[random() % std::size(pool)];
    colours[c].BrickLinkCode = static_cast<int>(c);
    colours[c].LDrawCode = static_cast<int>(1000 + c);
  }
  std::vector<BrickType> types(1 + random() % 17);
  for (std::size_t t = 0; t < types.size(); ++t) {
    types[t].Rows = sides[random() % sides.size()];
    types[t].Columns = sides[random() % sides.size()];
    types[t].PartNumber = "p" + std::to_string(t);
    types[t].Name = "T" + std::to_string(t);
  }
  std::stable_sort(types.begin(), types.end(), [](const BrickType& a, const BrickType& b) {
    return a.Rows * a.Columns < b.Rows * b.Columns;
  });
  return MakeCatalogue(std::move(types), std::move(colours));
}

// Blobs of `blob` cells a side in `kinds` kinds, with noise in one cell of `noiseOneIn`: the
// first kinds take the first colours of `cat`, the last kind a value no colour of it has.
Picture BlobPicture(const Catalogue& cat, std::mt19937& random, int width, int height, int blob,
                    int noiseOneIn, int kinds) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int pick = (x / blob * 5 + y / blob * 3 + (random() % noiseOneIn == 0 ? 1 : 0)) % kinds;
      picture.setPixel(x, y,
                       pick == kinds - 1 ? 0x010203 : cat.Palette[pick % cat.ColourCount].Value);
    }
  return picture;
}

// Cell boxes ticked five times in six, row boxes four times in five.
MatrixTicks RandomTicks(const Catalogue& cat, std::mt19937& random) {
  MatrixTicks ticks;
  for (int c = 0; c < cat.ColourCount; ++c)
    for (int t = 0; t < cat.BrickTypeCount; ++t) ticks.cell[c][t] = random() % 6 != 0;
  for (int t = 0; t < cat.BrickTypeCount; ++t) ticks.row[t] = random() % 5 != 0;
  return ticks;
}

TEST(CatalogueLayout, RandomCataloguesGiveThePlainLayoutsOutputs) {
  std::mt19937 random(1612);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    const Catalogue cat = RandomCatalogue(random);
    const int width = 1 + static_cast<int>(random() % 30);
    const int height = 1 + static_cast<int>(random() % 30);
    const int blob = 1 + static_cast<int>(random() % 5);
    const Picture picture = BlobPicture(cat, random, width, height, blob, 7, 4);
    const MatrixTicks ticks = RandomTicks(cat, random);

    const PlainLayout plain(cat, picture, ticks);
    auto ws = std::make_unique<Workspace>();
    static_cast<Catalogue&>(*ws) = cat;
    ResultDrawing drawing;
    RunLayout(*ws, picture, 5, ticks, drawing);

    ASSERT_EQ(ws->LDrawLines, plain.lines);
    EXPECT_EQ(drawing.bricks(), plain.bricks);
    const CountTexts texts = CountTextsFromBrickCounts(*ws);
    EXPECT_EQ(PartsListLines(*ws, texts), PartsListLines(cat, plain.texts()));
    EXPECT_EQ(WantedListLines(*ws, texts, WantedQuantity::kMinQty),
              WantedListLines(cat, plain.texts(), WantedQuantity::kMinQty));
  }
}

// A catalogue's denied pairs are laid by neither layout, with every box ticked, and the studs are
// covered all the same: blocks of every colour of the tiles catalogue, each 6 x 5, where the
// larger tiles fit and a colour without them takes the smaller ones.
TEST(CatalogueLayout, DeniedPairsAreLaidByNeitherLayout) {
  const Catalogue tiles = BuiltInCatalogue("tiles");
  ASSERT_FALSE(tiles.Denied.empty());
  Picture picture(48, 35);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, tiles.Palette[(x / 6 + y / 5 * 8) % tiles.ColourCount].Value);
  Catalogue everything = tiles;
  everything.Denied.clear();
  for (const LayoutStrategy strategy : {LayoutStrategy::kGreedy, LayoutStrategy::kFewest}) {
    SCOPED_TRACE(strategy == LayoutStrategy::kGreedy ? "greedy" : "fewest");
    const auto laidInDenied = [&](const Catalogue& cat) {
      auto ws = std::make_unique<Workspace>();
      static_cast<Catalogue&>(*ws) = cat;
      ResultDrawing drawing;
      RunLayout(*ws, picture, 5, MatrixTicks(), drawing, {}, strategy);
      std::int64_t studs = 0;
      int denied = 0;
      for (int t = 0; t < cat.BrickTypeCount; ++t)
        for (int c = 0; c < cat.ColourCount; ++c) {
          const std::int32_t n = ws->BrickCounts[t][c];
          studs += std::int64_t{n} * cat.BrickTypes[t].Rows * cat.BrickTypes[t].Columns;
          if (IsDenied(tiles, c, t)) denied += n;
        }
      EXPECT_EQ(studs, 48 * 35) << "every stud is covered";
      return denied;
    };
    EXPECT_EQ(laidInDenied(tiles), 0);
    EXPECT_GT(laidInDenied(everything), 0) << "the picture asks for the denied pairs";
  }
}

// The fitting keeps its cells as bits, 64 rows to a word. Pictures of heights about a word's end,
// one cell wide or high among them, blocks of colour taller than a word, types with sides of a
// word and more, all laid in one workspace, so that nothing of a larger picture may linger into a
// smaller one.
TEST(CatalogueLayout, PicturesAndTypesAcrossWordsGiveThePlainLayoutsOutputs) {
  std::mt19937 random(6464);
  const int heights[] = {1, 2, 63, 64, 65, 127, 128, 129, 140};
  const int widths[] = {1, 2, 5, 40, 71};
  auto ws = std::make_unique<Workspace>();
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const Catalogue cat = RandomCatalogue(random, {1, 1, 2, 3, 63, 64, 65, 130});
    const int width = widths[random() % std::size(widths)];
    const int height = heights[random() % std::size(heights)];
    // Slanted blocks up to 70 cells wide and 60 to 139 high, each of one of the first three
    // colours or of none, so that a row can end a brick's run where the row above does not.
    const int blockWidth = 1 + static_cast<int>(random() % 70);
    const int blockHeight = 60 + static_cast<int>(random() % 80);
    const int slope = 1 + static_cast<int>(random() % 40);
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int pick =
            ((x + y / slope) / blockWidth * 5 + y / blockHeight * 3 + (random() % 499 == 0)) % 4;
        picture.setPixel(x, y, pick == 3 ? 0x010203 : cat.Palette[pick % cat.ColourCount].Value);
      }
    MatrixTicks ticks;
    for (int c = 0; c < cat.ColourCount; ++c)
      for (int t = 0; t < cat.BrickTypeCount; ++t) ticks.cell[c][t] = random() % 6 != 0;

    const PlainLayout plain(cat, picture, ticks);
    static_cast<Catalogue&>(*ws) = cat;
    ResultDrawing drawing;
    RunLayout(*ws, picture, 5, ticks, drawing);
    ASSERT_EQ(ws->LDrawLines, plain.lines);
    EXPECT_EQ(drawing.bricks(), plain.bricks);
  }
}

// A brick taller than a word of rows beside a single cell of another colour, at every row and
// column of a picture one row taller than the brick: each row of the brick is tested.
TEST(CatalogueLayout, TallBrickBesideOneOtherCellGivesThePlainLayoutsOutputs) {
  std::vector<PaletteColour> colours(2);
  colours[0] = {kWhite, 1, 15, 0, 0, 0, 0, "White"};
  colours[1] = {kBlack, 11, 0, 0, 0, 0, 0, "Black"};
  auto ws = std::make_unique<Workspace>();
  for (const int side : {63, 64, 65, 66, 128, 129}) {
    const Catalogue cat = MakeCatalogue({{"One", 1, 1, "p1"}, {"Tall", side, 2, "p2"}}, colours);
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y <= side; ++y) {
        SCOPED_TRACE(std::to_string(side) + " tall, other cell at " + std::to_string(x) + ", " +
                     std::to_string(y));
        Picture picture(2, side + 1, kWhite);
        picture.setPixel(x, y, kBlack);
        const PlainLayout plain(cat, picture, MatrixTicks());
        static_cast<Catalogue&>(*ws) = cat;
        ResultDrawing drawing;
        RunLayout(*ws, picture, 5, MatrixTicks(), drawing);
        ASSERT_EQ(ws->LDrawLines, plain.lines);
      }
  }
}

}  // namespace
}  // namespace tilemond
