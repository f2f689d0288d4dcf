// The inputs the fuzz targets keep (fuzz/corpus/): each goes through the route its fuzz target
// takes (the load route of its format, or the photo road) and must end in a picture or an Error
// of ours. Under the sanitizer suite this replays what the fuzzers found with AddressSanitizer
// and UBSan watching.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <ostream>
#include <string>

#include "core/base/error.h"
#include "imaging/load_route.h"
#include "imaging/photo.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

// A kept folder and the route its fuzz target drives: the load route for the BMP and JPEG
// readers, the photo road (asked for 16 studs across) for any photo.
struct KeptInputs {
  const char* folder;
  bool photo;
};

void PrintTo(const KeptInputs& kept, std::ostream* os) { *os << kept.folder; }

class FuzzCorpus : public testing::TestWithParam<KeptInputs> {};

TEST_P(FuzzCorpus, EveryKeptInputEndsInAPictureOrAnError) {
  const KeptInputs kept = GetParam();
  const std::string format = kept.folder;
  const std::filesystem::path folder = std::filesystem::path(TILEMOND_FUZZ_CORPUS) / format;
  const std::string name = "fuzz." + format;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    ++inputs;
    try {
      if (kept.photo) {
        EXPECT_EQ(DecodePhoto("fuzz", test::ReadAll(entry.path().string()), {16, 0}).width(), 16);
      } else {
        DecodePictureFile(name, test::ReadAll(entry.path().string()));
      }
    } catch (const Error&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not an Error: " << e.what();
    }
  }
  EXPECT_GE(inputs, 5) << "the corpus " << folder << " is missing";
}

INSTANTIATE_TEST_SUITE_P(Formats, FuzzCorpus,
                         testing::Values(KeptInputs{"bmp", false}, KeptInputs{"jpeg", false},
                                         KeptInputs{"photo", true}));

}  // namespace
}  // namespace tilemond
