// Projects in the batch tool: --save-project writes the project of a run, and --project of it
// makes every output again, byte for byte, with or without the picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_process.h"
#include "core/base/files.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_file.h"
#include "core/project/project_file.h"
#include "imaging/picture_files.h"

namespace tilemond::test {
namespace {

namespace fs = std::filesystem;

// Blocks of classic colours with a stripe of noise, so that every brick type and the colour
// choices show.
Picture Blocks() {
  // Rows 0 to 7 are 0x0000FF up to column 8 and 0xFF0000 from column 9, rows 8 to 11 stay
  // 0x0000FF, and rows 12 to 16 are noise across the whole width. Tests below rely on the size and
  // on stud (5, 5) lying in the plain part.
  Picture picture(23, 17, 0x0000FF);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (x >= 9 && y < 8) picture.setPixel(x, y, 0xFF0000);
      // The first two channels stay within a byte by themselves: x * 11 reaches 242 at x = 22, and
      // 255 - y * 9 runs from 147 down to 111. The third needs the mask, as 22 * 16 * 37 is 13024.
      if (y >= 12) picture.setPixel(x, y, MakeColour(x * 11, 255 - y * 9, (x * y * 37) & 0xFF));
    }
  }
  return picture;
}

// Entry i is the file written by option i in OutputArgs, so both lists must keep the same order
// and length. "source.bmp" is also looked for by name, there and in ExpectSameOutputs.
const std::vector<std::string> kOutputs = {"parts.csv",   "wanted.xml",      "model.ldr",
                                           "reduced.bmp", "result.img",      "source.bmp",
                                           "preview.png", "instructions.pdf"};

// The options of every output; without the source picture for a run whose picture is gone.
std::vector<std::string> OutputArgs(const std::string& prefix, bool source = true) {
  const char* options[] = {"--csv",    "--xml",    "--ldr",     "--reduced",
                           "--result", "--source", "--preview", "--instructions"};
  std::vector<std::string> args;
  for (std::size_t i = 0; i < kOutputs.size(); ++i) {
    // Skipping the whole round drops the option together with its file name, so the remaining
    // pairs stay matched.
    if (!source && kOutputs[i] == "source.bmp") continue;
    args.push_back(options[i]);
    args.push_back(prefix + kOutputs[i]);
  }
  return args;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class BatchProject : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "pics");
    SaveBmp(dir_.file("pics/blocks.bmp"), Blocks());
  }
  // Runs the tool in the test's folder and expects it to succeed.
  BatchOutcome Run(const std::vector<std::string>& args) {
    // A failed run is recorded but does not stop the test; the tool's error text is printed with
    // it.
    BatchOutcome outcome = RunBatchTool(args, dir_.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome;
  }
  void ExpectSameOutputs(const std::string& a, const std::string& b) {
    for (const std::string& name : kOutputs) {
      // Only source.bmp may be absent, and only the b side is asked: runs made with
      // OutputArgs(prefix, false) do not write it.
      if (!fs::exists(dir_ / (b + name)) && name == "source.bmp") continue;
      EXPECT_EQ(ReadAll(dir_.file(a + name)), ReadAll(dir_.file(b + name))) << name;
    }
  }
  TempDir dir_;
};

TEST_F(BatchProject, ASavedRunMakesEveryOutputAgainFromItsProject) {
  WriteText(dir_ / "two.txt",
            "colour;Red;#FF0000;5;4\ncolour;Blue;#0000FF;7;1\ncolour;Tan;#FFCC99;2;19\n"
            "type;Brick 1x1;1;1;3005\ntype;Brick 1x2;1;2;3004\ntype;Brick 2x2;2;2;3003\n");
  // These options go to the first run alone. The second gets nothing but the project, so equal
  // outputs show that the project carried every choice. The empty list covers the defaults.
  const std::vector<std::vector<std::string>> runs = {
      {},
      {"--brighten", "--brighten", "--darken", "--colours", "0,3,4,5", "--deny", "3:1,3:7",
       "--types", "0,1,3,7", "--grid", "3,5", "--format", "bmp", "--stud-size", "7"},
      {"--match", "perceptual", "--dither", "floyd-steinberg", "--layout", "fewest",
       "--xml-quantity", "--quality", "33"},
      {"--catalogue", "two.txt", "--colours", "Red,Tan"},
      {"--section", "8", "--paper", "letter", "--preview-stud", "5"},
      {"--studs", "10", "--crop", "2,2,20,14", "--contrast", "30", "--saturation", "-50",
       "--brighten"},
      {"--catalogue", "art", "--backing", "White", "--baseplate", "16"},
      {"--backing", "1", "--baseplate", "48", "--xml-quantity"},
  };
  for (const auto& options : runs) {
    SCOPED_TRACE(testing::PrintToString(options));
    fs::create_directories(dir_ / "out");
    // The project is saved in out/ while the picture lies in pics/, so a path written from the
    // working folder would differ from one written from the project's folder.
    Run(Join(Join({"pics/blocks.bmp", "--save-project", "out/art.tilemond"}, options),
             OutputArgs("a-")));
    Run(Join({"--project", "out/art.tilemond", "--save-project", "again.tilemond"},
             OutputArgs("b-")));
    ExpectSameOutputs("a-", "b-");
    // The project of the second run is the same, its picture path written from its own folder.
    Project first = ReadProjectFile(dir_.file("out/art.tilemond"));
    EXPECT_EQ(first, ReadProjectFile(dir_.file("again.tilemond")));
    // The raw text is searched because the path must be relative to the project: from out/, one
    // step up and then into pics/.
    EXPECT_NE(ReadText(dir_ / "out/art.tilemond").find("\"path\":\"../pics/blocks.bmp\""),
              std::string::npos);
  }
}

TEST_F(BatchProject, APictureGoneOrChangedStillExportsFromTheStoredMosaic) {
  // Neither run asks for --source, because that output needs the picture itself, as the loop below
  // shows.
  Run(Join({"pics/blocks.bmp", "--darken", "--save-project", "art.tilemond"},
           OutputArgs("a-", false)));
  fs::rename(dir_ / "pics/blocks.bmp", dir_ / "elsewhere.bmp");
  Run(Join({"--project", "art.tilemond"}, OutputArgs("b-", false)));
  ExpectSameOutputs("a-", "b-");

  // Reducing again needs the picture, and says so.
  for (const std::vector<std::string>& again :
       {std::vector<std::string>{"--colours", "3"}, {"--brighten"}, {"--source", "s.bmp"}}) {
    const BatchOutcome missing =
        RunBatchTool(Join({"--project", "art.tilemond", "--csv", "c.csv"}, again), dir_.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("\"art.tilemond\" was made from the picture"), std::string::npos);
    EXPECT_NE(missing.err.find("which is missing"), std::string::npos) << missing.err;
  }
  // The new picture has the old path and the old size of 23 by 17, so only its pixels can give the
  // change away.
  SaveBmp(dir_.file("pics/blocks.bmp"), Picture(23, 17, 0xFF0000));
  const BatchOutcome changed =
      RunBatchTool({"--project", "art.tilemond", "--colours", "3", "--csv", "c.csv"}, dir_.path());
  EXPECT_EQ(changed.status, 1);
  EXPECT_NE(changed.err.find("which has changed since"), std::string::npos) << changed.err;
  // The three runs with the missing picture asked for c.csv too, so its absence covers all four
  // refusals.
  EXPECT_FALSE(fs::exists(dir_ / "c.csv"));
}

