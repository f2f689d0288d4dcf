// Benchmarks of the photo road: a 24-megapixel JPEG to a 96-stud picture (shrunk while decoded,
// then averaged in linear light), and the linear-light averaging alone at full size.
// Run: build/bench/tilemond_photo_bench   (not part of the tests)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/area_average.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"

namespace tilemond {
namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth colour fields with fine stripes, like a photo with detail.
void PhotoRow(std::int64_t y, Colour* row) {
  for (int x = 0; x < kWidth; ++x) {
    const double fx = x / double(kWidth);
    const double fy = y / double(kHeight);
    const int r = static_cast<int>(127 + 120 * std::sin(6 * fx + 2 * fy));
    const int g = static_cast<int>(127 + 120 * std::sin(4 * fy - 3 * fx));
    const int b = (x / 3 + static_cast<int>(y) / 5) % 2 ? 230 : 20;
    row[x] = MakeColour(r, g, b);
  }
}

const std::string& PhotoJpeg() {
  static const std::string path = [] {
    const std::string p =
        (std::filesystem::temp_directory_path() / "tilemond-bench-24mp.jpg").string();
    SaveJpeg(p, kWidth, kHeight, 90, PhotoRow);
    return p;
  }();
  return path;
}

void BM_Jpeg24MpTo96Studs(benchmark::State& state) {
  const std::string& path = PhotoJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(LoadPhoto(path, {96, 0}));
}
BENCHMARK(BM_Jpeg24MpTo96Studs)->Unit(benchmark::kMillisecond);

void BM_AreaAverage24MpTo96Studs(benchmark::State& state) {
  std::vector<Colour> colours(kWidth);
  std::vector<std::uint8_t> rgb(std::size_t(kWidth) * 3);
  PhotoRow(0, colours.data());
  for (int x = 0; x < kWidth; ++x) {
    rgb[x * 3] = RedOf(colours[x]), rgb[x * 3 + 1] = GreenOf(colours[x]);
    rgb[x * 3 + 2] = BlueOf(colours[x]);
  }
  for (auto _ : state) {
    AreaAverage average({kWidth, kHeight}, {0, 0, kWidth, kHeight}, {96, 64});
    for (int y = 0; y < kHeight; ++y) average.addRow(rgb.data());
    benchmark::DoNotOptimize(average.result());
  }
}
BENCHMARK(BM_AreaAverage24MpTo96Studs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilemond
