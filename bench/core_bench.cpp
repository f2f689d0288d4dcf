// Benchmarks of the mosaic core on 999 x 999 pictures (the largest that loads).
// Run: build/bench/tilemond_bench   (not part of the tests)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench_pictures.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/matching.h"
#include "core/colour/reduction.h"
#include "core/layout/drawing.h"
#include "core/layout/layout.h"

namespace tilemond {
namespace {

// 5 x 5 blocks of alternating colours: every plate and most large bricks read up to five columns
// of matching pixels before they fail, and no placement fails at its first pixel for free.
Picture WorstCase(const Catalogue& cat) {
  Picture p(kBenchSide, kBenchSide);
  for (int y = 0; y < kBenchSide; ++y)
    for (int x = 0; x < kBenchSide; ++x)
      p.setPixel(x, y, cat.Palette[((x / 5) + (y / 5)) % 2].Value);
  return p;
}

Catalogue AllEnabled() {
  Catalogue cat;
  FillCatalogue(cat);
  for (int c = 0; c < cat.ColourCount; ++c) cat.Palette[c].Enabled = 1;
  return cat;
}

void BM_ReducePhoto(benchmark::State& state) {
  const Catalogue cat = AllEnabled();
  const Picture source = PhotoLike();
  for (auto _ : state) benchmark::DoNotOptimize(ReducePicture(cat, source));
}
BENCHMARK(BM_ReducePhoto)->Unit(benchmark::kMillisecond);

void BM_ReducePhotoPerceptual(benchmark::State& state) {
  const Catalogue cat = AllEnabled();
  const Picture source = PhotoLike();
  for (auto _ : state) benchmark::DoNotOptimize(ReducePicturePerceptual(cat, source));
}
BENCHMARK(BM_ReducePhotoPerceptual)->Unit(benchmark::kMillisecond);

// The whole layout run on `reduced`, all types allowed, at the largest stud size.
void LayoutRun(benchmark::State& state, const Picture& reduced) {
  static Workspace ws;
  FillCatalogue(ws);
  ResultDrawing drawing;
  for (auto _ : state) {
    RunLayout(ws, reduced, 30, MatrixTicks(), drawing);
    benchmark::DoNotOptimize(drawing.bricks().size());
  }
  state.counters["bricks"] = static_cast<double>(drawing.bricks().size());
}

void BM_LayoutPhoto(benchmark::State& state) {
  LayoutRun(state, ReducePicture(AllEnabled(), PhotoLike()));
}
BENCHMARK(BM_LayoutPhoto)->Unit(benchmark::kMillisecond);

void BM_LayoutWorstCase(benchmark::State& state) {
  Catalogue cat;
  FillCatalogue(cat);
  LayoutRun(state, WorstCase(cat));
}
BENCHMARK(BM_LayoutWorstCase)->Unit(benchmark::kMillisecond);

void BM_RenderRowFullWidth(benchmark::State& state) {
  static Workspace ws;
  FillCatalogue(ws);
  const Picture reduced = ReducePicture(AllEnabled(), PhotoLike());
  ResultDrawing drawing;
  RunLayout(ws, reduced, 30, MatrixTicks(), drawing);
  drawing.setGrid({true, 4, 4});
  std::vector<Colour> row(static_cast<std::size_t>(drawing.pixelWidth()));
  std::int64_t y = 0;
  for (auto _ : state) {
    drawing.renderRow(y, 0, drawing.pixelWidth(), row.data());
    y = (y + 7) % drawing.pixelHeight();
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * drawing.pixelWidth());
}
BENCHMARK(BM_RenderRowFullWidth)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilemond
