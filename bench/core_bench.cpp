// Benchmarks of the mosaic core on 999 x 999 pictures (the largest that loads).
// Run: build/bench/tilemond_bench   (not part of the tests)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/catalogue.h"
#include "core/drawing.h"
#include "core/layout.h"
#include "core/matching.h"
#include "core/reduction.h"

namespace tilemond {
namespace {

constexpr int kSide = 999;

// Smooth colour fields with a little noise, like a photo: large areas of few colours after
// reduction, ragged borders between them.
Picture PhotoLike() {
  Picture p(kSide, kSide);
  std::uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 28) - 8;
      const double fx = x / 999.0;
      const double fy = y / 999.0;
      const int r = static_cast<int>(127 + 120 * std::sin(6 * fx + 2 * fy)) + noise;
      const int g = static_cast<int>(127 + 120 * std::sin(4 * fy - 3 * fx)) + noise;
      const int b = static_cast<int>(127 + 120 * std::cos(5 * fx * fy + fy)) + noise;
      p.setPixel(x, y,
                 MakeColour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
    }
  }
  return p;
}

// 5 x 5 blocks of alternating colours: every plate and most large bricks read up to five columns
// of matching pixels before they fail, and no placement fails at its first pixel for free.
Picture WorstCase(const Catalogue& cat) {
  Picture p(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) p.setPixel(x, y, cat.Palette[((x / 5) + (y / 5)) % 2].Value);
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
