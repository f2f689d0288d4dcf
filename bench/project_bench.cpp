// What 1,000 undo steps on a 999 x 999 picture hold. A measure of memory, not of speed: each
// benchmark reports in counters the bytes the undo stack holds (UndoStack::bytes), the growth of
// the process's resident memory over the steps, and how many steps can be undone.
// Run: build/bench/tilemond_project_bench   (not part of the tests)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench_pictures.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/brightness.h"
#include "core/colour/colour_choice.h"
#include "core/project/steps.h"
#include "core/project/undo.h"

namespace tilemond {
namespace {

constexpr int kSteps = 1000;

// The resident memory of the process, in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A project with the photo-like picture loaded and reduced, as the windows hold it.
Project Loaded(const Catalogue& catalogue) {
  Project project;
  ProjectPicture picture;
  picture.path = "/bench/photo.jpg";
  picture.sha256 = std::string(64, '0');
  picture.pixels = std::make_shared<const Picture>(PhotoLike());
  project.picture = picture;
  project.mosaic = MosaicOf(ReducePictureAs(catalogue, SourceOf(picture), {}), catalogue);
  return project;
}

// Every `every`-th step is "Brickcolor ->"; the others are presses (up 20 times, then down 20
// times, so that the mosaic keeps changing), colour and matrix clicks, the slider, and strokes
// of 20 studs, in turn; with `every` 2 a press and a reduction take turns.
void RunSteps(benchmark::State& state, int every) {
  Catalogue catalogue;
  FillCatalogue(catalogue);
  for (int c = 0; c < catalogue.ColourCount; ++c) catalogue.Palette[c].Enabled = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Project project = Loaded(catalogue);
    UndoStack undo;
    const double residentBefore = ResidentBytes();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      if (i % every == every - 1) {
        const Picture source = SourceOf(*project.picture);
        const Mosaic reduced = MosaicOf(ReducePictureAs(catalogue, source, {}), catalogue);
        undo.apply(project, MosaicStep("Brickcolor ->", project.mosaic, reduced));
        continue;
      }
      const std::int32_t press = (i / 40) % 2 == 0 ? kBrightenStep : kDarkenStep;
      ProjectChoices after = project.choices;
      switch (every == 2 ? 0 : i % 5) {
        case 0:
          undo.apply(project, PressStep("Heller", press));
          continue;
        case 1:
          after.colours[i % 13] = !after.colours[i % 13];
          break;
        case 2:
          after.ticks.cell[i % 13][i % 8] = !after.ticks.cell[i % 13][i % 8];
          break;
        case 3: {
          std::vector<StudEdit> stroke;
          for (int s = 0; s < 20; ++s) stroke.push_back({(i + s) % 999, (i * 7) % 999, s % 13});
          undo.apply(project, EditStep("Pencil", project, std::move(stroke)));
          continue;
        }
        default:
          after.studSize = 5 + i % 26;
          break;
      }
      undo.apply(project, ChoicesStep("Choice " + std::to_string(i % 5), project.choices, after));
    }
    state.PauseTiming();
    state.counters["undo_MB"] = static_cast<double>(undo.bytes()) / (1 << 20);
    state.counters["resident_growth_MB"] = (ResidentBytes() - residentBefore) / (1 << 20);
    state.counters["undoable_steps"] = static_cast<double>(undo.undoCount());
    state.ResumeTiming();
  }
}

// The mix of a session: every 20th step a reduction.
void BM_ThousandStepsSession(benchmark::State& state) { RunSteps(state, 20); }
BENCHMARK(BM_ThousandStepsSession)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hardest case: a press and a reduction of the changed picture in turn, 500 of each. The
// stack stays within its budget by forgetting the oldest steps.
void BM_ThousandReductions(benchmark::State& state) { RunSteps(state, 2); }
BENCHMARK(BM_ThousandReductions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tilemond
