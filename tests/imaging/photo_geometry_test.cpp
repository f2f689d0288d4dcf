#include "imaging/photo_geometry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "core/base/error.h"
#include "exif_orientations.h"

namespace tilemond {
namespace {

TEST(MosaicSize, HeightFollowsTheAspectToTheNearestStudHalvesUp) {
  const struct {
    PhotoSize photo;
    StudCount asked;
    StudCount mosaic;
  } cases[] = {
      {{768, 512}, {48, 0}, {48, 32}},   {{512, 768}, {48, 0}, {48, 72}},
      {{6000, 4000}, {96, 0}, {96, 64}}, {{3, 2}, {2, 0}, {2, 1}},  // 1.33 down to 1
      {{3, 2}, {1, 0}, {1, 1}},                                     // 0.67 up to 1
      {{4, 2}, {3, 0}, {3, 2}},                                     // exactly 1.5: halves go up
      {{4, 2}, {5, 0}, {5, 3}},                                     // exactly 2.5
      {{1000, 1}, {10, 0}, {10, 1}},                                // 0.01: at least one stud
      {{768, 512}, {40, 40}, {40, 40}},                             // both given: kept as they are
      {{17, 16383}, {1, 0}, {1, 964}},  // 963.7 studs high: still in range
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MosaicSize(c.photo, c.asked), c.mosaic)
        << c.photo.width << "x" << c.photo.height << " to " << c.asked.width;
  }
}

TEST(MosaicSize, RefusesASideOutsideOneTo999Studs) {
  const struct {
    PhotoSize photo;
    StudCount asked;
  } cases[] = {
      {{1, 1000}, {1, 0}},  // the height would be 1000
      {{100, 300}, {400, 0}}, {{10, 10}, {1000, 0}}, {{10, 10}, {0, 0}}, {{10, 10}, {5, 1000}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(MosaicSize(c.photo, c.asked), Error) << c.photo.width << " " << c.asked.width;
  }
  try {
    MosaicSize({100, 300}, {400, 0});
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "A photo of 100 x 300 pixels would become a mosaic of 400 x 1200 studs; a mosaic "
                 "has 1 to 999 studs per side.");
  }
}

TEST(CentredCrop, TakesTheLargestCentredPartOfTheMosaicsShape) {
  const struct {
    PhotoSize photo;
    StudCount mosaic;
    Area area;
  } cases[] = {
      {{768, 512}, {48, 32}, {0, 0, 768, 512}},    // same shape: all of it
      {{768, 512}, {40, 40}, {128, 0, 512, 512}},  // wider: a band across the middle
      {{512, 768}, {40, 40}, {0, 128, 512, 512}},  // taller: a band down the middle
      {{10, 3}, {2, 1}, {2, 0, 6, 3}},
      {{7, 3}, {1, 1}, {2, 0, 3, 3}},
      {{4, 3}, {1, 1}, {0.5, 0, 3, 3}},  // not on whole pixels
      {{3, 4}, {3, 2}, {0, 1, 3, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentredCrop(c.photo, c.mosaic), c.area)
        << c.photo.width << "x" << c.photo.height << " to " << c.mosaic.width << "x"
        << c.mosaic.height;
  }
}

// The stored picture A B C / D E F stood upright by every EXIF orientation; a value outside
// 1..8 leaves it as stored.
TEST(Orientation, EveryExifValueStandsTheStoredPictureUpright) {
  const Picture stored = test::MakePicture(3, 2, {'A', 'B', 'C', 'D', 'E', 'F'});
  std::vector<test::UprightLetters> cases(std::begin(test::kExifUpright),
                                          std::end(test::kExifUpright));
  cases.push_back({0, 3, "ABCDEF"});
  cases.push_back({9, 3, "ABCDEF"});
  for (const auto& c : cases) {
    const Picture upright = Upright(stored, OrientationOf(c.exif));
    std::string shown;
    for (int y = 0; y < upright.height(); ++y) {
      for (int x = 0; x < upright.width(); ++x) shown += static_cast<char>(upright.pixel(x, y));
    }
    EXPECT_EQ(upright.width(), c.width) << c.exif;
    EXPECT_EQ(shown, c.upright) << c.exif;
  }
}

// An area of the upright picture maps onto the stored pixels that show in it: the upright
// pixel (a, b) stands on stored (x, y), so a one-pixel area at (a, b) maps to (x, y).
TEST(Orientation, StoredAreaIsWhereTheUprightAreaIsStored) {
  const Picture stored = test::MakePicture(3, 2, {'A', 'B', 'C', 'D', 'E', 'F'});
  for (int exif = 1; exif <= 8; ++exif) {
    const Orientation o = OrientationOf(exif);
    const Picture upright = Upright(stored, o);
    for (int b = 0; b < upright.height(); ++b) {
      for (int a = 0; a < upright.width(); ++a) {
        const Area area = StoredArea({double(a), double(b), 1, 1}, {3, 2}, o);
        EXPECT_EQ(area.width, 1);
        EXPECT_EQ(area.height, 1);
        EXPECT_EQ(stored.pixel(int(area.x), int(area.y)), upright.pixel(a, b))
            << "orientation " << exif << " at " << a << "," << b;
      }
    }
  }
  EXPECT_EQ(StoredArea({1, 0.5, 2, 1.5}, {6, 3}, OrientationOf(6)), (Area{0.5, 0, 1.5, 2}));
}

}  // namespace
}  // namespace tilemond
