/*
 * Checks palette matching by plain RGB distance and the clamped brightness shift. NearestColour,
 * which works on one pixel and returns a palette index, is first pinned down by hand-made cases;
 * it then serves as the reference for ReducePicture, which returns whole pictures of palette
 * values. Two randomised tests compare the two pixel by pixel over many palettes and picture
 * widths. The generators have fixed seeds, and the catalogues are built afresh in each test or
 * round, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>

#include "core/base/error.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/brightness.h"
#include "core/colour/reduction.h"
#include "enabled_catalogue.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

TEST(NearestColour, Cases) {
  struct Case {
    const char* what;
    std::initializer_list<int> enabled;
    // Blue is in the high byte and red in the low one, so 0x0000FF is red.
    Colour pixel;
    int expected;
  };
  // In the tie case 0x444444 is 68 per channel from both Black (0) and Dark Grey (0x88 = 136), so
  // only the index decides, and 4 comes before 11. With red disabled, 0x0000FF is 255 from Black
  // but about 361 from White.
  const Case cases[] = {
      {"grey 127 is nearest to Dark Grey",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       0x7F7F7F,
       11},
      {"tie between Black and Dark Grey goes to the lower index", {4, 11}, 0x444444, 4},
      {"exact palette value maps to itself",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       0xC89C61,
       12},
      {"a disabled exact match goes to the nearest enabled", {0, 4}, 0x0000FF, 4},
      {"bits 24-31 are ignored", {0, 4}, static_cast<Colour>(0xFF000000u | 0xF0F0F0), 0},
      {"nothing enabled", {}, 0x123456, kNoColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NearestColour(CatalogueEnabling(c.enabled), c.pixel), c.expected);
  }
}

TEST(ReducePicture, EveryPixelBecomesItsNearestEnabledValue) {
  Picture source(3, 2);
  source.setPixel(0, 0, 0x7F7F7F);
  source.setPixel(1, 0, 0x0000FE);
  source.setPixel(2, 1, 0x000000);
  const Picture reduced = ReducePicture(AllEnabled(), source);
  ASSERT_EQ(reduced.width(), 3);
  ASSERT_EQ(reduced.height(), 2);
  EXPECT_EQ(reduced.pixel(0, 0), 0x888888);
  EXPECT_EQ(reduced.pixel(1, 0), 0x0000FF);
  EXPECT_EQ(reduced.pixel(2, 1), 0x000000);
  // This pixel was never set in the source, so it also covers the fill of a new Picture.
  EXPECT_EQ(reduced.pixel(0, 1), 0xFFFFFF);
}

TEST(ReducePicture, SingleEnabledColourFillsThePicture) {
  Picture source(4, 4, 0x123456);
  source.setPixel(1, 2, 0xFFFFFF);
  const Picture reduced = ReducePicture(CatalogueEnabling({6}), source);
  EXPECT_EQ(reduced, Picture(4, 4, 0x00FF00));
}

TEST(ReducePicture, EmptySourceGivesEmptyPicture) {
  EXPECT_TRUE(ReducePicture(AllEnabled(), Picture()).empty());
}

TEST(ReducePicture, RefusesWhenNoColourIsEnabled) {
  // Unlike NearestColour, which answers kNoColour, the reduction has no value to write and must
  // throw.
  EXPECT_THROW(ReducePicture(CatalogueEnabling({}), Picture(2, 2)), Error);
}

// The reduction finds nearest colours by a table of boxes of the colour cube; it must give the
// very answer of NearestColour everywhere, ties included. Palettes on a coarse lattice make many
// pixels equally far from two colours; pixels on and around the box edges come in every round.
TEST(ReducePicture, AgreesWithNearestColourForRandomPalettesAndTies) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Catalogue cat = test::Classic();
    cat.ColourCount = 1 + static_cast<int>(random() % 20);
    cat.Palette.resize(cat.ColourCount);
    // Even rounds use only the channel values 0, 32, ... 224, so a channel value such as 16 lies
    // midway between two of them; odd rounds use the full range.
    const int lattice = round % 2 == 0 ? 32 : 1;
    for (int i = 0; i < cat.ColourCount; ++i) {
      PaletteColour& p = cat.Palette[i];
      p.Red = static_cast<int>(random() % (256 / lattice)) * lattice;
      p.Green = static_cast<int>(random() % (256 / lattice)) * lattice;
      p.Blue = static_cast<int>(random() % (256 / lattice)) * lattice;
      p.Value = MakeColour(p.Red, p.Green, p.Blue);
      p.Enabled = random() % 3 != 0 ? 1 : 0;
    }
    // The draw above may leave all colours disabled, and ReducePicture would then throw instead of
    // giving a picture to compare.
    cat.Palette[random() % cat.ColourCount].Enabled = 1;
    // The width of 256 lets x serve as the blue channel, so each row runs through all its values.
    Picture source(256, 160);
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x) {
        // Rows below 64: channel values 8k - 1, 8k, 8k + 1 and 16k around the box edges.
        const int edge = static_cast<int>(random() % 32) * 8 + static_cast<int>(random() % 3) - 1;
        // The edge value can be -1 (0 * 8 + 0 - 1), which the clamp brings back to 0.
        const int c = y < 64 ? std::clamp(edge, 0, 255) : static_cast<int>(random() % 256);
        source.setPixel(x, y, MakeColour(c, static_cast<int>(random() % 256), x));
      }
    }
    const Picture reduced = ReducePicture(cat, source);
    // A temporary copy is handed over, so `source` keeps its pixels for the comparison below.
    EXPECT_EQ(ReducePicture(cat, Picture(source)), reduced) << "reduced in place";
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x) {
        // Values are compared, not indices, because a picture holds only colours and a random
        // palette may repeat one.
        ASSERT_EQ(reduced.pixel(x, y), cat.Palette[NearestColour(cat, source.pixel(x, y))].Value)
            << "pixel " << x << "," << y;
      }
    }
  }
}

// Small palettes are compared eight pixels at a time, large ones through the table of boxes;
// a row's last pixels that are not eight go on their own. Each way must give NearestColour's
// very answer, ties included.
TEST(ReducePicture, AgreesWithNearestColourForEveryPaletteSizeAndRowLength) {
  struct Case {
    int colours;
    int width;
  };
  // Widths 1, 7, 5 and 3 hold no full group of eight; 9 and 17 leave one pixel over, 15 and 23
  // leave seven.
  const Case cases[] = {{1, 1}, {2, 7}, {13, 9}, {31, 15}, {32, 17}, {33, 23}, {80, 5}, {255, 3}};
  std::mt19937 random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours, width " << c.width);
    Catalogue cat = test::Classic();
    cat.ColourCount = c.colours;
    cat.Palette.resize(cat.ColourCount);
    for (PaletteColour& p : cat.Palette) {
      // A coarse lattice makes many pixels equally far from two colours.
      p.Red = static_cast<int>(random() % 9) * 32 - (random() % 9 == 8 ? 1 : 0);
      p.Green = static_cast<int>(random() % 9) * 32 - (random() % 9 == 8 ? 1 : 0);
      p.Blue = static_cast<int>(random() % 9) * 32 - (random() % 9 == 8 ? 1 : 0);
      // The draws span -1 (0 * 32 - 1) to 256 (8 * 32), so each channel must be clamped before
      // MakeColour packs it.
      p.Red = std::clamp(p.Red, 0, 255);
      p.Green = std::clamp(p.Green, 0, 255);
      p.Blue = std::clamp(p.Blue, 0, 255);
      p.Value = MakeColour(p.Red, p.Green, p.Blue);
      // With every colour enabled, the case's colour count is also the number of colours that
      // compete.
      p.Enabled = 1;
    }
    Picture source(c.width, 64);
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x) {
        // Bits 24-31 are no part of the colour.
        source.setPixel(x, y, static_cast<Colour>(random()));
      }
    }
    const Picture reduced = ReducePicture(cat, source);
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x) {
        ASSERT_EQ(reduced.pixel(x, y), cat.Palette[NearestColour(cat, source.pixel(x, y))].Value)
            << "pixel " << x << "," << y;
      }
    }
  }
}

TEST(ShiftBrightness, ClampsEachChannel) {
  struct Case {
    Colour in;
    int step;
    Colour out;
  };
  // The steps are +10 and -10 per channel: 250 would become 260 and stops at 255, while 100
  // becomes 110. The last case also expects bits 24-31 to come back as zero.
  const Case cases[] = {
      {MakeColour(250, 250, 250), kBrightenStep, MakeColour(255, 255, 255)},
      {MakeColour(5, 5, 5), kDarkenStep, MakeColour(0, 0, 0)},
      {kWhite, kBrightenStep, kWhite},
      {kBlack, kDarkenStep, kBlack},
      {MakeColour(0, 100, 250), kBrightenStep, MakeColour(10, 110, 255)},
      {MakeColour(0, 100, 250), kDarkenStep, MakeColour(0, 90, 240)},
      {static_cast<Colour>(0xAB000000u | 0x102030), kBrightenStep, 0x1A2A3A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ShiftBrightness(c.in, c.step), c.out);
  }
}

TEST(ShiftBrightness, ClampedChannelsAreNotRestored) {
  Picture picture(1, 1, MakeColour(250, 100, 0));
  ShiftPictureBrightness(picture, kBrightenStep);
  ShiftPictureBrightness(picture, kDarkenStep);
  // Red goes 250, 255, 245 and loses 5 to the clamp; green (100, 110, 100) and blue (0, 10, 0)
  // return unchanged. A brighten followed by a darken is therefore no undo.
  EXPECT_EQ(picture.pixel(0, 0), MakeColour(245, 100, 0));
}

}  // namespace
}  // namespace tilemond
