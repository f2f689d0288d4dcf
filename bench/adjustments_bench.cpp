// The adjustments panel's live preview through its real widgets on Qt's offscreen platform: a
// slider moved on a 128 x 128 stud mosaic until the preview of the reduced mosaic is drawn anew,
// with each matching and dithering. A move must show within 100 ms.
// Run: build/bench/tilemond_adjustments_bench   (not part of the tests)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>

#include "bench_pictures.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/adjustments.h"
#include "ui/adjustments_panel.h"
#include "ui/application.h"
#include "ui/picture_view.h"

namespace tilemond {
namespace {

class Host : public AdjustmentsHost {
 public:
  explicit Host(ColourChoice choice) : choice_(choice) {
    FillCatalogue(catalogue_);
    for (int c = 0; c < catalogue_.ColourCount; ++c) catalogue_.Palette[c].Enabled = 1;
    const Picture photo = PhotoLike();
    source_ = Picture(128, 128);
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) source_.setPixel(x, y, photo.pixel(x * 7, y * 7));
    }
  }
  Picture unadjustedSource() const override { return source_; }
  const Catalogue& reductionCatalogue() const override { return catalogue_; }
  ReductionChoice reductionChoice() const override { return {choice_, {}, -1}; }
  Adjustments adjustments() const override { return adjustments_; }
  void adjust(const char*, Adjustments after) override { adjustments_ = after; }

 private:
  Catalogue catalogue_;
  Picture source_;
  ColourChoice choice_;
  Adjustments adjustments_;
};

void BM_AdjustmentsPreview128(benchmark::State& state) {
  const ColourChoice choice{state.range(0) ? Matching::kPerceptual : Matching::kRgb,
                            state.range(1) ? Dithering::kFloydSteinberg : Dithering::kNone};
  Host host(choice);
  TAdjustmentsPanel panel(host);
  panel.show();
  QCoreApplication::processEvents();
  int value = 0;
  for (auto _ : state) {
    value = value == 50 ? -50 : value + 1;
    panel.Sliders[1]->setValue(value);  // contrast
    panel.Preview->repaint();
  }
}
BENCHMARK(BM_AdjustmentsPreview128)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"perceptual", "dithered"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilemond

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  tilemond::SetUpApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
