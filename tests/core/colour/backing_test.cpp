// Round parts on a backing: the catalogue of round tiles, the colours as they are seen on the
// backing, and the reduction that matches them so.

#include "core/colour/backing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "core/catalogue/catalogue_file.h"
#include "core/catalogue/made.h"
#include "core/colour/reduction.h"
#include "core/colour/reduction_choice.h"

namespace tilemond {
namespace {

// sRGB's transfer curve, written out here from IEC 61966-2-1 rather than taken from the code.
double Linear(int channel) {
  const double v = channel / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
int Encoded(double linear) {
  const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(v * 255));
}

TEST(Backing, ARoundPartIsSeenAsAQuarterPiOfItMixedWithTheBackingInLinearLight) {
  const double share = std::acos(-1.0) / 4;
  const struct {
    Colour part, backing;
  } cases[] = {{kWhite, kBlack},
               {MakeColour(0xB4, 0, 0), MakeColour(0x1B, 0x2A, 0x34)},
               {MakeColour(10, 200, 90), kWhite},
               {kBlack, kBlack}};
  for (const auto& c : cases) {
    const auto mixed = [&](int (*channel)(Colour)) {
      return Encoded(share * Linear(channel(c.part)) + (1 - share) * Linear(channel(c.backing)));
    };
    const Colour expected = MakeColour(mixed(RedOf), mixed(GreenOf), mixed(BlueOf));
    EXPECT_EQ(SeenOnBacking(c.part, c.backing), expected) << std::hex << c.part;
  }
  // White on black is not 79 % of 255 (200) but far lighter: the mix is of light.
  EXPECT_EQ(RedOf(SeenOnBacking(kWhite, kBlack)), 229);
}

TEST(Backing, AFlatPatchTakesThePartThatLooksLikeItOnTheBacking) {
  Catalogue art = BuiltInCatalogue("art");
  for (PaletteColour& colour : art.Palette) colour.Enabled = 1;
  const Colour black = art.Palette[7].Value;
  ASSERT_EQ(art.Palette[7].Name, "Black");
  const Catalogue seen = SeenCatalogue(art, black);
  // A patch exactly as white tiles look on black: matched plainly it would take Light Bluish
  // Gray or so, as the eye sees the built mosaic it is White.
  const Picture patch(6, 4, SeenOnBacking(art.Palette[0].Value, black));
  const Picture plain = ReducePicture(art, patch);
  const Picture onBacking = PartsOfSeen(art, seen, ReducePicture(seen, patch));
  EXPECT_EQ(onBacking, Picture(6, 4, art.Palette[0].Value));
  EXPECT_NE(plain.pixel(0, 0), art.Palette[0].Value);
  // The reduction by choice does the same on the backing chosen, and needs one.
  ReductionChoice choice;
  choice.backing = 7;
  EXPECT_EQ(ReducePictureByChoice(art, patch, choice), onBacking);
  choice.backing = 0;
  EXPECT_NE(ReducePictureByChoice(art, patch, choice), onBacking);
  choice.backing = -1;
  EXPECT_THROW(ReducePictureByChoice(art, patch, choice), Error);
  // Square parts cover their studs whole: no backing is needed.
  Catalogue classic = BuiltInCatalogue("classic");
  for (PaletteColour& colour : classic.Palette) colour.Enabled = 1;
  EXPECT_EQ(ReducePictureByChoice(classic, patch, choice), ReducePicture(classic, patch));
  // Every colour's own seen colour comes back as that colour.
  for (int c = 0; c < art.ColourCount; ++c) {
    const Picture one(1, 1, seen.Palette[c].Value);
    EXPECT_EQ(PartsOfSeen(art, seen, ReducePicture(seen, one)).pixel(0, 0), art.Palette[c].Value)
        << art.Palette[c].Name;
  }
}

TEST(Backing, ColoursSeenAlikeOnTheBackingAreRefused) {
  std::vector<PaletteColour> colours(2);
  colours[0].Name = "A";
  colours[0].Value = MakeColour(0, 0, 0);
  colours[1].Name = "B";
  colours[1].Value = MakeColour(1, 0, 0);
  const Catalogue two =
      MakeCatalogue({BrickType{"Tile Round 1x1", 1, 1, "98138", true}}, std::move(colours));
  // On white the darkest colours are seen alike.
  EXPECT_NO_THROW(SeenCatalogue(two, kBlack));
  EXPECT_THROW(SeenCatalogue(two, kWhite), Error);
}

TEST(ArtCatalogue, TheRoundTileInEveryCurrentColourItIsMadeIn) {
  const Catalogue art = BuiltInCatalogue("art");
  ASSERT_EQ(art.BrickTypeCount, 1);
  EXPECT_EQ(art.BrickTypes[0], (BrickType{"Tile Round 1x1", 1, 1, "98138", true}));
  EXPECT_TRUE(IsRoundCatalogue(art));
  EXPECT_FALSE(IsRoundCatalogue(BuiltInCatalogue("tiles")));
  EXPECT_EQ(art.ColourCount, 40);
  std::vector<std::string> names;
  for (const PaletteColour& colour : art.Palette) {
    EXPECT_TRUE(IsMade("98138", colour.BrickLinkCode)) << colour.Name;
    names.push_back(colour.Name);
  }
  for (const char* absent : {"Sand Green", "Reddish Orange", "Neon Yellow"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
  }
  EXPECT_EQ(names.back(), "Coral");
  EXPECT_EQ(art.Palette.back().Value, MakeColour(0xFF, 0x6D, 0x77));
}

}  // namespace
}  // namespace tilemond
