#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace tilemond::test {

struct BatchOutcome {
  int status = -1;  // exit status, or -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Runs the built tilemond-batch (or the tool at `tool`) with `args` in the folder `workDir` and
// waits for it.
BatchOutcome RunBatchTool(const std::vector<std::string>& args,
                          const std::filesystem::path& workDir,
                          const std::string& tool = TILEMOND_BATCH_PATH);

}  // namespace tilemond::test
