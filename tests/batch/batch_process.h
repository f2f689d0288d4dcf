#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tilemond::test {

struct BatchOutcome {
  int status = -1;  // exit status, or -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Runs the built tilemond-batch with `args` in the folder `workDir` and waits for it.
BatchOutcome RunBatchTool(const std::vector<std::string>& args,
                          const std::filesystem::path& workDir);

// A fresh, empty folder that is removed with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The names in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace tilemond::test
