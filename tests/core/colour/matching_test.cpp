#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>

#include "core/base/error.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/colour_choice.h"
#include "core/colour/lab.h"
#include "core/colour/reduction.h"
#include "enabled_catalogue.h"

namespace tilemond {
namespace {

// The definition, with nothing skipped and nothing remembered.
std::int32_t PlainNearestPerceptual(const Catalogue& cat, Colour colour) {
  std::int32_t result = kNoColour;
  double best = 0;
  for (int i = 0; i < cat.ColourCount; ++i) {
    if (!cat.Palette[i].Enabled) continue;
    const double d = Ciede2000(LabOf(colour), LabOf(cat.Palette[i].Value));
    if (result == kNoColour || d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

// A lattice through the colour cube and random colours, in a shuffled order so that each
// colour's hint is its random predecessor's answer.
Picture ManyColours() {
  std::vector<Colour> colours;
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) colours.push_back(MakeColour(r, g, b));
  std::mt19937 random(7);
  std::uniform_int_distribution<Colour> any(0, 0xFFFFFF);
  while (colours.size() < 20000) colours.push_back(any(random));
  std::shuffle(colours.begin(), colours.end(), random);
  Picture picture(200, 100);
  for (int i = 0; i < 20000; ++i) picture.setPixel(i % 200, i / 200, colours[i]);
  return picture;
}

TEST(ReducePicturePerceptual, AgreesWithThePlainDefinition) {
  const Picture source = ManyColours();
  for (const Catalogue& cat :
       {AllEnabled(), CatalogueEnabling({4, 11}), CatalogueEnabling({1, 3, 6, 12}),
        CatalogueEnabling({0, 2, 7, 9, 10})}) {
    const Picture reduced = ReducePicturePerceptual(cat, source);
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x) {
        const Colour c = source.pixel(x, y);
        ASSERT_EQ(reduced.pixel(x, y), cat.Palette[PlainNearestPerceptual(cat, c)].Value) << c;
      }
    }
  }
}

// A catalogue of `count` random colours, some of them greys and some repeated (exact ties),
// about two in three enabled.
Catalogue RandomCatalogue(std::mt19937& random, int count) {
  std::uniform_int_distribution<Colour> any(0, 0xFFFFFF);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_int_distribution<int> kind(0, 5);
  Catalogue cat;
  for (int i = 0; i < count; ++i) {
    PaletteColour p;
    const int k = kind(random);
    if (k == 0 && i > 0) {
      p.Value = cat.Palette[std::uniform_int_distribution<int>(0, i - 1)(random)].Value;
    } else if (k == 1) {
      const int v = channel(random);
      p.Value = MakeColour(v, v, v);
    } else {
      p.Value = any(random);
    }
    p.Red = RedOf(p.Value);
    p.Green = GreenOf(p.Value);
    p.Blue = BlueOf(p.Value);
    p.Enabled = kind(random) < 4 ? 1 : 0;
    cat.Palette.push_back(p);
  }
  cat.ColourCount = count;
  return cat;
}

// The boxes rule colours out for many colours at once; any bound that is too narrow, or a tie
// that goes the other way, shows as a different answer from the definition's.
TEST(PerceptualBoxes, AgreesWithThePlainDefinitionOnManyCatalogues) {
  std::mt19937 random(1976);
  std::vector<Catalogue> catalogues = {AllEnabled(), CatalogueEnabling({0, 4}),
                                       CatalogueEnabling({9})};
  for (const int count : {1, 2, 3, 5, 8, 13, 20, 40, 255}) {
    catalogues.push_back(RandomCatalogue(random, count));
  }
  const Picture many = ManyColours();
  for (const Catalogue& cat : catalogues) {
    SCOPED_TRACE(cat.ColourCount);
    PerceptualBoxes boxes(cat);
    std::vector<Colour> colours(many.pixels().begin(), many.pixels().end());
    // Next to each enabled colour, where the answers change within a box.
    for (const PaletteColour& p : cat.Palette) {
      for (const int step : {-3, -1, 1, 2}) {
        colours.push_back(MakeColour(std::clamp(p.Red + step, 0, 255), p.Green,
                                     std::clamp(p.Blue - step, 0, 255)));
      }
    }
    std::vector<std::int32_t> expected;
    for (const Colour c : colours) expected.push_back(PlainNearestPerceptual(cat, c));
    // Asked twice: the second time from what was remembered.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < colours.size(); ++i) {
        ASSERT_EQ(boxes.nearest(colours[i]), expected[i]) << colours[i];
      }
    }
  }
}

// A row at a time the colours left to decide go two at a time: side by side when both boxes
// keep few colours, else one after the other; a colour met twice, next to itself or further on,
// is decided once. Every way must give the definition's answer, the row read in place too.
TEST(PerceptualBoxes, ARowAtATimeAgreesWithThePlainDefinition) {
  std::mt19937 random(2024);
  std::vector<Catalogue> catalogues = {AllEnabled()};
  for (const int count : {2, 5, 13, 40, 255}) catalogues.push_back(RandomCatalogue(random, count));
  const Picture many = ManyColours();
  std::vector<Colour> colours;
  for (std::size_t i = 0; i < many.pixels().size(); ++i) {
    colours.push_back(many.pixels()[i]);
    if (i % 5 == 0) colours.push_back(many.pixels()[i]);
    if (i % 7 == 0 && i >= 3) colours.push_back(many.pixels()[i - 3]);
  }
  constexpr std::size_t kRow = 199;
  for (const Catalogue& cat : catalogues) {
    SCOPED_TRACE(cat.ColourCount);
    std::vector<Colour> indices(static_cast<std::size_t>(cat.ColourCount));
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<Colour>(i);
    std::vector<Colour> answers(colours.size());
    std::vector<Colour> inPlace = colours;
    PerceptualBoxes boxes(cat);
    PerceptualBoxes inPlaceBoxes(cat);
    for (std::size_t start = 0; start < colours.size(); start += kRow) {
      const std::size_t count = std::min(kRow, colours.size() - start);
      boxes.nearestRow(colours.data() + start, answers.data() + start, count, indices.data());
      inPlaceBoxes.nearestRow(inPlace.data() + start, inPlace.data() + start, count,
                              indices.data());
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const auto expected = static_cast<Colour>(PlainNearestPerceptual(cat, colours[i]));
      ASSERT_EQ(answers[i], expected) << colours[i];
      ASSERT_EQ(inPlace[i], expected) << colours[i];
    }
  }
}

TEST(NearestColourPerceptual, Cases) {
  Catalogue twins = AllEnabled();
  twins.Palette[7].Value = twins.Palette[2].Value;  // Brown made a second Orange
  struct Case {
    const char* what;
    Catalogue cat;
    Colour pixel;
    int expected;
  };
  const Case cases[] = {
      {"an enabled colour is its own nearest", AllEnabled(), 0xC89C61, 12},
      {"of two equal colours the first listed wins", twins, 0x0066FF, 2},
      {"bits 24-31 are ignored", CatalogueEnabling({0, 4}), static_cast<Colour>(0xFF101010), 4},
      // Plain RGB distance sends this dull blue-grey to Dark Grey; the eye, and CIEDE2000, see
      // blue in it.
      {"a blue-grey is Medium Blue", AllEnabled(), 0xA08870, 12},
      {"nothing enabled", CatalogueEnabling({}), 0x123456, kNoColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NearestColourPerceptual(c.cat, c.pixel), c.expected);
  }
  EXPECT_EQ(NearestColour(AllEnabled(), 0xA08870), 11);
}

TEST(PerceptualPalette, AHintChangesNoAnswer) {
  Catalogue twins = AllEnabled();
  twins.Palette[7].Value = twins.Palette[2].Value;
  const PerceptualPalette palette(twins);
  for (std::int32_t hint : {kNoColour, 0, 2, 7, 12}) {
    SCOPED_TRACE(hint);
    EXPECT_EQ(palette.nearest(LabOf(0x0066FF), hint), 2);
    EXPECT_EQ(palette.nearest(LabOf(0x7F7F7F), hint), NearestColourPerceptual(twins, 0x7F7F7F));
  }
}

// The mean colour of a reduced area in linear light.
LinearRgb MeanLinear(const Picture& picture) {
  LinearRgb sum;
  for (const Colour c : picture.pixels()) {
    const LinearRgb l = LinearOf(c);
    sum.red += l.red;
    sum.green += l.green;
    sum.blue += l.blue;
  }
  const double n = static_cast<double>(picture.pixels().size());
  return {sum.red / n, sum.green / n, sum.blue / n};
}

