// The inputs fuzz_project keeps (fuzz/corpus/project/): each must end in a project or an Error
// of ours, and a project read must write a file that reads back as the same project, as the
// fuzz target demands. Under the sanitizer suite this replays them with AddressSanitizer and
// UBSan watching.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>

#include "core/base/error.h"
#include "core/project/project_file.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

TEST(ProjectCorpus, EveryKeptInputEndsInAProjectThatReadsBackOrAnError) {
  const std::filesystem::path folder = std::filesystem::path(TILEMOND_FUZZ_CORPUS) / "project";
  int inputs = 0;
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    ++inputs;
    const std::vector<std::uint8_t> bytes = test::ReadAll(entry.path().string());
    Project project;
    try {
      project = ParseProject(bytes, "fuzz.tilemond", "/fuzz");
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("\"fuzz.tilemond\""), std::string::npos);
      continue;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not an Error: " << e.what();
      continue;
    }
    ++read;
    const std::string text = ProjectText(project, "/fuzz");
    const auto* again = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(ParseProject({again, text.size()}, "again.tilemond", "/fuzz"), project);
  }
  EXPECT_GE(inputs, 10) << "the corpus " << folder << " is missing";
  EXPECT_GE(read, 5) << "the valid seeds are missing";
}

}  // namespace
}  // namespace tilemond
