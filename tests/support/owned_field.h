#pragma once

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/limited_reduction.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond::test {

// A white field of 8 x 6 with a black 2 x 2 block and one red cell: the picture the owned-parts
// tests of both programs build from.
inline Picture OwnedField() {
  Picture picture(8, 6, 0xFFFFFF);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, 0x000000);
  picture.setPixel(7, 5, 0x0000FF);
  return picture;
}

// An inventory (CSV) covering 44 studs of white (5 x 2x4 and 4 x 1x1), 3 of black (3 x 1x1) and
// 1 of red: OwnedField's 48 studs, black one short of its 4 and white's 43 with one to spare.
inline constexpr char kOwnedFieldStock[] =
    "part,color,qty\n3001,1,5\n3005,1,4\n3005,11,3\n3005,5,1\n";

// OwnedField reduced within the studs kOwnedFieldStock covers in each colour, with every colour
// enabled and the classic matching.
inline Picture OwnedFieldWithinStock() {
  ColourLimits limits(0);
  limits[0] = 44;
  limits[4] = 3;
  limits[3] = 1;
  return ReducePictureWithinLimits(ClassicAllEnabled(), OwnedField(), Matching::kRgb, limits);
}

}  // namespace tilemond::test
