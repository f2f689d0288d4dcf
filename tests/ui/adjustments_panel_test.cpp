// The adjustments panel through its real widgets: each slider reaches the host under its name,
// and the preview is the reduction of the adjusted picture.
#include "ui/adjustments_panel.h"

#include <QSlider>

#include "core/catalogue/catalogue.h"
#include "core/colour/adjustments.h"
#include "forms_fixture.h"
#include "ui/picture_view.h"

namespace tilemond {
namespace {

// Keeps the settings the panel reads and writes. adjust notes the name and stores the new values,
// so the next call of adjustments returns what the slider has just set.
class Host : public AdjustmentsHost {
 public:
  Host() {
    FillCatalogue(catalogue);
    // Runs after FillCatalogue, which sets ColourCount.
    for (int c = 0; c < catalogue.ColourCount; ++c) catalogue.Palette[c].Enabled = 1;
    // A colour ramp that stays within a byte: red runs from 0 to 230, green from 200 down to 65.
    source = MakePicture(24, 16, [](int x, int y) { return MakeColour(x * 10, 200 - y * 9, 90); });
  }
  Picture unadjustedSource() const override { return source; }
  const Catalogue& reductionCatalogue() const override { return catalogue; }
  ReductionChoice reductionChoice() const override { return choice; }
  Adjustments adjustments() const override { return value; }
  void adjust(const char* name, Adjustments after) override {
    names.emplace_back(name);
    value = after;
  }

  Catalogue catalogue;
  Picture source;
  ReductionChoice choice{{Matching::kPerceptual, Dithering::kFloydSteinberg}, {}, -1};
  Adjustments value{0, 20, 0};
  std::vector<std::string> names;
};

// The preview shows four pixels a stud.
Picture Studs(const Picture& shown) {
  Picture studs(shown.width() / 4, shown.height() / 4);
  for (int y = 0; y < studs.height(); ++y) {
    for (int x = 0; x < studs.width(); ++x) studs.setPixel(x, y, shown.pixel(4 * x, 4 * y));
  }
  return studs;
}

TEST(AdjustmentsPanel, EachSliderMovesItsOwnSettingAndThePreviewFollows) {
  Host host;
  TAdjustmentsPanel panel(host);
  EXPECT_EQ(panel.Sliders[1]->value(), 20) << "opens with the host's settings";
  EXPECT_EQ(Studs(panel.Preview->picture()),
            AdjustedReduction(host.catalogue, host.source, {0, 20, 0}, host.choice));

  panel.Sliders[0]->setValue(-30);
  // The settings are handed over whole: this move must carry along the -30 of the one before.
  panel.Sliders[2]->setValue(-100);
  // Only the two moved sliders appear, so opening the panel at 20 didn't call adjust.
  EXPECT_EQ(host.names, (std::vector<std::string>{"Brightness", "Saturation"}));
  EXPECT_EQ(host.value, (Adjustments{-30, 20, -100}));
  const Picture shown = Studs(panel.Preview->picture());
  EXPECT_EQ(shown, AdjustedReduction(host.catalogue, host.source, {-30, 20, -100}, host.choice));
  // Guards against a picture on which the settings make no difference, where the check above would
  // prove nothing.
  EXPECT_NE(shown, AdjustedReduction(host.catalogue, host.source, {0, 20, 0}, host.choice));
  for (std::size_t x = 0; x < panel.Sliders.size(); ++x) {
    EXPECT_EQ(panel.Sliders[x]->minimum(), -100);
    EXPECT_EQ(panel.Sliders[x]->maximum(), 100);
  }
}

}  // namespace
}  // namespace tilemond
