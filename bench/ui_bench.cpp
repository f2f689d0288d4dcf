// Benchmarks of the windows on the largest picture, through the real forms on Qt's offscreen
// platform: "Calculate" at stud size 30 against the layout run alone on the same reduced picture,
// the result window repainting while its 29970 x 29970 drawing is scrolled, and the stud editor's
// pencil drawn over the 999 x 999 mosaic.
// Run: build/bench/tilemond_ui_bench   (not part of the tests)
// TILEMOND_BENCH_PICTURE=p.jpg takes that picture file instead of the generated one.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_pictures.h"
#include "core/layout/layout.h"
#include "core/project/undo.h"
#include "imaging/picture_files.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/drawing_view.h"
#include "ui/editor_view.h"
#include "ui/stud_editor.h"

namespace tilemond {
namespace {

constexpr int kStudSize = 30;

// Both windows as the program shows them, the picture loaded and reduced to all colours.
struct Windows {
  Windows() {
    const char* file = std::getenv("TILEMOND_BENCH_PICTURE");
    QString picture = file ? QString::fromLocal8Bit(file) : folder.filePath("photo-like.bmp");
    if (!file) SaveBmp(LocalPath(picture), PhotoLike());
    main.show();
    main.OpenPicture(picture);
    main.Button1->click();
    main.TrackBar1->setValue(kStudSize);
    QCoreApplication::processEvents();
  }
  void calculate() {
    main.Button3->click();
    QCoreApplication::processEvents();
  }

  QTemporaryDir folder;
  TMainForm main;
  TBildForm bild;
};

// Made at the first benchmark that needs them, gone before the application.
std::unique_ptr<Windows> windows;

Windows& Shown() {
  if (!windows) windows = std::make_unique<Windows>();
  return *windows;
}

// The click on "Calculate" until its window has painted, bricks counted in the labels; the
// result window as designed (531 x 385) and as large as a screen.
void BM_Calculate(benchmark::State& state) {
  Windows& w = Shown();
  w.bild.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) w.calculate();
  state.counters["bricks"] = static_cast<double>(w.bild.drawing().bricks().size());
}
BENCHMARK(BM_Calculate)
    ->ArgNames({"w", "h"})
    ->Args({531, 385})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

// The layout run alone, as the batch tool makes it, on the reduced picture "Calculate" lays.
void BM_LayoutAlone(benchmark::State& state) {
  Windows& w = Shown();
  static Workspace ws;
  FillCatalogue(ws);
  ResultDrawing drawing;
  for (auto _ : state) {
    RunLayout(ws, w.main.ReducedPicture(), kStudSize, MatrixTicks(), drawing);
    benchmark::DoNotOptimize(drawing.bricks().size());
  }
  state.counters["bricks"] = static_cast<double>(drawing.bricks().size());
}
BENCHMARK(BM_LayoutAlone)->Unit(benchmark::kMillisecond);

// The first "Calculate" of fresh windows, as after starting the program: the cell tables are
// made then, as for the batch tool's one run.
void BM_CalculateFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    windows.reset();
    Windows& w = Shown();
    state.ResumeTiming();
    w.calculate();
  }
}
BENCHMARK(BM_CalculateFirst)->Iterations(5)->Unit(benchmark::kMillisecond);

