// The instructions read back as a reader sees them: poppler counts the pages, extracts the text
// and renders the pages, which are compared with the layout they were made from.

#include "documents/instructions_pdf.h"

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "core/base/error.h"
#include "core/catalogue/catalogue_file.h"
#include "laid_mosaic.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

// poppler reads `pdf` in place: it must outlive the document.
std::unique_ptr<poppler::document> Open(const std::string& pdf) {
  // The bytes are passed with their length as an int. Unreadable data gives null, which becomes an
  // Error here, so callers can use the result without testing it.
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  if (!document) throw Error("poppler cannot read the PDF");
  return document;
}

// The page's text in its printed arrangement, one printed line per line.
std::vector<std::vector<std::string>> Lines(const poppler::document& document, int page) {
  const std::unique_ptr<poppler::page> p(document.create_page(page));
  // An empty rectangle asks for the whole page. The physical layout keeps the cells of a table row
  // side by side on one line; the tests that match a row's symbol, id and total together depend on
  // that.
  const poppler::byte_array utf8 =
      p->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
  std::istringstream text(std::string(utf8.begin(), utf8.end()));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    // Blank lines are dropped, so lines[0] is the first line with text, every line has at least
    // one word to index, and lines[i + 1] is the next printed line whatever the gap between them.
    if (!tokens.empty()) lines.push_back(tokens);
  }
  return lines;
}

// Compares whole lines: one word more or fewer than `words` is no match. Punctuation stays with
// its word, as in "cm),", because Lines splits at white space.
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
    // 45 x 38 studs in sections of 16 give ceil(45 / 16) = 3 columns and ceil(38 / 16) = 3 rows,
    // so nine sections. The last column is 13 studs wide and the last row 6 high.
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
    // The result needs a variable of its own: with a temporary passed to Open, poppler would go on
    // reading bytes that are already freed.
    const InstructionsPdf pdf = RenderInstructions(model_, mosaic_.drawing, c.paper);
    const auto document = Open(pdf.bytes);
    ASSERT_EQ(model_.sections.size(), 9u);
    EXPECT_EQ(document->pages(), 10);
    EXPECT_EQ(pdf.pageCount, 10);
    const std::unique_ptr<poppler::page> cover(document->create_page(0));
    EXPECT_NEAR(cover->page_rect().width(), c.width, 0.1);
    EXPECT_NEAR(cover->page_rect().height(), c.height, 0.1);
    const std::vector<poppler::font_info> fonts = document->fonts();
    // With an empty font list the loop below would check nothing and pass.
    ASSERT_FALSE(fonts.empty());
    for (const poppler::font_info& font : fonts) EXPECT_TRUE(font.is_embedded()) << font.name();
  }
}

TEST_F(Instructions, CoverStatesSizeBricksAndEachColoursCount) {
  const std::string pdf = RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes;
  const auto document = Open(pdf);
  const auto lines = Lines(*document, 0);
  const std::string bricks = std::to_string(model_.brickCount);
  // A stud counts as 0.8 cm: 45 x 0.8 = 36.0 and 38 x 0.8 = 30.4. The seven colours are the six of
  // the bands and the scattered one.
  EXPECT_TRUE(HasLine(lines, {"45", "x", "38", "studs", "(36.0", "x", "30.4", "cm),", bricks,
                              "bricks", "in", "7", "colours"}));
  for (const LegendEntry& entry : model_.legend) {
    // symbol, name, BrickLink id, the counts by type, the colour's total last
    bool found = false;
    for (const auto& line : lines) {
      if (line.size() < 4 || line[0] != entry.symbol) continue;
      // A name may span several words, so words are joined until the text is as long as the wanted
      // name. For "Medium Blue", "Medium" has 6 of 11 characters and " Blue" completes it; `next`
      // then points at the word that must be the id.
      std::string name = line[1];
      std::size_t next = 2;
      while (next < line.size() && name.size() < entry.name.size()) name += " " + line[next++];
      // A match is kept over the remaining lines, since another line may begin with the same word
      // as the symbol and must not undo it.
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
        // Adds up the printed numbers, not the model's, so the total below speaks for the pages
        // themselves. A brick belongs to the section of its top left stud, so the sections must
        // sum to the mosaic's count without doubles.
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
  // In the 3 x 3 arrangement these are the top left, middle and bottom right sections; the last
  // has just 13 x 6 studs.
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
        // x and y count studs of the whole mosaic, so the section's origin is taken off first.
        // With x = 18 and s.x0 = 16 the probe lies 2.22 cells from the grid's left edge.
        const double px = grid.left + (x - s.x0 + 0.22) * grid.cell;
        const double py = grid.top + (y - s.y0 + 0.22) * grid.cell;
        // Points become pixels by kDpi / 72, so 36 points land on pixel 72. Rows are
        // bytes_per_row() apart, and a pixel takes four bytes.
        const auto* pixel = reinterpret_cast<const std::uint8_t*>(
            image.const_data() + static_cast<int>(py * kDpi / 72) * image.bytes_per_row() +
            static_cast<int>(px * kDpi / 72) * 4);
        // A 32-bit ARGB pixel lies in little-endian memory as blue, green, red, alpha, hence the
        // reversed indices.
        const Colour shown = MakeColour(pixel[2], pixel[1], pixel[0]);
        EXPECT_EQ(shown, brick.colour) << "stud " << x << "," << y;
        ++checked;
      }
    }
    // More than half of the studs must have been compared; otherwise skipping hatched bricks could
    // leave the test passing on next to nothing.
    EXPECT_GT(checked, s.width * s.height / 2);
  }
}

TEST_F(Instructions, SameMosaicGivesTheSameBytes) {
  // Two separate renders are compared byte for byte, so a creation time or random id that differed
  // between them would make the test fail.
  EXPECT_EQ(RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes,
            RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes);
}

// A word as poppler finds it, with its box in points from the page's top left corner.
struct Word {
  std::string text;
  poppler::rectf box;
};

std::vector<Word> Words(const poppler::document& document, int page) {
  const std::unique_ptr<poppler::page> p(document.create_page(page));
  std::vector<Word> words;
  for (const poppler::text_box& box : p->text_list()) {
    const poppler::byte_array utf8 = box.text().to_utf8();
    words.push_back({std::string(utf8.begin(), utf8.end()), box.bbox()});
  }
  return words;
}

// The colour of the rendered pixel at (x, y) points.
Colour PixelAt(const poppler::image& image, double dpi, double x, double y) {
  // The point is cut down to the pixel that holds it. The range is not checked, so the point must
  // lie on the page, and the image must have four bytes to a pixel with blue first.
  const auto* pixel = reinterpret_cast<const std::uint8_t*>(
      image.const_data() + static_cast<int>(y * dpi / 72) * image.bytes_per_row() +
      static_cast<int>(x * dpi / 72) * 4);
  return MakeColour(pixel[2], pixel[1], pixel[0]);
}

bool Reddish(Colour colour) {
  return RedOf(colour) > 170 && GreenOf(colour) < 90 && BlueOf(colour) < 90;
}

// A plates mosaic of 48 x 32 studs in colours with long names, one of them longer than any
// column has room for.
class PlatesInstructions : public testing::Test {
 protected:
  void SetUp() override {
    Catalogue plates = BuiltInCatalogue("plates");
    std::vector<int> colours;
    for (const char* name :
         {"Dark Bluish Gray", "Light Bluish Gray", "Bright Light Orange", "Bright Light Yellow",
          "Medium Lavender", "Yellowish Green", "Reddish Brown"}) {
      for (int c = 0; c < plates.ColourCount; ++c) {
        if (plates.Palette[c].Name == name) colours.push_back(c);
      }
    }
    // LayMosaic reads colours[0] to colours[6], so a name absent from the palette must stop the
    // fixture here. A fatal failure in SetUp also keeps the test body from running.
    ASSERT_EQ(colours.size(), 7u);
    // colours[4] is Medium Lavender. The rename has to come before LayMosaic, which copies the
    // catalogue into the workspace that BuildInstructions reads.
    plates.Palette[colours[4]].Name = "Medium Lavender of the Spring Collection, Glittering";
    mosaic_ = test::LayMosaic(48, 32, plates, colours);
    model_ = BuildInstructions(*mosaic_.ws, mosaic_.drawing, 16);
    pdf_ = RenderInstructions(model_, mosaic_.drawing, Paper::kA4).bytes;
    document_ = Open(pdf_);
  }
  test::LaidMosaic mosaic_;
  InstructionsModel model_;
  // Declared before document_ and therefore destroyed after it, as Open requires.
  std::string pdf_;
  std::unique_ptr<poppler::document> document_;
};

TEST_F(PlatesInstructions, PlatesAreCalledPlatesOnTheCoverAndOnEverySection) {
  const auto cover = Lines(*document_, 0);
  EXPECT_TRUE(HasLine(cover, {"48", "x", "32", "studs", "(38.4", "x", "25.6", "cm),",
                              std::to_string(model_.brickCount), "plates", "in", "7", "colours"}));
  bool head = false;
  for (int page = 0; page < document_->pages() && !head; ++page) {
    for (const Word& word : Words(*document_, page)) head = head || word.text == "Plates";
  }
  EXPECT_TRUE(head) << "the column of each colour's total says Plates";
  // The section pages come last and are counted back from the end, which holds however many pages
  // the cover takes: with six sections, section 0 is on page pages - 6 and section 5 on pages - 1.
  for (std::size_t i = 0; i < model_.sections.size(); ++i) {
    const auto lines =
        Lines(*document_, document_->pages() - static_cast<int>(model_.sections.size() - i));
    EXPECT_TRUE(
        HasLine(lines, {std::to_string(model_.sections[i].brickCount), "plates", "start", "here;",
                        "hatched", "ones", "belong", "to", "an", "earlier", "section"}))
        << i;
    for (const auto& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), "bricks"), 0);
  }
}

// Each part that a section cuts is marked there, the mark red beside the cut, and counted as
// running on; where the part in the last stud of a row or column stays inside, no mark.
TEST_F(PlatesInstructions, PartsThatRunOnAreMarkedWhereTheSectionCutsThem) {
  constexpr double kDpi = 144.0;
  const poppler::page_renderer renderer;
  const std::vector<LaidBrick>& bricks = mosaic_.drawing.bricks();
  std::int64_t marked = 0;
  const int firstSection = document_->pages() - static_cast<int>(model_.sections.size());
  for (std::size_t i = 0; i < model_.sections.size(); ++i) {
    SCOPED_TRACE(i);
    const Section& s = model_.sections[i];
    std::int64_t runningOn = 0;
    for (const LaidBrick& b : bricks) {
      const bool here =
          b.x0 >= s.x0 && b.x0 < s.x0 + s.width && b.y0 >= s.y0 && b.y0 < s.y0 + s.height;
      // The ends are exclusive. In a section of studs 0 to 15, a part at x0 = 14 with ex = 2 ends
      // at 16 and stays; with ex = 4 it ends at 18 and runs on. Crossing both edges still adds
      // one.
      runningOn += here && (b.x0 + b.ex > s.x0 + s.width || b.y0 + b.ey > s.y0 + s.height);
    }
    EXPECT_EQ(s.runningOn, runningOn);
    std::int64_t listed = 0;
    for (const PartCount& part : s.parts) listed += part.runningOn;
    EXPECT_EQ(listed, runningOn);
    const auto lines = Lines(*document_, firstSection + static_cast<int>(i));
    bool said = runningOn == 0;
    for (const auto& line : lines) {
      // The verb follows the count, "runs" for one and "run" for more; the third word is not
      // checked.
      said = said || (line.size() > 4 && line[0] == std::to_string(runningOn) && line[1] == "of" &&
                      line[3] == (runningOn == 1 ? "runs" : "run"));
    }
    EXPECT_TRUE(said);

    const std::unique_ptr<poppler::page> page(
        document_->create_page(firstSection + static_cast<int>(i)));
    const poppler::image image = renderer.render_page(page.get(), kDpi, kDpi);
    const GridPlacement grid = SectionGridPlacement(model_, s, Paper::kA4);
    const double right = grid.left + s.width * grid.cell;
    const double bottom = grid.top + s.height * grid.cell;
    // At these edges the mosaic itself ends, so no part can be cut there and the matching loop is
    // skipped.
    const bool lastColumn = s.x0 + s.width == model_.widthStuds;
    const bool lastRow = s.y0 + s.height == model_.heightStuds;
    // A probe beside each row's or column's last stud, or, for a part that runs on, beside
    // the middle of the part's cut edge, where its mark lies.
    for (std::int32_t y = s.y0; y < s.y0 + s.height && !lastColumn; ++y) {
      const LaidBrick& b = bricks[mosaic_.drawing.brickAt(s.x0 + s.width - 1, y)];
      // A mark is due where the part starts in this section; a hatched part from an earlier
      // section that crosses the same edge must have none.
      const bool runs = b.x0 >= s.x0 && b.y0 >= s.y0 && b.x0 + b.ex > s.x0 + s.width;
      // One mark stands for the whole part, so it is probed on its first row and its other rows
      // are passed over. The loop reaches that row because `runs` demands b.y0 >= s.y0.
      if (runs && y != b.y0) continue;
      // The middle of the cut edge, counting just the rows inside this section: with b.y0 = 14,
      // b.ey = 4 and the section ending at 16, min(4, 2) / 2 = 1 gives 15. A row without a mark is
      // probed at its centre.
      const double at = runs ? b.y0 + std::min(b.ey, s.y0 + s.height - b.y0) / 2.0 : y + 0.5;
      const Colour beside = PixelAt(image, kDpi, right + 4, grid.top + (at - s.y0) * grid.cell);
      EXPECT_EQ(Reddish(beside), runs) << "row " << y;
      marked += runs;
    }
    for (std::int32_t x = s.x0; x < s.x0 + s.width && !lastRow; ++x) {
      const LaidBrick& b = bricks[mosaic_.drawing.brickAt(x, s.y0 + s.height - 1)];
      // The bottom edge works like the right one with the axes swapped. A part that crosses both
      // edges is probed in both loops and adds two to `marked`.
      const bool runs = b.x0 >= s.x0 && b.y0 >= s.y0 && b.y0 + b.ey > s.y0 + s.height;
      if (runs && x != b.x0) continue;
      const double at = runs ? b.x0 + std::min(b.ex, s.x0 + s.width - b.x0) / 2.0 : x + 0.5;
      const Colour below = PixelAt(image, kDpi, grid.left + (at - s.x0) * grid.cell, bottom + 4);
      EXPECT_EQ(Reddish(below), runs) << "column " << x;
      marked += runs;
    }
  }
  // Without parts across the edges, every probe would expect blank paper and the marks would go
  // untested.
  EXPECT_GT(marked, 10) << "the mosaic has parts across its section edges";
}

// No word of a table runs into the next column: in "Parts of this section" each column opens
// with its 12-point swatch, 130 points apart from the 36-point margin; on the cover the name
// ends before the BrickLink id at 136 points, the id before the first type column at 176, and
// each type column is 38 points wide.
TEST_F(PlatesInstructions, EveryWordStaysInsideItsCell) {
  const int firstSection = document_->pages() - static_cast<int>(model_.sections.size());
  int partsWords = 0;
  for (int page = firstSection; page < document_->pages(); ++page) {
    const std::vector<Word> words = Words(*document_, page);
    // Until the heading is found, the limit lies below any page, so a page without it adds no
    // words to the count.
    double listTop = 1e9;
    for (const Word& word : words) {
      if (word.text == "Parts") listTop = word.box.bottom();
    }
    for (const Word& word : words) {
      if (word.box.top() < listTop || word.box.top() > 800) continue;
      SCOPED_TRACE(word.text);
      // The column follows from the word's left edge, with half a point of slack for rounding: 36
      // gives column 0 and 166 column 1. A word starting at 180 is in column 1, whose left edge is
      // 166.
      const double column = std::floor((word.box.left() - 36 + 0.5) / 130);
      const double left = 36 + column * 130;
      // A symbol has to end within the swatch. Other words must lie between the swatch and half a
      // point before the next column, 48 to 165.5 in column 0.
      const bool symbol = word.box.right() <= left + 12;
      EXPECT_TRUE(symbol || (word.box.left() >= left + 12 && word.box.right() <= left + 130 - 0.5))
          << "page " << page << " at " << word.box.left() << ".." << word.box.right();
      ++partsWords;
    }
  }
  EXPECT_GT(partsWords, 100);

  int coverWords = 0;
  for (int page = 0; page < firstSection; ++page) {
    double tableTop = 1e9;
    const std::vector<Word> words = Words(*document_, page);
    for (const Word& word : words) {
      if (word.text == "Colour") tableTop = std::min(tableTop, word.box.top());
    }
    for (const Word& word : words) {
      if (word.box.top() < tableTop - 12 || word.box.top() > 800) continue;
      SCOPED_TRACE(word.text);
      // Each box is narrowed by half a point on both sides, so that just touching a column border
      // does not count as crossing it.
      const double l = word.box.left() + 0.5, r = word.box.right() - 0.5;
      if (l >= 56 && l < 136) {
        EXPECT_LE(r, 136 - 2) << "a colour name";
      } else if (l >= 136 && l < 176) {
        EXPECT_LE(r, 176) << "a BrickLink id";
      } else if (l >= 176) {
        // Both ends must fall in the same column: a word from 180 to 213 gives 0 twice, while an
        // end at 215 gives 1 and fails.
        EXPECT_EQ(std::floor((l - 176) / 38), std::floor((r - 176) / 38)) << "a type column";
      }
      ++coverWords;
    }
  }
  EXPECT_GT(coverWords, 50);
  bool cut = false;
  for (int page = 0; page < document_->pages(); ++page) {
    for (const Word& word : Words(*document_, page)) {
      cut = cut || word.text.find("\u2026") != std::string::npos;
    }
  }
  EXPECT_TRUE(cut) << "the longest name is cut with an ellipsis where it cannot fit";
}

// However many colours the table has, a head of it never stands at the foot of a page without
// a row below it, nor the totals without the last row: tables of 1 to 64 colours and twelve
// types, which come in two parts side by side.
TEST(InstructionsCover, ATableHeadNeverStandsAloneAtTheFootOfAPage) {
  std::vector<BrickType> types;
  for (int length = 1; length <= 12; ++length) {
    types.push_back({"Plate 1x" + std::to_string(length), 1, length, "p" + std::to_string(length)});
  }
  for (int colours = 1; colours <= 64; ++colours) {
    SCOPED_TRACE(colours);
    std::vector<PaletteColour> palette(static_cast<std::size_t>(colours));
    for (int c = 0; c < colours; ++c) {
      palette[c].Name = "Colour " + std::to_string(c);
      // Each colour needs a value of its own, or legend rows would merge. The values run from (0,
      // 255, 128) to (189, 66, 128) at c = 63.
      palette[c].Value = MakeColour(c * 3, 255 - c * 3, 128);
      palette[c].BrickLinkCode = c + 1;
    }
    const Catalogue catalogue = MakeCatalogue(types, palette);
    ResultDrawing drawing;
    // 1 + 2 + ... + 12 = 78 studs across, with one row of studs for each colour.
    drawing.reset(10, 78, colours);
    for (int y = 0; y < colours; ++y) {
      int x = 0;
      for (int length = 1; length <= 12; ++length) {
        // The other rows lay `length` parts of one stud where row 0 lays one part of that length,
        // so x reaches 78 in every row.
        const int laid = y == 0 ? length : 1;  // every type in the first colour
        for (int k = 0; k < (y == 0 ? 1 : length); ++k) {
          drawing.addBrick({x, y, laid, 1, palette[y].Value});
          x += laid;
        }
      }
    }
    const InstructionsModel model = BuildInstructions(catalogue, drawing, 64);
    std::set<std::string> symbols;
    for (const LegendEntry& entry : model.legend) symbols.insert(entry.symbol);
    const std::string pdf = RenderInstructions(model, drawing, Paper::kA4).bytes;
    const auto document = Open(pdf);
    for (int page = 0; page < document->pages(); ++page) {
      const auto lines = Lines(*document, page);
      if (!lines.empty() && lines[0][0] == "Section") break;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const bool head = line.size() > 1 && line[0] == "Colour" && line[1] == "BrickLink";
        const bool totals = line.size() > 1 && line[0] == "All" && line[1] == "colours";
        if (head) {
          // The head must not be the last line of its page, and the line after it must open with a
          // legend symbol.
          ASSERT_LT(i + 1, lines.size()) << "page " << page;
          const std::string& first = lines[i + 1][0];
          EXPECT_TRUE(symbols.count(first) == 1 && lines[i + 1].size() > 2)
              << "page " << page << ": a row below the head, not " << first;
        }
        if (totals) {
          ASSERT_GT(i, 0u);
          // Every colour has a brick, so the legend has `colours` entries and ends with
          // LegendSymbol(colours - 1), "AA" for 27 colours. The totals must stand directly below
          // that row.
          EXPECT_EQ(lines[i - 1][0], LegendSymbol(colours - 1)) << "page " << page;
        }
      }
    }
  }
}

TEST(SaveInstructions, AFileThatCannotBeWrittenLeavesTheEarlierOneAsItWas) {
  const test::LaidMosaic mosaic = test::LayMosaic(10, 10);
  test::TempDir folder;
  const std::string path = folder.file("plan.pdf");
  // A first good save supplies the file that the failing ones must leave alone; its bytes are read
  // before they run.
  SaveInstructions(path, *mosaic.ws, mosaic.drawing, 16, Paper::kA4);
  const std::string first = test::ReadText(path);
  EXPECT_EQ(first.substr(0, 5), "%PDF-");
  EXPECT_THROW(SaveInstructions(path, *mosaic.ws, mosaic.drawing, 2, Paper::kA4), Error);
  EXPECT_THROW(
      SaveInstructions(folder.file("no/such/plan.pdf"), *mosaic.ws, mosaic.drawing, 16, Paper::kA4),
      Error);
  EXPECT_EQ(test::ReadText(path), first);
  // No partial or temporary file may stay in the folder either.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.pdf"});
}

}  // namespace
}  // namespace tilemond
