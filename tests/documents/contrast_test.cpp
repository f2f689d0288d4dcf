// The brick outlines and the hatching of bricks placed with an earlier section stand out on
// dark bricks as well as on light ones: rendered by poppler, their pixels differ clearly from the
// brick's own colour.

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <cmath>
#include <memory>

#include "core/catalogue/catalogue.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "documents/instructions.h"
#include "documents/instructions_pdf.h"

namespace tilemond {
namespace {

constexpr double kDpi = 144.0;
// What "stands out" means here: a difference of lightness of at least this much (0..255).
constexpr double kContrast = 80;

double Lightness(int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
double Lightness(Colour c) { return Lightness(RedOf(c), GreenOf(c), BlueOf(c)); }

class Contrast : public testing::Test {
 protected:
  // Bands of 4 rows in Black, Dark Grey, Medium Blue and Brown, 40 studs wide: the 4x6 plates
  // of each band cross the section boundary at stud 16.
  void SetUp() override {
    FillCatalogue(ws_);
    const int bands[] = {4, 11, 12, 7};
    Picture reduced(40, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 40; ++x) reduced.setPixel(x, y, ws_.Palette[bands[y / 4]].Value);
    }
    RunLayout(ws_, reduced, 10, MatrixTicks{}, drawing_);
    model_ = BuildInstructions(ws_, drawing_, 16);
    pdf_ = RenderInstructions(model_, drawing_, Paper::kA4).bytes;
    document_.reset(poppler::document::load_from_raw_data(pdf_.data(), int(pdf_.size())));
    ASSERT_TRUE(document_);
    section_ = &model_.sections[1];
    ASSERT_EQ(section_->x0, 16);
    const std::unique_ptr<poppler::page> page(document_->create_page(2));
    image_ = poppler::page_renderer().render_page(page.get(), kDpi, kDpi);
    grid_ = SectionGridPlacement(model_, *section_, Paper::kA4);
  }

  // The lightness of the rendered page at (x, y) in points.
  double LightnessAt(double x, double y) const {
    const auto* pixel = reinterpret_cast<const std::uint8_t*>(
        image_.const_data() + static_cast<int>(y * kDpi / 72) * image_.bytes_per_row() +
        static_cast<int>(x * kDpi / 72) * 4);
    return Lightness(pixel[2], pixel[1], pixel[0]);
  }

  double X(double stud) const { return grid_.left + (stud - section_->x0) * grid_.cell; }
  double Y(double stud) const { return grid_.top + (stud - section_->y0) * grid_.cell; }

  Workspace ws_;
  ResultDrawing drawing_;
  InstructionsModel model_;
  std::string pdf_;
  std::unique_ptr<poppler::document> document_;
  const Section* section_ = nullptr;
  poppler::image image_;
  GridPlacement grid_;
};

TEST_F(Contrast, OutlinesStandOutOnEveryColour) {
  int checked = 0;
  for (const LaidBrick& brick : drawing_.bricks()) {
    // The left edge of a brick placed in the section, between two bricks of its band.
    if (brick.x0 <= section_->x0 || brick.x0 >= section_->x0 + section_->width) continue;
    const double y = Y(brick.y0 + brick.ey / 2.0);
    const double shown = LightnessAt(X(brick.x0), y);
    EXPECT_GE(std::abs(shown - Lightness(brick.colour)), kContrast)
        << "outline at stud " << brick.x0 << "," << brick.y0 << " on " << std::hex << brick.colour;
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

TEST_F(Contrast, HatchingStandsOutOnEveryColour) {
  int checked = 0;
  for (const LaidBrick& brick : drawing_.bricks()) {
    // Placed with section 0 and reaching at least two studs into section 1.
    if (brick.x0 >= section_->x0 || brick.x0 + brick.ex < section_->x0 + 2) continue;
    // The top left stud of its visible part, inside its outline and away from its symbol.
    int standing = 0, all = 0;
    for (double v = 0.15; v < 0.85; v += 0.02) {
      for (double u = 0.15; u < 0.85; u += 0.02, ++all) {
        const double shown = LightnessAt(X(section_->x0 + u), Y(brick.y0 + v));
        if (std::abs(shown - Lightness(brick.colour)) >= kContrast) ++standing;
      }
    }
    EXPECT_GE(standing, all / 10) << "hatching on " << std::hex << brick.colour;
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
}  // namespace tilemond
