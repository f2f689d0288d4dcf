// The mean CIEDE2000 difference between a picture and its reduction as the eye sees them from a
// step back: both blurred by one stud (a Gaussian of one pixel's standard deviation, in linear
// light) before they are compared pixel by pixel.
// Run: build/bench/tilemond_colour_difference PICTURE REDUCED   (BMP or JPEG, same size)
// scripts/colour-proof runs it for the README's table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/colour/lab.h"
#include "imaging/picture_files.h"

namespace tilemond {
namespace {

using LinearPicture = std::vector<LinearRgb>;

// A separable Gaussian blur, sigma one pixel, with the edge pixels repeated beyond the edges.
LinearPicture Blurred(const Picture& picture) {
  constexpr int kRadius = 3;
  std::array<double, 2 * kRadius + 1> weights{};
  double total = 0;
  for (int i = -kRadius; i <= kRadius; ++i) total += weights[i + kRadius] = std::exp(-i * i / 2.0);
  for (double& w : weights) w /= total;

  const int width = picture.width();
  const int height = picture.height();
  LinearPicture linear;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) linear.push_back(LinearOf(picture.pixel(x, y)));

  const auto pass = [&](const LinearPicture& in, int dx, int dy) {
    LinearPicture out(in.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        LinearRgb sum;
        for (int i = -kRadius; i <= kRadius; ++i) {
          const int sx = std::clamp(x + i * dx, 0, width - 1);
          const int sy = std::clamp(y + i * dy, 0, height - 1);
          const LinearRgb& c = in[static_cast<std::size_t>(sy) * width + sx];
          const double w = weights[i + kRadius];
          sum.red += w * c.red;
          sum.green += w * c.green;
          sum.blue += w * c.blue;
        }
        out[static_cast<std::size_t>(y) * width + x] = sum;
      }
    }
    return out;
  };
  return pass(pass(linear, 1, 0), 0, 1);
}

int Run(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: tilemond_colour_difference PICTURE REDUCED\n");
    return 2;
  }
  const Picture picture = LoadPicture(argv[1]);
  const Picture reduced = LoadPicture(argv[2]);
  if (picture.width() != reduced.width() || picture.height() != reduced.height()) {
    std::fprintf(stderr, "tilemond_colour_difference: the pictures differ in size\n");
    return 1;
  }
  const LinearPicture a = Blurred(picture);
  const LinearPicture b = Blurred(reduced);
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += Ciede2000(LabOf(a[i]), LabOf(b[i]));
  std::printf("%.2f\n", a.empty() ? 0.0 : sum / static_cast<double>(a.size()));
  return 0;
}

}  // namespace
}  // namespace tilemond

int main(int argc, char** argv) {
  try {
    return tilemond::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilemond_colour_difference: %s\n", e.what());
    return 1;
  }
}