TEST_F(BatchProject, OptionsGivenOverrideTheProjectsChoices) {
  Run({"pics/blocks.bmp", "--colours", "0,1,3", "--deny", "3:1", "--brighten", "--save-project",
       "art.tilemond"});
  // This run starts from the picture with the new options only and serves as the reference. The
  // project holds --deny 3:1 and --brighten; if they were kept beside the given --deny 1:6 and
  // --darken, the b- run would be working from other choices than this one.
  Run(Join({"pics/blocks.bmp", "--colours", "0,1,3,4", "--deny", "1:6", "--darken", "--layout",
            "fewest"},
           OutputArgs("a-")));
  Run(Join({"--project", "art.tilemond", "--colours", "0,1,3,4", "--deny", "1:6", "--darken",
            "--layout", "fewest"},
           OutputArgs("b-")));
  ExpectSameOutputs("a-", "b-");

  // The backing too: round tiles matched on white are matched again on black.
  Run({"pics/blocks.bmp", "--catalogue", "art", "--backing", "White", "--baseplate", "16",
       "--save-project", "round.tilemond"});
  Run(Join({"pics/blocks.bmp", "--catalogue", "art", "--backing", "Black", "--baseplate", "32"},
           OutputArgs("c-")));
  Run(Join({"--project", "round.tilemond", "--backing", "Black", "--baseplate", "32"},
           OutputArgs("d-")));
  ExpectSameOutputs("c-", "d-");
}

TEST_F(BatchProject, StudEditsApplyAfterEachReduction) {
  Run({"pics/blocks.bmp", "--save-project", "art.tilemond"});
  Project project = ReadProjectFile(dir_.file("art.tilemond"));
  // Each edit is column, row, colour. Stud (0, 0) is edited twice, so the order of the list
  // decides: 6 must win over 5. Stud (22, 16) is the last one of the 23 by 17 mosaic, which tests
  // the far corner.
  project.edits = {{0, 0, 5}, {22, 16, 4}, {0, 0, 6}};
  // The stored mosaic must show the edits as well as the list, since a run that reduces nothing
  // exports from that mosaic.
  ApplyEdits(*project.mosaic, project.edits, BuiltInCatalogue("classic"));
  WriteProjectFile(dir_.file("art.tilemond"), project);
  // With no further options the stored mosaic is used; with --colours the picture is reduced
  // again, and the edits have to be laid over the new result.
  for (const std::vector<std::string>& reduceAgain :
       {std::vector<std::string>{}, std::vector<std::string>{"--colours", "0,3,4,6"}}) {
    Run(Join({"--project", "art.tilemond", "--reduced", "r.bmp"}, reduceAgain));
    const Picture reduced = LoadPicture(dir_.file("r.bmp"));
    EXPECT_EQ(reduced.pixel(0, 0), 0x00FF00) << "Gree, the last edit of the stud";
    EXPECT_EQ(reduced.pixel(22, 16), 0x000000);
    // No edit touches this stud, so it keeps the picture's own colour in both runs.
    EXPECT_EQ(reduced.pixel(5, 5), 0x0000FF);
  }
}

TEST_F(BatchProject, WrongUseAndRefusedFilesChangeNothing) {
  Run({"pics/blocks.bmp", "--save-project", "art.tilemond"});
  // Known content stands where most cases would write their list, so a refused run that still
  // wrote it would be noticed.
  WriteText(dir_ / "parts.csv", "earlier");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  WriteText(dir_ / "bad.tilemond", "{\"tilemond-project\": 2}");
  // Status 2 goes with options that contradict each other or the project, status 1 with a project
  // file that cannot be read. The message is only searched for within the error text, so a case
  // may give just the part that matters.
  const std::vector<Case> cases = {
      {{"--project", "art.tilemond", "pics/blocks.bmp", "--csv", "parts.csv"},
       2,
       "--project names the picture"},
      {{"--project", "art.tilemond", "--catalogue", "tiles", "--csv", "parts.csv"},
       2,
       "--catalogue cannot be given with --project"},
      {{"--project", "art.tilemond", "--csv", "art.tilemond"},
       2,
       "--csv names the project 'art.tilemond' itself"},
      {{"--project", "bad.tilemond", "--csv", "parts.csv"},
       1,
       "The project \"bad.tilemond\" cannot be opened: tilemond-project: it is of version 2"},
      {{"--project", "none.tilemond", "--csv", "parts.csv"}, 1, "none.tilemond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const BatchOutcome outcome = RunBatchTool(c.args, dir_.path());
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadText(dir_ / "parts.csv"), "earlier");
  }
}

}  // namespace
}  // namespace tilemond::test
