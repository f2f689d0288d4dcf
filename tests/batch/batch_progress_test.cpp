// --version and --progress: what they print, and that without them a run prints what it always
// printed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.h"
#include "core/base/picture.h"
#include "core/base/version.h"
#include "imaging/picture_files.h"

namespace tilemond::test {
namespace {

struct VersionCase {
  std::vector<std::string> args;
  std::string out;  // the start of the standard output
};

class BatchVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(BatchVersion, PrintsTheVersionUnlessHelpIsAsked) {
  TempDir folder;
  const BatchOutcome outcome = RunBatchTool(GetParam().args, folder.path());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out.substr(0, GetParam().out.size()), GetParam().out) << outcome.out;
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

const std::string kVersionLine = std::string("tilemond-batch ") + kVersion + "\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchVersion,
    testing::Values(VersionCase{{"--version"}, kVersionLine},
                    // It wins over the rest of the command line, as --help does, and runs nothing.
                    VersionCase{{"pic.bmp", "--bogus", "--csv", "a.csv", "--version"},
                                kVersionLine},
                    VersionCase{{"--version", "--help"}, "Usage: tilemond-batch PICTURE"},
                    // After "--" it is a picture's name.
                    VersionCase{{"--print-catalogue", "--", "--version"}, "colour;White;"}));

TEST(BatchVersion, IsTheWholeStandardOutput) {
  TempDir folder;
  EXPECT_EQ(RunBatchTool({"--version"}, folder.path()).out, kVersionLine);
}

// "tilemond-batch: writing FILE: 10%" to "...: 100%".
std::string Tenths(const std::string& file) {
  std::string lines;
  for (int percent = 10; percent <= 100; percent += 10) {
    lines += "tilemond-batch: writing " + file + ": " + std::to_string(percent) + "%\n";
  }
  return lines;
}

struct ProgressCase {
  std::vector<std::string> args;  // after "pic.bmp"
  std::vector<std::string> outputs;
  std::string err;  // with --progress
};

class BatchProgress : public testing::TestWithParam<ProgressCase> {};

// The picture is 8 x 3 pixels: the reduced picture has fewer rows than tenths, the drawing at
// 5 pixels per stud 15 rows, so a tenth falls now after one row and now after two.
TEST_P(BatchProgress, ReportsEachStepOnlyWhenAskedAndChangesNoOutput) {
  const ProgressCase& run = GetParam();
  TempDir quiet;
  TempDir reported;
  for (const TempDir* folder : {&quiet, &reported}) {
    Picture picture(8, 3, 0x0000FF);
    picture.setPixel(0, 0, 0xFF0000);
    SaveBmp(*folder / "pic.bmp", picture);
  }
  std::vector<std::string> args = {"pic.bmp"};
  args.insert(args.end(), run.args.begin(), run.args.end());
  const BatchOutcome without = RunBatchTool(args, quiet.path());
  args.push_back("--progress");
  const BatchOutcome with = RunBatchTool(args, reported.path());

  EXPECT_EQ(without.status, 0);
  EXPECT_EQ(without.err, "");
  EXPECT_EQ(with.status, 0);
  EXPECT_EQ(with.err, run.err);
  EXPECT_EQ(with.out, without.out);
  for (const std::string& output : run.outputs) {
    EXPECT_EQ(ReadAll(reported.file(output)), ReadAll(quiet.file(output))) << output;
  }
  EXPECT_EQ(reported.names(), quiet.names());
}

const std::string kLoadReduceLay =
    "tilemond-batch: loading pic.bmp\n"
    "tilemond-batch: reducing the colours\n"
    "tilemond-batch: laying the bricks\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchProgress,
    testing::Values(ProgressCase{{}, {}, kLoadReduceLay + "tilemond-batch: done\n"},
                    // Made before the bricks are laid: no layout run to report.
                    ProgressCase{{"--reduced", "r.bmp"},
                                 {"r.bmp"},
                                 "tilemond-batch: loading pic.bmp\n"
                                 "tilemond-batch: reducing the colours\n"
                                 "tilemond-batch: writing r.bmp\n" +
                                     Tenths("r.bmp") + "tilemond-batch: done\n"},
                    ProgressCase{{"--csv", "a.csv", "--result", "d.bmp", "--format", "bmp",
                                  "--source", "s.bmp", "--ldr", "m.ldr"},
                                 {"a.csv", "d.bmp", "s.bmp", "m.ldr"},
                                 kLoadReduceLay + "tilemond-batch: writing a.csv\n" +
                                     "tilemond-batch: writing m.ldr\n" +
                                     "tilemond-batch: writing d.bmp\n" + Tenths("d.bmp") +
                                     "tilemond-batch: writing s.bmp\n" + Tenths("s.bmp") +
                                     "tilemond-batch: done\n"},
                    ProgressCase{{"--result", "d.jpg", "--preview", "p.png", "--preview-stud", "4"},
                                 {"d.jpg", "p.png"},
                                 kLoadReduceLay + "tilemond-batch: writing d.jpg\n" +
                                     Tenths("d.jpg") + "tilemond-batch: writing p.png\n" +
                                     Tenths("p.png") + "tilemond-batch: done\n"},
                    // Counted in pages: the cover and the one section.
                    ProgressCase{{"--instructions", "i.pdf"},
                                 {"i.pdf"},
                                 kLoadReduceLay + "tilemond-batch: writing i.pdf\n" +
                                     Tenths("i.pdf") + "tilemond-batch: done\n"}));

TEST(BatchProgress, StopsAtTheStepThatFails) {
  TempDir folder;
  const BatchOutcome outcome = RunBatchTool({"missing.bmp", "--progress"}, folder.path());
  EXPECT_EQ(outcome.status, 1);
  const std::string loading = "tilemond-batch: loading missing.bmp\n";
  EXPECT_EQ(outcome.err.substr(0, loading.size()), loading) << outcome.err;
  EXPECT_EQ(outcome.err.find("reducing"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("done"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace tilemond::test
