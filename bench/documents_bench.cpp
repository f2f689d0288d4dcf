// Benchmarks of the documents: the instructions of a 128 x 128 mosaic (a cover and 64 section
// pages) and one full-width row of the preview of the largest mosaic.
// Run: build/bench/tilemond_bench --benchmark_filter=Instructions|Preview
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/colour/reduction.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "documents/instructions_pdf.h"
#include "documents/preview.h"

namespace tilemond {
namespace {

// A square mosaic laid from waves of colour reduced to the full palette.
struct Mosaic {
  std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
  ResultDrawing drawing;
};

Mosaic Laid(int side) {
  Mosaic m;
  FillCatalogue(*m.ws);
  for (int c = 0; c < m.ws->ColourCount; ++c) m.ws->Palette[c].Enabled = 1;
  Picture source(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      source.setPixel(x, y,
                      MakeColour(static_cast<int>(127 + 120 * std::sin(x / 9.0)),
                                 static_cast<int>(127 + 120 * std::cos(y / 7.0)),
                                 static_cast<int>(127 + 120 * std::sin((x + y) / 13.0))));
    }
  }
  RunLayout(*m.ws, ReducePicture(*m.ws, source), 10, MatrixTicks{}, m.drawing);
  return m;
}

void BM_Instructions128(benchmark::State& state) {
  const Mosaic m = Laid(128);
  for (auto _ : state) {
    const InstructionsModel model = BuildInstructions(*m.ws, m.drawing, kDefaultSectionSide);
    benchmark::DoNotOptimize(RenderInstructions(model, m.drawing, Paper::kA4));
  }
}
BENCHMARK(BM_Instructions128)->Unit(benchmark::kMillisecond);

void BM_PreviewRowFullWidth(benchmark::State& state) {
  const Mosaic m = Laid(999);
  const StudPreview preview(m.drawing, kDefaultPreviewStud);
  std::vector<Colour> row(static_cast<std::size_t>(preview.pixelWidth()));
  std::int64_t y = 0;
  for (auto _ : state) {
    preview.renderRow(y, 0, preview.pixelWidth(), row.data());
    benchmark::DoNotOptimize(row.data());
    y = (y + 7) % preview.pixelHeight();
  }
}
BENCHMARK(BM_PreviewRowFullWidth)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilemond
