// The inputs the fuzz targets keep (fuzz/corpus/): each goes through the load route of its
// format, as the fuzz targets take it, and must end in a picture or an Error of ours. Under the
// sanitizer suite this replays what the fuzzers found with AddressSanitizer and UBSan watching.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>

#include "core/error.h"
#include "imaging/load_route.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

class FuzzCorpus : public testing::TestWithParam<const char*> {};

TEST_P(FuzzCorpus, EveryKeptInputEndsInAPictureOrAnError) {
  const std::string format = GetParam();
  const std::filesystem::path folder = std::filesystem::path(TILEMOND_FUZZ_CORPUS) / format;
  const std::string name = "fuzz." + format;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    ++inputs;
    try {
      DecodePictureFile(name, test::ReadAll(entry.path().string()));
    } catch (const Error&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not an Error: " << e.what();
    }
  }
  EXPECT_GE(inputs, 5) << "the corpus " << folder << " is missing";
}

INSTANTIATE_TEST_SUITE_P(Formats, FuzzCorpus, testing::Values("bmp", "jpeg"));

}  // namespace
}  // namespace tilemond
