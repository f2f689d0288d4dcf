// --version and --progress: what they print, and that without them a run prints what it always
// printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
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

// The fewest-bricks search reports the share of its budget done and its bricks so far, the
// share never falling, to its end with the bricks the run prints; its output is that of a run
// without --progress.
TEST(BatchProgress, ReportsTheFewestSearchToItsEnd) {
  TempDir folder;
  // Patches of four colours, so that the search has something to improve on greedy.
  Picture picture(40, 30, 0xFFFFFF);
  const Colour patches[] = {0x0000FF, 0xFF0000, 0x000000, 0xFFFFFF};
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) picture.setPixel(x, y, patches[(x / 7 + y / 5 + x * y / 97) % 4]);
  }
  SaveBmp(folder / "pic.bmp", picture);
  const std::vector<std::string> args = {"pic.bmp", "--layout", "fewest"};
  const BatchOutcome without = RunBatchTool(args, folder.path());
  std::vector<std::string> reported = args;
  reported.push_back("--progress");
  const BatchOutcome with = RunBatchTool(reported, folder.path());
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.out, without.out);
  const std::size_t at = without.out.rfind("Total: ") + 7;
  const std::string total = without.out.substr(at, without.out.find('\n', at) - at);

  const std::string head = "tilemond-batch: laying the bricks: ";
  std::vector<int> shares;
  std::string last;
  std::istringstream lines(with.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(head, 0) != 0) continue;
    const std::string rest = line.substr(head.size());
    shares.push_back(std::stoi(rest));
    EXPECT_NE(rest.find("% of the budget, "), std::string::npos) << line;
    last = rest;
  }
  ASSERT_FALSE(shares.empty()) << with.err;
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << with.err;
  EXPECT_EQ(last, "100% of the budget, " + total + " bricks");
  EXPECT_NE(with.err.find(head + "100%"), std::string::npos);
  EXPECT_EQ(with.err.substr(with.err.rfind('\n', with.err.size() - 2) + 1),
            "tilemond-batch: done\n");
}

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
