// Colours within stock: the exact reduction under colour limits at 128 x 128 and 999 x 999
// studs, every colour limited to an equal share of the picture, so that the popular ones run
// short and many pixels move.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/limited_reduction.h"

namespace tilemond {
namespace {

Picture Corner(const Picture& picture, int side) {
  Picture corner(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) corner.setPixel(x, y, picture.pixel(x, y));
  return corner;
}

void BM_ReduceWithinLimits(benchmark::State& state) {
  Catalogue cat;
  FillCatalogue(cat);
  for (PaletteColour& colour : cat.Palette) colour.Enabled = 1;
  const int side = static_cast<int>(state.range(0));
  const Picture source = side == kBenchSide ? PhotoLike() : Corner(PhotoLike(), side);
  const std::int64_t studs = static_cast<std::int64_t>(side) * side;
  ColourLimits limits((studs + cat.ColourCount - 1) / cat.ColourCount);
  const ColourChoice choice{state.range(1) == 0 ? Matching::kRgb : Matching::kPerceptual,
                            state.range(2) == 0 ? Dithering::kNone : Dithering::kFloydSteinberg};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReducePictureWithinLimitsAs(cat, source, choice, limits));
  }
}
// Arguments: the side, the matching (0 rgb, 1 perceptual), dithering (0 none, 1 Floyd-Steinberg).
BENCHMARK(BM_ReduceWithinLimits)
    ->ArgsProduct({{128, kBenchSide}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilemond
