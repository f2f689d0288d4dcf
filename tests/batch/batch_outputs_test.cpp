// A batch run's files against what the core and the picture writers make for the same choices,
// byte for byte, as the windows would write them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch_process.h"
#include "core/base/files.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/brightness.h"
#include "core/colour/colour_choice.h"
#include "core/colour/reduction.h"
#include "core/export/exports.h"
#include "core/layout/drawing.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "documents/instructions_pdf.h"
#include "documents/preview.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"

namespace tilemond::test {
namespace {

// Blocks of palette colours big enough for every brick type, and a few colours off the palette.
Picture BlocksPicture() {
  // Colours hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. Later writes win
  // over earlier ones: red is left in columns 0 to 5 of rows 0 to 5, and in columns 6 to 11 of
  // rows 4 and 5.
  Picture picture(13, 9, 0x0000FF);  // Red
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 13; ++x) {
      if (x >= 6 && y < 4) picture.setPixel(x, y, 0xFF0000);  // Blue
      // Columns 0, 3, 6 and 9 get the colour off the palette. Column 12 would too, but the next
      // line overwrites it.
      if (y >= 6) picture.setPixel(x, y, x % 3 == 0 ? 0x123456 : 0x00FFFF);
      if (x == 12) picture.setPixel(x, y, 0x808080);
    }
  }
  return picture;
}

// Deterministic noise with channels at both ends of the range, where brightness clamps and the
// order of the presses shows.
Picture NoisePicture() {
  Picture picture(11, 7);
  std::uint32_t state = 12345;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Unsigned arithmetic wraps modulo 2^32, so the same seed gives the same picture on every
      // platform. The next line takes bits 8 to 15, as the lowest bits of such a generator repeat
      // after very few steps.
      state = state * 1103515245u + 12345u;
      const int a = (state >> 8) & 0xFF;
      picture.setPixel(x, y, MakeColour(a, (x + y) % 2 ? 250 : 5, (a * 7) & 0xFF));
    }
  }
  return picture;
}

// A gradient saved as JPEG, so the JPEG route of the load is taken.
void SaveGradientJpeg(const std::string& path) {
  // The largest values are 15 * 16 = 240 and 11 * 20 = 220, so no channel leaves the range of a
  // byte.
  SaveJpeg(path, 16, 12, 90, [](std::int64_t y, Colour* row) {
    for (int x = 0; x < 16; ++x) row[x] = MakeColour(x * 16, static_cast<int>(y) * 20, 128);
  });
}

// Larger than the classic road loads: only the photo road takes it.
Picture LargePhoto() {
  Picture picture(1200, 900);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Multiplying before dividing spreads columns 0 to 1199 over 0 to 255; dividing first would
      // give 0 for all but the last column. In the third channel % and * bind left to right, which
      // makes a checkerboard of 0 and 255 in cells of 40 x 30 pixels.
      picture.setPixel(x, y,
                       MakeColour(x * 255 / 1199, y * 255 / 899, (x / 40 + y / 30) % 2 * 255));
    }
  }
  return picture;
}

// The choices of one run as the windows' controls hold them.
struct Choices {
  // Applied in this order. The defaults of this struct stand for options left off the command
  // line: the Defaults run compares Choices{} with a run given no options, so a default changed in
  // the tool must be changed here too.
  std::vector<std::int32_t> steps;
  std::vector<int> colours = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<int> rows = {0, 1, 2, 3, 4, 5, 6, 7};
  // Pairs of palette index and type index, in the order --deny takes them: 3:1 is {3, 1}.
  std::vector<std::pair<int, int>> denied;
  std::int32_t studSize = 10;
  GridSettings grid;
  bool bmpResult = false;
  // Read only for a JPEG result; with bmpResult set it has no effect.
  int quality = 80;
  ColourChoice colour;
  LayoutStrategy layout = LayoutStrategy::kGreedy;
  std::optional<StudCount> studs;  // --studs: the photo road
};

// Writes the six files as the windows' commands write them after these choices.
void WriteExpectedFiles(const std::string& picturePath, const Choices& choices,
                        const TempDir& folder) {
  auto ws = std::make_unique<Workspace>();
  FillCatalogue(*ws);
  // Both loaders feed the same steps below, so the photo road differs only in how the source
  // picture is made.
  Picture source =
      choices.studs ? LoadPhoto(picturePath, *choices.studs) : LoadPicture(picturePath);
  // The presses change the source in place before it is reduced. They therefore show in
  // reduced.bmp and also in source.bmp, which is saved from this same picture further down.
  for (const std::int32_t step : choices.steps) ShiftPictureBrightness(source, step);
  // Colours not listed keep the state FillCatalogue gave them. The order of the list does not
  // matter here, since each entry only sets a flag.
  for (const int c : choices.colours) ws->Palette[c].Enabled = 1;
  // The default is the classic reduction itself.
  const Picture reduced = choices.colour == ColourChoice{}
                              ? ReducePicture(*ws, source)
                              : ReducePictureAs(*ws, source, choices.colour);
  MatrixTicks ticks;
  // The rows start out all off and only the chosen types are ticked. A denied cell is then
  // switched off by itself: with {4, 0}, type 0 stays ticked for the other colours and is refused
  // for colour 4 alone.
  ticks.row.fill(false);
  for (const int t : choices.rows) ticks.row[t] = true;
  for (const auto& [c, t] : choices.denied) ticks.cell[c][t] = false;
  ResultDrawing drawing;
  // The layout leaves its brick counts and LDraw lines in the workspace and its bricks in the
  // drawing, so everything written from those must come after this call.
  RunLayout(*ws, reduced, choices.studSize, ticks, drawing, {}, choices.layout);
  // The grid is set once the bricks are laid and before any row is rendered. It can change the
  // result picture but not the counts or the model.
  drawing.setGrid(choices.grid);

  const CountTexts counts = CountTextsFromBrickCounts(*ws);
  WriteTextFile(folder / "parts.csv", PartsListLines(*ws, counts));
  WriteTextFile(folder / "wanted.xml", WantedListLines(*ws, counts));
  WriteTextFile(folder / "model.ldr", ws->LDrawLines);
  SaveBmp(folder / "reduced.bmp", reduced);
  SaveBmp(folder / "source.bmp", source);
  // Renders one row at a time as the writer asks for it, so the whole drawing is never held as
  // pixels here. The lambda refers to the drawing, which must outlive both save calls below.
  const RowSource rows = [&drawing](std::int64_t y, Colour* row) {
    drawing.renderRow(y, 0, drawing.pixelWidth(), row);
  };
  // The name "result" has no extension, so the format can come only from the choice, never from
  // the file name.
  if (choices.bmpResult) {
    SaveBmp(folder / "result", drawing.pixelWidth(), drawing.pixelHeight(), rows);
  } else {
    SaveJpeg(folder / "result", drawing.pixelWidth(), drawing.pixelHeight(), choices.quality, rows);
  }
}

// The options and the choices say the same thing twice, once as command line text and once as
// values. They must be edited together, or the two sides make different files.
struct RunCase {
  // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  const char* picture;  // blocks.bmp, noise.bmp, gradient.jpg or photo.bmp
  std::vector<std::string> options;
  Choices choices;
};

// GoogleTest finds this by its name and argument types and prints the run's name instead of the
// bytes of the struct.
void PrintTo(const RunCase& run, std::ostream* out) { *out << run.name; }

// The parameterized runs register under Runs/BatchFiles, which keeps them apart from the plain
// tests below that also use the name BatchFiles.
class BatchFiles : public testing::TestWithParam<RunCase> {};

TEST_P(BatchFiles, EqualWhatTheCoreWritesForTheSameChoices) {
  const RunCase& run = GetParam();
  // The pictures have a folder of their own, so that the lists of names compared at the end hold
  // outputs only.
  TempDir pictures;
  SaveBmp(pictures / "blocks.bmp", BlocksPicture());
  SaveBmp(pictures / "noise.bmp", NoisePicture());
  SaveGradientJpeg(pictures / "gradient.jpg");
  // Made only for the runs that need it, as it has over a million pixels.
  if (run.choices.studs) SaveBmp(pictures / "photo.bmp", LargePhoto());
  const std::string picture = pictures / run.picture;

  TempDir expected;
  WriteExpectedFiles(picture, run.choices, expected);

  TempDir actual;
  // The output names are relative and land in the tool's working folder, while the picture is
  // named by its path in the other folder.
  std::vector<std::string> args = {picture,  "--csv",     "parts.csv", "--xml",       "wanted.xml",
                                   "--ldr",  "model.ldr", "--reduced", "reduced.bmp", "--result",
                                   "result", "--source",  "source.bmp"};
  args.insert(args.end(), run.options.begin(), run.options.end());
  const BatchOutcome outcome = RunBatchTool(args, actual.path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");

  // Comparing the names first catches a missing or an extra file. It also stops the test before
  // the loop reads a file that is not there.
  ASSERT_EQ(actual.names(), expected.names());
  for (const std::string& name : expected.names()) {
    EXPECT_EQ(ReadText(actual / name), ReadText(expected / name)) << name;
  }
}

// A JPEG of several bands of 64 rows and a last one cut short, in blocks of colours with noise,
// so that the layout has bricks of every size to lay.
void SaveBandedJpeg(const std::string& path) {
  // 141 rows are two bands of 64 and a last one of 13.
  SaveJpeg(path, 150, 141, 92, [](std::int64_t y, Colour* row) {
    for (int x = 0; x < 150; ++x) {
      // The blocks are 9 pixels wide and 7 high, and the sum of their indices shifts the pattern
      // by one block from each row of blocks to the next.
      const int block = (x / 9 + static_cast<int>(y) / 7) % 4;
      const int noise = (x * 31 + static_cast<int>(y) * 17) % 23;
      row[x] = MakeColour(block * 80 + noise, 250 - block * 60, (block % 2) * 240 + noise / 2);
    }
  });
}

// Without a source picture to keep, a run decodes, presses and reduces the picture and starts
// the layout's cells side by side: its files are still those of the steps one after the other.
TEST(BatchFiles, AlongsideTheDecodingEqualWhatTheCoreWrites) {
  TempDir pictures;
  SaveBandedJpeg(pictures / "banded.jpg");
  SaveBmp(pictures / "blocks.bmp", BlocksPicture());
  struct Case {
    const char* picture;
    std::vector<std::string> options;
    Choices choices;
  };
  Choices pressed;
  pressed.steps = {10, -10, -10};
  pressed.colours = {0, 1, 3, 4, 5, 6, 11};
  Choices fewest;
  fewest.layout = LayoutStrategy::kFewest;
  const Case cases[] = {
      {"banded.jpg", {}, Choices{}},
      {"banded.jpg",
       {"--brighten", "--darken", "--darken", "--colours", "0,1,3,4,5,6,11"},
       pressed},
      {"blocks.bmp", {}, Choices{}},
      {"blocks.bmp", {"--layout", "fewest"}, fewest},
  };
  for (const Case& run : cases) {
    // The picture and the number of options tell the four cases apart: banded.jpg with 0 and 5,
    // blocks.bmp with 0 and 2.
    SCOPED_TRACE(run.picture + std::string(" ") + std::to_string(run.options.size()));
    const std::string picture = pictures / run.picture;
    TempDir expected;
    WriteExpectedFiles(picture, run.choices, expected);
    TempDir actual;
    // The same outputs as in the test above, less --source.
    std::vector<std::string> args = {picture,       "--csv",    "parts.csv", "--xml",
                                     "wanted.xml",  "--ldr",    "model.ldr", "--reduced",
                                     "reduced.bmp", "--result", "result"};
    args.insert(args.end(), run.options.begin(), run.options.end());
    const BatchOutcome outcome = RunBatchTool(args, actual.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Goes by the tool's own files, as the expected folder also holds source.bmp. The count below
    // then catches an output that was not written: 5 + 1 must equal 6.
    for (const std::string& name : actual.names()) {
      EXPECT_EQ(ReadText(actual / name), ReadText(expected / name)) << name;
    }
    EXPECT_EQ(actual.names().size() + 1, expected.names().size()) << "all but the source";
  }
}

// A JPEG cut short fails its run as it fails the steps one after the other, whatever the second
// thread was doing with the rows decoded when the decoder stopped; the rows are freed only after
// it has let go of them (a sanitizer sees any late touch).
TEST(BatchFiles, AlongsideTheDecodingACutShortJpegFailsWithItsMessage) {
  TempDir pictures;
  // As wide as loads, so that the second thread is still at its rows when the decoder stops.
  SaveJpeg(pictures / "wide.jpg", 999, 300, 92, [](std::int64_t y, Colour* row) {
    for (int x = 0; x < 999; ++x) {
      row[x] = MakeColour((x * 37 + static_cast<int>(y) * 91) % 256, (x * x) % 251,
                          (static_cast<int>(y) * 7) % 256);
    }
  });
  std::vector<std::uint8_t> cut = ReadAll(pictures / "wide.jpg");
  // Keeps the first three quarters of the bytes, so the header and the early rows still decode and
  // the failure comes in the middle of the picture.
  cut.resize(cut.size() * 3 / 4);
  WriteAll(pictures / "cut.jpg", cut);
  // How far the second thread has got differs from run to run, so the same command is repeated to
  // meet several timings.
  for (int run = 0; run < 8; ++run) {
    TempDir folder;
    const BatchOutcome outcome =
        RunBatchTool({pictures / "cut.jpg", "--brighten", "--csv", "parts.csv"}, folder.path());
    ASSERT_EQ(outcome.status, 1) << "run " << run << ": " << outcome.err;
    EXPECT_NE(outcome.err.find("Premature end of JPEG file"), std::string::npos) << outcome.err;
    // The parts list was asked for, yet not even an empty or partial file may be left behind.
    EXPECT_TRUE(folder.names().empty()) << "run " << run;
  }
}

// The order matters on the noise picture. If each step is added and clamped at 255, a channel of
// 250 ends at 245 after +10, +10, -10 but at 255 after -10, +10, +10.
Choices WithSteps(std::vector<std::int32_t> steps) {
  Choices choices;
  choices.steps = std::move(steps);
  return choices;
}

// The values behind the options "red,4, BLUE,White" and "3:1,black:0": names in any case and bare
// indices mix freely, with red as 3, black as 4, blue as 1 and white as 0.
Choices Restricted() {
  Choices choices;
  choices.colours = {3, 4, 1, 0};
  choices.rows = {0, 1, 3, 7};
  choices.denied = {{3, 1}, {4, 0}};
  choices.studSize = 7;
  choices.grid = {true, 3, 5};
  choices.bmpResult = true;
  return choices;
}

// Takes its argument by value, so it can wrap any other set of choices: Fewest({}) changes the
// defaults, Fewest(Restricted()) the restricted run.
Choices Fewest(Choices choices) {
  choices.layout = LayoutStrategy::kFewest;
  return choices;
}

Choices FromJpeg() {
  Choices choices;
  choices.colours = {0, 1, 2};
  choices.studSize = 30;
  choices.grid = {true, 2, 2};
  choices.quality = 1;
  return choices;
}

Choices Coloured(Matching matching, Dithering dithering) {
  Choices choices;
  choices.colours = {0, 1, 3, 4, 5, 11};
  choices.colour = {matching, dithering};
  return choices;
}

// A height of 0 stands for one not given: --studs 40 is {40, 0}, while --studs=30X30 is {30, 30}.
Choices Studs(StudCount studs, std::vector<std::int32_t> steps = {}) {
  Choices choices = WithSteps(std::move(steps));
  choices.studs = studs;
  return choices;
}

Choices BestQuality() {
  Choices choices;
  choices.studSize = 5;
  choices.quality = 100;
  return choices;
}

// Between them the runs give options both as two arguments and with an equals sign, and values in
// mixed case, so the parsing is checked along with the files.
INSTANTIATE_TEST_SUITE_P(
    Runs, BatchFiles,
    testing::Values(
        RunCase{"Defaults", "blocks.bmp", {}, Choices{}},
        RunCase{"BrightenThenDarken",
                "noise.bmp",
                {"--brighten", "--brighten", "--darken"},
                WithSteps({10, 10, -10})},
        RunCase{"DarkenThenBrighten",
                "noise.bmp",
                {"--darken", "--brighten", "--brighten"},
                WithSteps({-10, 10, 10})},
        RunCase{"RestrictedColoursTypesCellsWithGridAsBmp",
                "blocks.bmp",
                {"--colours", "red,4, BLUE,White", "--types", "0,1,3,7", "--deny", "3:1,black:0",
                 "--stud-size", "7", "--grid", "3,5", "--format", "bmp"},
                Restricted()},
        RunCase{"FewestLayout", "noise.bmp", {"--layout", "fewest"}, Fewest({})},
        RunCase{"FewestLayoutWithRestrictedColoursTypesCells",
                "blocks.bmp",
                {"--colours", "red,4, BLUE,White", "--types", "0,1,3,7", "--deny", "3:1,black:0",
                 "--stud-size", "7", "--grid", "3,5", "--format", "bmp", "--layout=FEWEST"},
                Fewest(Restricted())},
        RunCase{"JpegPictureWithLargestStudsAndLowestQuality",
                "gradient.jpg",
                {"--colours=0,1,2", "--stud-size=30", "--grid=2,2", "--quality", "1"},
                FromJpeg()},
        RunCase{"PerceptualMatching",
                "gradient.jpg",
                {"--colours", "0,1,3,4,5,11", "--match", "perceptual"},
                Coloured(Matching::kPerceptual, Dithering::kNone)},
        RunCase{"RgbDithered",
                "gradient.jpg",
                {"--colours", "0,1,3,4,5,11", "--dither=floyd-steinberg"},
                Coloured(Matching::kRgb, Dithering::kFloydSteinberg)},
        RunCase{
            "PerceptualDitheredNamedInAnyCase",
            "noise.bmp",
            {"--colours", "0,1,3,4,5,11", "--dither", "Floyd-Steinberg", "--match", "PERCEPTUAL"},
            Coloured(Matching::kPerceptual, Dithering::kFloydSteinberg)},
        RunCase{"SmallestStudsAndBestQuality",
                "noise.bmp",
                {"--stud-size", "5", "--format", "JPG", "--quality", "100"},
                BestQuality()},
        RunCase{"PhotoToStudsWideWithPresses",
                "photo.bmp",
                {"--studs", "40", "--darken"},
                Studs({40, 0}, {-10})},
        RunCase{"PhotoToStudsWideAndHigh", "photo.bmp", {"--studs=30X30"}, Studs({30, 30})},
        RunCase{"JpegThroughThePhotoRoad", "gradient.jpg", {"--studs", "5"}, Studs({5, 0})}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(BatchCounts, WithoutOutputsPrintsOneLinePerColourAndTypeThenTheTotal) {
  // A red 6 x 4 plate over a white 1x2 brick and a blue 1x4 brick.
  Picture picture(6, 5, 0x0000FF);
  // The bottom row has two white pixels and then four blue ones, which gives exactly the 1x2 and
  // the 1x4 brick expected below.
  for (int x = 0; x < 6; ++x) picture.setPixel(x, 4, x < 2 ? 0xFFFFFF : 0xFF0000);
  TempDir folder;
  SaveBmp(folder / "plate.bmp", picture);

  const BatchOutcome outcome = RunBatchTool({"plate.bmp"}, folder.path());

  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The lines follow the palette order, white 0, blue 1, red 3, not the position in the picture.
  EXPECT_EQ(outcome.out,
            "White Brick 1x2: 1\n"
            "Blue Brick 1x4: 1\n"
            "Red Plate 4x6: 1\n"
            "Total: 3\n");
  // Only the input is left in the folder: a run without output options writes no file.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"plate.bmp"});
}

TEST(BatchDocuments, EqualWhatTheDocumentsMakeFromTheSameLayout) {
  struct Case {
    std::vector<std::string> options;
    std::int32_t section;
    Paper paper;
    std::int32_t previewStud;
  };
  // The first case pins the defaults by passing no options, the second sets all three.
  const Case cases[] = {
      {{}, 16, Paper::kA4, 16},
      {{"--section", "4", "--paper", "LETTER", "--preview-stud=5"}, 4, Paper::kLetter, 5},
  };
  TempDir pictures;
  SaveBmp(pictures / "blocks.bmp", BlocksPicture());
  auto ws = std::make_unique<Workspace>();
  FillCatalogue(*ws);
  for (int c = 0; c < ws->ColourCount; ++c) ws->Palette[c].Enabled = 1;
  ResultDrawing drawing;
  // One layout serves both cases, because section, paper and preview size only affect how the
  // documents are drawn from it.
  RunLayout(*ws, ReducePicture(*ws, LoadPicture(pictures / "blocks.bmp")), 10, MatrixTicks{},
            drawing);

  for (const Case& c : cases) {
    TempDir expected;
    SaveInstructions(expected / "plan.pdf", *ws, drawing, c.section, c.paper);
    SavePreview(expected / "look.png", drawing, c.previewStud);

    TempDir actual;
    std::vector<std::string> args = {pictures / "blocks.bmp", "--instructions", "plan.pdf",
                                     "--preview", "look.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const BatchOutcome outcome = RunBatchTool(args, actual.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // The names are expected in alphabetical order, not in the order of the options.
    ASSERT_EQ(actual.names(), (std::vector<std::string>{"look.png", "plan.pdf"}));
    // Comparing bytes works only while the PDF and the PNG hold nothing that changes between runs,
    // such as a creation time.
    for (const std::string& name : actual.names()) {
      EXPECT_EQ(ReadText(actual / name), ReadText(expected / name)) << name;
    }
  }
}

}  // namespace
}  // namespace tilemond::test
