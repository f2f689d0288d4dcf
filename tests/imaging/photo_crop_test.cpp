#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "imaging/area_average.h"
#include "imaging/photo.h"
#include "imaging/photo_geometry.h"
#include "imaging/picture_files.h"
#include "photo_fixture.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

Picture Noise(int width, int height) { return test::Noise(width, height, 7); }

// The plain reference: stud (i, j) is the mean, in linear light, of every pixel weighted by the
// area it shares with the stud's square of `area`.
Picture Reference(const Picture& photo, Area area, StudCount studs) {
  Picture grid(studs.width, studs.height);
  const double side = area.width / studs.width;
  for (int j = 0; j < studs.height; ++j) {
    for (int i = 0; i < studs.width; ++i) {
      const double left = area.x + i * side, top = area.y + j * side;
      double sum[3] = {0, 0, 0}, weight = 0;
      for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
          const double w = std::max(0.0, std::min(left + side, x + 1.0) - std::max(left, 1.0 * x)) *
                           std::max(0.0, std::min(top + side, y + 1.0) - std::max(top, 1.0 * y));
          const Colour c = photo.pixel(x, y);
          sum[0] += w * DecodeSrgb(RedOf(c));
          sum[1] += w * DecodeSrgb(GreenOf(c));
          sum[2] += w * DecodeSrgb(BlueOf(c));
          weight += w;
        }
      }
      grid.setPixel(i, j,
                    MakeColour(EncodeSrgb(sum[0] / weight), EncodeSrgb(sum[1] / weight),
                               EncodeSrgb(sum[2] / weight)));
    }
  }
  return grid;
}

// Crops of a 40 x 30 photo: one of whole studs of 4 x 4 pixels, one wider than the mosaic
// (a centred band across, studs of 11/3 pixels), one taller, and the whole photo given as a crop.
struct CropCase {
  PhotoCrop crop;
  StudCount asked;
  StudCount mosaic;
  Area area;  // the largest centred square-stud part of the crop
};
const CropCase kCrops[] = {
    {{7, 5, 20, 12}, {5, 0}, {5, 3}, {7, 5, 20, 12}},
    {{3, 2, 17, 11}, {4, 3}, {4, 3}, {3 + (17 - 44.0 / 3) / 2, 2, 44.0 / 3, 11}},
    {{10, 1, 9, 29}, {3, 3}, {3, 3}, {10, 1 + 10, 9, 9}},
    {{0, 0, 40, 30}, {8, 0}, {8, 6}, {0, 0, 40, 30}},
};

TEST(PhotoCrop, TheStudsAreTheLinearAverageOverTheCentredPartOfTheCrop) {
  const Picture photo = Noise(40, 30);
  test::TempDir dir;
  SaveBmp(dir.file("photo.bmp"), photo);
  const std::vector<std::uint8_t> png = test::EncodePhoto(photo, ".png");
  for (const CropCase& c : kCrops) {
    const Picture want = Reference(photo, c.area, c.mosaic);
    const Picture fromPng = DecodePhoto("photo.png", png, c.asked, c.crop);
    ASSERT_EQ(fromPng.width(), c.mosaic.width) << c.crop.x;
    ASSERT_EQ(fromPng.height(), c.mosaic.height) << c.crop.x;
    for (int y = 0; y < want.height(); ++y) {
      for (int x = 0; x < want.width(); ++x) {
        const Colour got = fromPng.pixel(x, y), ref = want.pixel(x, y);
        // The two sums add the same weights in another order: at most one step apart.
        EXPECT_LE(std::abs(RedOf(got) - RedOf(ref)), 1) << c.crop.x << ": " << x << "," << y;
        EXPECT_LE(std::abs(GreenOf(got) - GreenOf(ref)), 1) << c.crop.x << ": " << x << "," << y;
        EXPECT_LE(std::abs(BlueOf(got) - BlueOf(ref)), 1) << c.crop.x << ": " << x << "," << y;
      }
    }
    // Our own BMP reader takes the same road.
    EXPECT_EQ(LoadPhoto(dir.file("photo.bmp"), c.asked, c.crop), fromPng) << c.crop.x;
  }
}

TEST(PhotoCrop, TheCropIsInPixelsOfTheUprightPhoto) {
  const Picture stored = Noise(24, 36);
  for (int exif = 1; exif <= 8; ++exif) {
    const Picture upright = Upright(stored, OrientationOf(exif));
    const PhotoCrop crop{5, 3, 12, 8};
    const Picture want = DecodePhoto("u", test::EncodePhoto(upright, ".tif"), {6, 0}, crop);
    const Picture got = DecodePhoto("s", test::EncodePhoto(stored, ".tif", exif), {6, 0}, crop);
    EXPECT_EQ(got, want) << "orientation " << exif;
  }
}

TEST(PhotoCrop, ACropNotInsideThePhotoIsRefused) {
  const std::vector<std::uint8_t> png = test::EncodePhoto(Noise(40, 30), ".png");
  const PhotoCrop outside[] = {
      {31, 0, 10, 10},  // one pixel beyond the right edge
      {0, 21, 10, 10},  // one beyond the bottom
      {-1, 0, 5, 5},    // left of the photo
      {0, -1, 5, 5},    // above it
      {0, 0, 0, 5},     // no width
      {0, 0, 5, 0},     // no height
      {2147483647, 0, 2147483647, 1},
  };
  for (const PhotoCrop& crop : outside) {
    try {
      DecodePhoto("photo.png", png, {4, 0}, crop);
      ADD_FAILURE() << crop.x << "," << crop.y << "," << crop.width << "," << crop.height;
    } catch (const Error& e) {
      EXPECT_NE(
          std::string(e.what()).find("does not lie inside the photo \"photo.png\" of 40 x 30"),
          std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(DecodePhoto("photo.png", png, {4, 0}, PhotoCrop{30, 20, 10, 10}).width(), 4);
}

}  // namespace
}  // namespace tilemond
