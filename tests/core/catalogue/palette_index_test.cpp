#include "core/catalogue/palette_index.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

TEST(PaletteIndex, FindsTheFirstSlotOfAValueAndNoneForOthers) {
  Catalogue cat = test::Classic();
  // Two slots of one value: the first is found, as a reader scanning the palette finds it.
  cat.Palette[9].Value = cat.Palette[4].Value;
  const PaletteIndex palette(cat);
  for (std::int32_t k = 0; k < cat.ColourCount; ++k) {
    EXPECT_EQ(palette.index(cat.Palette[k].Value), k == 9 ? 4 : k) << k;
  }
  EXPECT_EQ(palette.index(0x123456), -1);
  EXPECT_EQ(palette.index(kOutsideColour), -1);
  EXPECT_EQ(palette.slot(0x123456), PaletteIndex::kNoSlot);
}

}  // namespace
}  // namespace tilemond
