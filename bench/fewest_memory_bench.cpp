// What the fewest-bricks layout holds. A measure of memory, not of speed: the photo-like
// picture (bench_pictures.h), cut to W x W studs and reduced to the classic colours, is laid
// with every type allowed, the window solver of the batch tool's module and the programs'
// operator new, and the counters report the process's peak resident memory over the layout
// (VmHWM, set back to the resident memory before it through /proc/self/clear_refs), the
// resident memory before it, and the bricks laid. At 999 x 999 it takes about 30 s.
// Run: build/bench/tilemond_fewest_memory_bench   (not part of the tests)
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench_pictures.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/reduction.h"
#include "core/layout/drawing.h"
#include "core/layout/layout.h"
#include "exact/cover_lp.h"

namespace tilemond {
namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 where the system has none.
double StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return 1024.0 * std::stod(line.substr(field.size() + 1));
  }
  return 0;
}

// Sets the peak resident memory back to the resident memory now (Linux 4.0 and later).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The top left `side` x `side` pixels of the photo-like picture.
Picture PhotoLikeCut(int side) {
  const Picture whole = PhotoLike();
  Picture cut(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) cut.setPixel(x, y, whole.pixel(x, y));
  }
  return cut;
}

void BM_FewestPeakMemory(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  auto ws = std::make_unique<Workspace>();
  FillCatalogue(*ws);
  for (int c = 0; c < ws->ColourCount; ++c) ws->Palette[c].Enabled = 1;
  const Picture reduced = ReducePicture(*ws, PhotoLikeCut(side));
  ResultDrawing drawing;
  double before = 0;
  double peak = 0;
  for (auto _ : state) {
    before = StatusBytes("VmRSS");
    ResetPeak();
    RunLayout(*ws, reduced, 1, MatrixTicks(), drawing, {}, LayoutStrategy::kFewest,
              SolveCoverDiving);
    peak = StatusBytes("VmHWM");
  }
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["before_MB"] = before / 1e6;
  state.counters["bricks"] = static_cast<double>(drawing.bricks().size());
}
BENCHMARK(BM_FewestPeakMemory)->Arg(128)->Arg(999)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tilemond
