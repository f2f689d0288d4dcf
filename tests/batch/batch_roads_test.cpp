// The photo road, the documents and the exact solver are modules the tool loads only when a run
// asks for them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_process.h"
#include "imaging/picture_files.h"
#include "tests/support/temp_dir.h"

namespace tilemond::test {
namespace {

constexpr int kFailed = 1;

// The dynamic section's list of the libraries `binary` needs, as readelf prints it.
std::string NeededLibraries(const std::string& binary) {
  std::string text;
  std::FILE* pipe = ::popen(("readelf -d '" + binary + "'").c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    const std::string line = buffer;
    if (line.find("(NEEDED)") != std::string::npos) text += line;
  }
  ::pclose(pipe);
  return text;
}

TEST(BatchRoads, TheToolStartsWithoutTheLibrariesOfThePhotoRoadTheDocumentsAndTheSolver) {
  const std::string needed = NeededLibraries(TILEMOND_BATCH_PATH);
  ASSERT_NE(needed.find("libjpeg"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("libvips"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("libcairo"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("libClp"), std::string::npos) << needed;
}

// One C++ runtime in the process: the modules hand the tool containers and exceptions, so the
// tool takes the same shared libstdc++ they take rather than a copy linked into itself.
TEST(BatchRoads, TheToolAndItsModulesShareOneCxxRuntime) {
  const std::string folder = std::filesystem::path(TILEMOND_BATCH_PATH).parent_path();
  for (const std::string& binary :
       {std::string(TILEMOND_BATCH_PATH), folder + "/libtilemond-exact.so",
        folder + "/libtilemond-photo.so", folder + "/libtilemond-documents.so"}) {
    SCOPED_TRACE(binary);
    const std::string needed = NeededLibraries(binary);
    EXPECT_NE(needed.find("[libstdc++.so"), std::string::npos) << needed;
  }
}

// A tool whose modules are missing still runs the classic road, and a run that needs a module
// says which one is missing and writes nothing.
TEST(BatchRoads, AMissingModuleFailsOnlyTheRunsThatNeedIt) {
  TempDir folder;
  std::filesystem::create_directory(folder / "bin");
  const std::string tool = folder / "bin" / "tilemond-batch";
  std::filesystem::copy_file(TILEMOND_BATCH_PATH, tool);
  SaveBmp(folder / "pic.bmp", Picture(8, 6, 0x00FFFF));

  BatchOutcome outcome = RunBatchTool({"pic.bmp", "--csv", "parts.csv"}, folder.path(), tool);
  EXPECT_EQ(outcome.status, 0) << outcome.err;

  struct Case {
    std::vector<std::string> args;
    const char* module;
  };
  const Case cases[] = {
      {{"pic.bmp", "--studs", "4", "--csv", "photo.csv"}, "libtilemond-photo.so"},
      {{"pic.bmp", "--csv", "photo.csv", "--preview", "preview.png"}, "libtilemond-documents.so"},
      {{"pic.bmp", "--csv", "photo.csv", "--instructions", "i.pdf"}, "libtilemond-documents.so"},
      {{"pic.bmp", "--csv", "photo.csv", "--layout", "fewest"}, "libtilemond-exact.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    outcome = RunBatchTool(c.args, folder.path(), tool);
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_NE(outcome.err.find(std::string("from its module ") + c.module +
                               ": it is not installed beside the program."),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"bin", "parts.csv", "pic.bmp"}));
  }
}

// A solver that fails inside the fewest-bricks search, on whichever thread it is called, fails
// the run with its message and exit status 1, and no file is written.
TEST(BatchRoads, ASolverFailureFailsTheRunAndWritesNothing) {
  TempDir folder;
  std::filesystem::create_directory(folder / "bin");
  const std::string tool = folder / "bin" / "tilemond-batch";
  std::filesystem::copy_file(TILEMOND_BATCH_PATH, tool);
  std::filesystem::copy_file(TILEMOND_FAILING_EXACT_MODULE,
                             folder / "bin" / "libtilemond-exact.so");
  Picture picture(48, 36);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.setPixel(x, y, (x / 3 + y / 2) % 3 == 0 ? 0x0000FF : (x * y) % 7 < 3 ? 0xFFFFFF : 0);
    }
  }
  SaveBmp(folder / "pic.bmp", picture);
  struct Case {
    const char* failure;
    const char* message;
  };
  const Case cases[] = {
      {"error", "tilemond-batch: The solver failed on a model of the test.\n"},
      {"memory", "tilemond-batch: There is not enough memory for this run.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    ::setenv("TILEMOND_TEST_SOLVER_FAILURE", c.failure, 1);
    const BatchOutcome outcome =
        RunBatchTool({"pic.bmp", "--csv", "parts.csv", "--ldr", "model.ldr", "--layout", "fewest"},
                     folder.path(), tool);
    ::unsetenv("TILEMOND_TEST_SOLVER_FAILURE");
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"bin", "pic.bmp"}));
  }
}

}  // namespace
}  // namespace tilemond::test