// The layout run alone on a fresh workspace, as the batch tool makes its one run.
void BM_LayoutAloneFirst(benchmark::State& state) {
  const Picture& reduced = Shown().main.ReducedPicture();
  for (auto _ : state) {
    state.PauseTiming();
    auto ws = std::make_unique<Workspace>();
    FillCatalogue(*ws);
    ResultDrawing drawing;
    state.ResumeTiming();
    RunLayout(*ws, reduced, kStudSize, MatrixTicks(), drawing);
    benchmark::DoNotOptimize(drawing.bricks().size());
    state.PauseTiming();
    ws.reset();
    drawing = ResultDrawing();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LayoutAloneFirst)->Iterations(5)->Unit(benchmark::kMillisecond);

// One frame of scrolling the drawing: the scroll bars move by a wheel step (60 pixels down and
// 60 across, turning back at the far edges) and the window repaints what Qt marks dirty, or, with
// "whole", the drawing's whole visible part as after a jump of the scroll bars.
// Arguments: window width and height, "Paint Grid", "Studs", whole.
void BM_ScrollFrame(benchmark::State& state) {
  Windows& w = Shown();
  if (w.bild.drawing().bricks().empty()) w.calculate();
  TBildForm& bild = w.bild;
  bild.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bild.CheckBox1->setChecked(state.range(2) != 0);
  bild.CheckBoxStuds->setChecked(state.range(3) != 0);
  const bool whole = state.range(4) != 0;
  QScrollBar* down = bild.Scroller->verticalScrollBar();
  QScrollBar* across = bild.Scroller->horizontalScrollBar();
  down->setValue(0);
  across->setValue(0);
  QCoreApplication::processEvents();
  const auto step = [](QScrollBar* bar, int& by) {
    if (bar->value() + by > bar->maximum() || bar->value() + by < 0) by = -by;
    bar->setValue(bar->value() + by);
  };
  int byDown = 60;
  int byAcross = 60;
  for (auto _ : state) {
    step(down, byDown);
    step(across, byAcross);
    if (whole) bild.Image1->update();
    QCoreApplication::processEvents();
  }
  bild.CheckBox1->setChecked(false);
  bild.CheckBoxStuds->setChecked(false);
}
BENCHMARK(BM_ScrollFrame)
    ->ArgNames({"w", "h", "grid", "studs", "whole"})
    ->Args({531, 385, 0, 0, 0})
    ->Args({531, 385, 1, 0, 0})
    ->Args({1920, 1080, 1, 0, 0})
    ->Args({1920, 1080, 1, 0, 1})
    ->Args({1920, 1080, 0, 1, 0})
    ->Args({1920, 1080, 1, 1, 1})
    ->Unit(benchmark::kMillisecond);

// A project of a 999 x 999 mosaic of White for the stud editor, with its undo stack.
class StrokeHost : public EditorHost {
 public:
  StrokeHost() {
    FillCatalogue(catalogue_);
    project_.picture = ProjectPicture{};
    project_.mosaic = Mosaic{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide, 0)};
  }
  const Project& project() const override { return project_; }
  const Catalogue& catalogue() const override { return catalogue_; }
  void takeStep(std::unique_ptr<ProjectStep> step) override {
    undo_.apply(project_, std::move(step));
  }
  Mosaic uneditedMosaic() const override { return *project_.mosaic; }

  static constexpr int kSide = 999;

 private:
  Catalogue catalogue_;
  Project project_;
  UndoStack undo_;
};

// One pencil stroke in the shown stud editor, from its press to its release (the step taken):
// along `rows` rows of the 999 x 999 mosaic, turning at their ends, a move event at each end,
// the window's events handled after each. Each stroke paints in the other of two colours, so
// every stroke sets rows x 999 studs.
void BM_PencilStroke(benchmark::State& state) {
  StrokeHost host;
  TStudEditor editor(host);
  editor.show();
  EditorView& view = *editor.view();
  const int rows = static_cast<int>(state.range(0));
  const int last = StrokeHost::kSide - 1;
  int colour = 3;
  for (auto _ : state) {
    colour = colour == 3 ? 1 : 3;
    editor.setCurrentColour(colour);
    emit view.pressed(QPoint(0, 0));
    for (int y = 0; y < rows; ++y) {
      emit view.dragged(QPoint(y % 2 == 0 ? 0 : last, y));
      emit view.dragged(QPoint(y % 2 == 0 ? last : 0, y));
      QCoreApplication::processEvents();
    }
    emit view.released();
    QCoreApplication::processEvents();
  }
  state.counters["studs"] = static_cast<double>(rows) * StrokeHost::kSide;
}
BENCHMARK(BM_PencilStroke)
    ->ArgName("rows")
    ->Arg(10)
    ->Arg(100)
    ->Arg(999)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilemond

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    const std::string runtime = "/tmp/tilemond-bench-" + std::to_string(getuid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  // The benchmark's settings (recent pictures, folders) live in a folder of their own.
  QCoreApplication::setOrganizationName(QStringLiteral("Tilemond-bench"));
  QApplication application(argc, argv);
  QTemporaryDir settingsFolder;
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, settingsFolder.path());
    }
  }
  tilemond::SetUpApplication();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  tilemond::windows.reset();
  benchmark::Shutdown();
  return 0;
}
