/*
 * Gives a test its own folder under the system's temporary directory, plus helpers that move whole
 * files in and out as bytes or text. The constructor makes the folder and the destructor deletes
 * it, so paths taken from it are good while the object lives. The helpers open files in binary
 * mode, so line ends pass through unchanged.
 */
#include "temp_dir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace tilemond::test {

TempDir::TempDir() {
  std::random_device random;
  // create_directories accepts a folder that already exists, so telling runs apart rests on these
  // two random numbers.
  path_ = std::filesystem::temp_directory_path() /
          ("tilemond-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error_code a failed removal does not throw, which in a destructor would end the
  // program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> result;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    result.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order; sorting lets tests compare the list directly.
  std::sort(result.begin(), result.end());
  return result;
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace tilemond::test
