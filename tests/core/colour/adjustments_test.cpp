/*
 * Holds AdjustPicture against Reference, a floating-point model that applies brightness, contrast
 * and saturation in that order and rounds after each step. Samples supplies a thousand colours for
 * the comparison. The other tests cover zero settings on every 24-bit colour, the ends of the
 * ranges, and settings beyond them.
 */
#include "core/colour/adjustments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tilemond {
namespace {

// The definitions as they read, in floating point: each step rounded (halves up) and clamped.
int Round(double v) { return std::clamp(static_cast<int>(std::floor(v + 0.5 + 1e-9)), 0, 255); }

Colour Reference(Colour colour, Adjustments a) {
  double v[3] = {double(RedOf(colour)), double(GreenOf(colour)), double(BlueOf(colour))};
  // Brightness 10 adds 25.5, so a channel of 37 becomes 62.5 and rounds up to 63.
  for (double& c : v) c = Round(c + 255.0 * a.brightness / 100);
  for (double& c : v) {
    // At 100 the formula would divide by zero, so contrast becomes a threshold there: 127 goes to
    // 0 and 128 to 255.
    c = a.contrast == 100
            ? (c < 128 ? 0 : 255)
            : Round(127.5 + (c - 127.5) * (100.0 + a.contrast) / (100.0 - a.contrast));
  }
  // The weights add up to 1, so a grey keeps its level; at saturation -100 each channel becomes y.
  const double y = 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
  for (double& c : v) c = Round(y + (c - y) * (100.0 + a.saturation) / 100);
  return MakeColour(int(v[0]), int(v[1]), int(v[2]));
}

// Colours spread over the cube, the ends and the middle of every channel among them.
Picture Samples() {
  const int steps[] = {0, 1, 37, 64, 127, 128, 129, 200, 254, 255};
  Picture picture(100, 10);
  for (int r = 0; r < 10; ++r) {
    for (int g = 0; g < 10; ++g) {
      for (int b = 0; b < 10; ++b)
        picture.setPixel(r * 10 + g, b, MakeColour(steps[r], steps[g], steps[b]));
    }
  }
  return picture;
}

TEST(Adjustments, EachSettingFollowsItsDefinition) {
  const Adjustments cases[] = {
      {10, 0, 0},   {-35, 0, 0},   {100, 0, 0},    {-100, 0, 0}, {0, 50, 0},     {0, -50, 0},
      {0, 99, 0},   {0, 100, 0},   {0, -100, 0},   {0, 0, 60},   {0, 0, -40},    {0, 0, 100},
      {0, 0, -100}, {20, 30, -10}, {-60, -20, 80}, {7, 33, 41},  {100, 100, 100}};
  const Picture samples = Samples();
  for (const Adjustments& a : cases) {
    Picture got = samples;
    AdjustPicture(got, a);
    for (int y = 0; y < got.height(); ++y) {
      for (int x = 0; x < got.width(); ++x) {
        ASSERT_EQ(got.pixel(x, y), Reference(samples.pixel(x, y), a))
            << a.brightness << "/" << a.contrast << "/" << a.saturation << " on " << std::hex
            << samples.pixel(x, y);
      }
    }
  }
}

TEST(Adjustments, ZeroChangesNothingAndTheEndsDoWhatTheySay) {
  Picture every(4096, 4096);
  // Indexing runs on from row 0 through the whole picture, which relies on rows lying back to
  // back. 4096 * 4096 is 2^24, so each colour appears once.
  for (int i = 0; i < (1 << 24); ++i) every.row(0)[i] = i;
  Picture same = every;
  AdjustPicture(same, {});
  EXPECT_EQ(same, every);

  Picture grey = Samples();
  AdjustPicture(grey, {30, 20, -100});
  for (const Colour c : grey.pixels()) {
    ASSERT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << std::hex << c;
  }
  Picture flat = Samples();
  AdjustPicture(flat, {0, -100, 0});
  // Contrast -100 makes the factor 0, leaving 127.5, which rounds up to 128, or 0x80.
  for (const Colour c : flat.pixels()) ASSERT_EQ(c, 0x808080);
  Picture white = Samples();
  AdjustPicture(white, {100, 0, 0});
  for (const Colour c : white.pixels()) ASSERT_EQ(c, kWhite);
}

TEST(Adjustments, ValuesBeyondTheRangeCountAsItsEnds) {
  Picture beyond = Samples();
  Picture end = Samples();
  AdjustPicture(beyond, {-500, 250, -101});
  AdjustPicture(end, {-100, 100, -100});
  EXPECT_EQ(beyond, end);
}

}  // namespace
}  // namespace tilemond
