#include "imaging/area_average.h"

#include <gtest/gtest.h>

#include <vector>

#include "photo_fixture.h"

namespace tilemond {
namespace {

Picture Averaged(const Picture& picture, Area area, StudCount cells) {
  AreaAverage average({picture.width(), picture.height()}, area, cells);
  std::vector<std::uint8_t> rgb(std::size_t(picture.width()) * 3);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Colour c = picture.pixel(x, y);
      rgb[x * 3] = RedOf(c), rgb[x * 3 + 1] = GreenOf(c), rgb[x * 3 + 2] = BlueOf(c);
    }
    average.addRow(rgb.data());
  }
  return average.result();
}

Picture Whole(const Picture& picture, StudCount cells) {
  return Averaged(picture, {0, 0, double(picture.width()), double(picture.height())}, cells);
}

// The plain reference: every pixel split into k x k equal parts, so that every cell boundary
// falls between parts, then each cell the mean of the linear intensity of its parts.
Picture Reference(const Picture& picture, StudCount cells, int k) {
  const int w = picture.width() * k;
  const int h = picture.height() * k;
  Picture grid(cells.width, cells.height);
  for (int j = 0; j < cells.height; ++j) {
    for (int i = 0; i < cells.width; ++i) {
      double sum[3] = {0, 0, 0};
      int n = 0;
      for (int v = j * h / cells.height; v < (j + 1) * h / cells.height; ++v) {
        for (int u = i * w / cells.width; u < (i + 1) * w / cells.width; ++u, ++n) {
          const Colour c = picture.pixel(u / k, v / k);
          sum[0] += DecodeSrgb(RedOf(c));
          sum[1] += DecodeSrgb(GreenOf(c));
          sum[2] += DecodeSrgb(BlueOf(c));
        }
      }
      grid.setPixel(
          i, j, MakeColour(EncodeSrgb(sum[0] / n), EncodeSrgb(sum[1] / n), EncodeSrgb(sum[2] / n)));
    }
  }
  return grid;
}

Picture Noise(int width, int height) { return test::Noise(width, height, 99); }

TEST(Srgb, EveryValueComesBackFromLinearLight) {
  for (int v = 0; v < 256; ++v) EXPECT_EQ(EncodeSrgb(DecodeSrgb(v)), v);
  EXPECT_DOUBLE_EQ(DecodeSrgb(0), 0);
  EXPECT_DOUBLE_EQ(DecodeSrgb(255), 1);
}

TEST(AreaAverage, ACheckerboardBecomesItsLinearLightGreyNotTheMeanOfItsValues) {
  Picture board(8, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) board.setPixel(x, y, (x + y) % 2 ? kWhite : kBlack);
  }
  const Picture grey = Whole(board, {4, 3});
  for (const Colour c : grey.pixels()) EXPECT_EQ(c, MakeColour(188, 188, 188));
  // Red and green stripes: each channel on its own.
  Picture stripes(4, 2);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) stripes.setPixel(x, y, x % 2 ? 0x0000FF : 0x00FF00);
  }
  EXPECT_EQ(Whole(stripes, {1, 1}).pixel(0, 0), MakeColour(188, 188, 0));
}

TEST(AreaAverage, FlatColoursStayExact) {
  for (const Colour c : {kBlack, kWhite, MakeColour(1, 128, 254), MakeColour(37, 200, 99)}) {
    const Picture flat(7, 5, c);
    for (const StudCount cells :
         {StudCount{1, 1}, StudCount{3, 2}, StudCount{7, 5}, StudCount{10, 9}}) {
      EXPECT_EQ(Whole(flat, cells), Picture(cells.width, cells.height, c)) << c;
    }
  }
}

TEST(AreaAverage, CellsOnPartsOfPixelsWeighThemByTheirShare) {
  const struct {
    int width, height;
    StudCount cells;
    int k;  // parts per pixel that put every cell boundary between parts
  } cases[] = {
      {3, 2, {2, 1}, 2},                         // boundary at 1.5
      {5, 4, {3, 3}, 3},                         // thirds
      {7, 3, {2, 2}, 2},   {10, 7, {4, 3}, 12},  // 2.5 and 2.33 pixels per cell
      {2, 2, {5, 3}, 15},   // cells smaller than pixels: one pixel reaches several cells
      {16, 9, {16, 9}, 1},  // one pixel per cell
  };
  for (const auto& c : cases) {
    const Picture picture = Noise(c.width, c.height);
    EXPECT_EQ(Whole(picture, c.cells), Reference(picture, c.cells, c.k))
        << c.width << "x" << c.height << " to " << c.cells.width << "x" << c.cells.height;
  }
}

TEST(AreaAverage, OnlyTheAreaCounts) {
  // Magenta bands of 2 pixels left and right of a noise centre of 4 x 3.
  const Picture centre = Noise(4, 3);
  Picture framed(8, 3, 0xFF00FF);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) framed.setPixel(x + 2, y, centre.pixel(x, y));
  }
  EXPECT_EQ(Averaged(framed, {2, 0, 4, 3}, {2, 3}), Whole(centre, {2, 3}));
  // Half a pixel in from each side: the reference at 2 parts per pixel, from part 1 to 7.
  const Picture inner = Averaged(centre, {0.5, 0, 3, 3}, {3, 1});
  Picture halves(6, 3);
  for (int y = 0; y < 3; ++y) {
    for (int u = 0; u < 6; ++u) halves.setPixel(u, y, centre.pixel((u + 1) / 2, y));
  }
  EXPECT_EQ(inner, Reference(halves, {3, 1}, 1));
}

}  // namespace
}  // namespace tilemond