TEST(ReducePictureDithered, KeepsTheMeanColourOfAUniformPatch) {
  struct Case {
    const char* what;
    Catalogue cat;
    Colour colour;
  };
  const Case cases[] = {
      {"mid grey from all colours", AllEnabled(), 0x7F7F7F},
      {"mid grey from black and white only", CatalogueEnabling({0, 4}), 0x7F7F7F},
      {"a skin tone", AllEnabled(), 0x8CA8E0},
      // Colours the enabled ones mix, where either matching alone keeps picking a colour that
      // leaves the carried error growing one way: CIEDE2000 weighs high chroma lightly, sRGB
      // distance puts Light Grey nearest to a pale blue.
      {"a dark green between Green and Black", AllEnabled(), 0x00A100},
      {"an orange between Orange and Yellow", AllEnabled(), 0x00D6FF},
      {"a dusty pink", AllEnabled(), 0xAFA3DE},
      {"a pale blue between White and Blue", AllEnabled(), 0xFFD3D3},
  };
  for (const Case& c : cases) {
    for (const Matching m : {Matching::kRgb, Matching::kPerceptual}) {
      SCOPED_TRACE(c.what + std::string(m == Matching::kRgb ? " (rgb)" : " (perceptual)"));
      const Picture reduced = ReducePictureDithered(c.cat, Picture(256, 256, c.colour), m);
      const LinearRgb want = LinearOf(c.colour);
      const LinearRgb got = MeanLinear(reduced);
      EXPECT_NEAR(got.red, want.red, 0.003);
      EXPECT_NEAR(got.green, want.green, 0.003);
      EXPECT_NEAR(got.blue, want.blue, 0.003);
      // It is a dither, not one colour for the patch.
      EXPECT_NE(reduced, Picture(256, 256, reduced.pixel(0, 0)));
    }
  }
}

TEST(ReducePictureDithered, AnAreaInABrickColourStaysFlat) {
  // Left half a grey that must be dithered, right half exactly Dark Grey; the error running
  // into the right half on every row is dropped there.
  Picture source(64, 32, 0x888888);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) source.setPixel(x, y, 0x7A7A7A);
  for (const Matching m : {Matching::kRgb, Matching::kPerceptual}) {
    const Picture reduced = ReducePictureDithered(AllEnabled(), source, m);
    for (int y = 0; y < 32; ++y)
      for (int x = 32; x < 64; ++x) ASSERT_EQ(reduced.pixel(x, y), 0x888888) << x << "," << y;
  }
}

TEST(ReducePictureDithered, EveryPixelIsAnEnabledColour) {
  const Catalogue cat = CatalogueEnabling({1, 5, 9, 11});
  const Picture reduced = ReducePictureDithered(cat, ManyColours(), Matching::kPerceptual);
  for (const Colour c : reduced.pixels()) {
    EXPECT_TRUE(c == 0xFF0000 || c == 0x00FFFF || c == 0x99CCFF || c == 0x888888) << c;
  }
}

TEST(ReducePictureAs, TheDefaultIsTheClassicReduction) {
  const Picture source = ManyColours();
  const Catalogue cat = CatalogueEnabling({0, 3, 4, 8, 11});
  const ColourChoice perceptual{Matching::kPerceptual, Dithering::kNone};
  EXPECT_EQ(ReducePictureAs(cat, source, ColourChoice{}), ReducePicture(cat, source));
  EXPECT_NE(ReducePictureAs(cat, source, perceptual), ReducePicture(cat, source));
  // The same when the source is handed over.
  EXPECT_EQ(ReducePictureAs(cat, Picture(source), ColourChoice{}), ReducePicture(cat, source));
  EXPECT_EQ(ReducePictureAs(cat, Picture(source), perceptual),
            ReducePicturePerceptual(cat, source));
}

TEST(ReducePictureAs, EveryChoiceRefusesWithoutColoursAndTakesAnEmptyPicture) {
  for (const Matching m : {Matching::kRgb, Matching::kPerceptual}) {
    for (const Dithering d : {Dithering::kNone, Dithering::kFloydSteinberg}) {
      EXPECT_THROW(ReducePictureAs(CatalogueEnabling({}), Picture(2, 2), {m, d}), Error);
      EXPECT_TRUE(ReducePictureAs(AllEnabled(), Picture(), {m, d}).empty());
    }
  }
}

}  // namespace
}  // namespace tilemond
