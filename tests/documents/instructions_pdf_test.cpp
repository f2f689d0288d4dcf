// The instructions read back as a reader sees them: poppler counts the pages, extracts the text
// and renders the pages, which are compared with the layout they were made from.

#include "documents/instructions_pdf.h"

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "core/base/error.h"
#include "laid_mosaic.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

// poppler reads `pdf` in place: it must outlive the document.
std::unique_ptr<poppler::document> Open(const std::string& pdf) {
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  if (!document) throw Error("poppler cannot read the PDF");
  return document;
}

// The page's text in its printed arrangement, one printed line per line.
std::vector<std::vector<std::string>> Lines(const poppler::document& document, int page) {
  const std::unique_ptr<poppler::page> p(document.create_page(page));
  const poppler::byte_array utf8 =
      p->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
  std::istringstream text(std::string(utf8.begin(), utf8.end()));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (!tokens.empty()) lines.push_back(tokens);
  }
  return lines;
}

bool HasLine(const std::vector<std::vector<std::string>>& lines,
             const std::vector<std::string>& words) {
  for (const auto& line : lines) {
    if (line == words) return true;
  }
  return false;
}

class Instructions : public testing::Test {
 protected:
  void SetUp() override {
    mosaic_ = test::LayMosaic(45, 38);
    model_ = BuildInstructions(*mosaic_.ws, mosaic_.drawing, 16);
  }
  test::LaidMosaic mosaic_;
  InstructionsModel model_;
};

TEST_F(Instructions, HaveACoverAndOnePagePerSectionOnEitherPaperWithFontsEmbedded) {
  struct Case {
    Paper paper;
    double width, height;  // points
  };
  for (const Case& c : {Case{Paper::kA4, 595.3, 841.9}, Case{Paper::kLetter, 612, 792}}) {
    const InstructionsPdf pdf = RenderInstructions(model_, mosaic_.drawing, c.paper);
    const auto document = Open(pdf.bytes);
    ASSERT_EQ(model_.sections.size(), 9u);
    EXPECT_EQ(document->pages(), 10);
    EXPECT_EQ(pdf.pageCount, 10);
    const std::unique_ptr<poppler::page> cover(document->create_page(0));
    EXPECT_NEAR(cover->page_rect().width(), c.width, 0.1);
    EXPECT_NEAR(cover->page_rect().height(), c.height, 0.1);
    const std::vector<poppler::font_info> fonts = document->fonts();
    ASSERT_FALSE(fonts.empty());
    for (const poppler::font_info& font : fonts) EXPECT_TRUE(font.is_embedded()) << font.name();
  }
}

TEST_F(Instructions, CoverStatesSizeBricksAndEachColoursCount) {
  const std::string pdf = RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes;
  const auto document = Open(pdf);
  const auto lines = Lines(*document, 0);
  const std::string bricks = std::to_string(model_.brickCount);
  EXPECT_TRUE(HasLine(lines, {"45", "x", "38", "studs", "(36.0", "x", "30.4", "cm),", bricks,
                              "bricks", "in", "7", "colours"}));
  for (const LegendEntry& entry : model_.legend) {
    // symbol, name, BrickLink id, the counts by type, the colour's total last
    bool found = false;
    for (const auto& line : lines) {
      if (line.size() < 4 || line[0] != entry.symbol) continue;
      std::string name = line[1];
      std::size_t next = 2;
      while (next < line.size() && name.size() < entry.name.size()) name += " " + line[next++];
      found =
          found || (name == entry.name && next < line.size() && line[next] == entry.brickLinkId &&
                    line.back() == std::to_string(entry.count));
    }
    EXPECT_TRUE(found) << entry.name;
  }
}

