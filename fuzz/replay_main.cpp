// Replays the kept inputs of one fuzz target without libFuzzer, so that the ordinary build and
// test run (and the sanitizer run) drive every kept input through the target: each file in the
// folders named on the command line goes to LLVMFuzzerTestOneInput, which aborts on a finding.
// Fails when a folder cannot be read or holds no input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> ReadInput(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replays the files of `folder` in name order; returns how many there were.
int ReplayFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  for (const std::filesystem::path& input : inputs) {
    const std::vector<std::uint8_t> bytes = ReadInput(input);
    // The pointer of an empty input must still be valid, as libFuzzer's is.
    static const std::uint8_t kNothing = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &kNothing : bytes.data(), bytes.size());
  }
  return static_cast<int>(inputs.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER...\n";
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[i], ec)) {
      std::cerr << argv[i] << ": no folder of kept inputs\n";
      return 1;
    }
    const int count = ReplayFolder(argv[i]);
    if (count == 0) {
      std::cerr << argv[i] << ": holds no input\n";
      return 1;
    }
    std::cout << argv[i] << ": " << count << " inputs replayed\n";
  }
  return 0;
}