TEST_F(Instructions, SectionPagesNameTheirSectionAndCountEveryBrickOnce) {
  const std::string pdf = RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes;
  const auto document = Open(pdf);
  const std::string count = std::to_string(model_.sections.size());
  std::int64_t total = 0;
  for (std::size_t i = 0; i < model_.sections.size(); ++i) {
    const auto lines = Lines(*document, static_cast<int>(i) + 1);
    const Section& s = model_.sections[i];
    SCOPED_TRACE(i);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Section", std::to_string(i + 1), "of", count}));
    bool counted = false;
    for (const auto& line : lines) {
      if (line.size() > 3 && line[1] == "bricks" && line[2] == "start") {
        EXPECT_EQ(line[0], std::to_string(s.brickCount));
        total += std::atoll(line[0].c_str());
        counted = true;
      }
    }
    EXPECT_TRUE(counted);
  }
  EXPECT_EQ(total, model_.brickCount);
}

// Every stud of a section, rendered, shows the colour of the brick the layout put there. The
// sample point lies off the brick's outline, its stud lines and its symbol; studs of bricks
// placed with an earlier section are hatched and left out.
TEST_F(Instructions, SectionGridShowsTheLayoutsColourOnEveryStud) {
  const std::string pdf = RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes;
  const auto document = Open(pdf);
  constexpr double kDpi = 144.0;
  const poppler::page_renderer renderer;
  for (const std::size_t index : {std::size_t{0}, std::size_t{4}, std::size_t{8}}) {
    const Section& s = model_.sections[index];
    SCOPED_TRACE(index);
    const std::unique_ptr<poppler::page> page(document->create_page(static_cast<int>(index) + 1));
    const poppler::image image = renderer.render_page(page.get(), kDpi, kDpi);
    ASSERT_EQ(image.format(), poppler::image::format_argb32);
    const GridPlacement grid = SectionGridPlacement(model_, s, Paper::kA4);
    int checked = 0;
    for (int y = s.y0; y < s.y0 + s.height; ++y) {
      for (int x = s.x0; x < s.x0 + s.width; ++x) {
        const std::int32_t b = mosaic_.drawing.brickAt(x, y);
        ASSERT_GE(b, 0);
        const LaidBrick& brick = mosaic_.drawing.bricks()[static_cast<std::size_t>(b)];
        if (brick.x0 < s.x0 || brick.y0 < s.y0) continue;
        const double px = grid.left + (x - s.x0 + 0.22) * grid.cell;
        const double py = grid.top + (y - s.y0 + 0.22) * grid.cell;
        const auto* pixel = reinterpret_cast<const std::uint8_t*>(
            image.const_data() + static_cast<int>(py * kDpi / 72) * image.bytes_per_row() +
            static_cast<int>(px * kDpi / 72) * 4);
        const Colour shown = MakeColour(pixel[2], pixel[1], pixel[0]);
        EXPECT_EQ(shown, brick.colour) << "stud " << x << "," << y;
        ++checked;
      }
    }
    EXPECT_GT(checked, s.width * s.height / 2);
  }
}

TEST_F(Instructions, SameMosaicGivesTheSameBytes) {
  EXPECT_EQ(RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes,
            RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes);
}

TEST(SaveInstructions, AFileThatCannotBeWrittenLeavesTheEarlierOneAsItWas) {
  const test::LaidMosaic mosaic = test::LayMosaic(10, 10);
  test::TempDir folder;
  const std::string path = folder.file("plan.pdf");
  SaveInstructions(path, *mosaic.ws, mosaic.drawing, 16, Paper::kA4);
  const std::string first = test::ReadText(path);
  EXPECT_EQ(first.substr(0, 5), "%PDF-");
  EXPECT_THROW(SaveInstructions(path, *mosaic.ws, mosaic.drawing, 2, Paper::kA4), Error);
  EXPECT_THROW(
      SaveInstructions(folder.file("no/such/plan.pdf"), *mosaic.ws, mosaic.drawing, 16, Paper::kA4),
      Error);
  EXPECT_EQ(test::ReadText(path), first);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.pdf"});
}

}  // namespace
}  // namespace tilemond
