/*
 * Runs a tool in a child process that redirects its own output, enters the work folder and becomes
 * the tool, while the parent waits and reads both streams back from files.
 */
#include "batch_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tilemond::test {

BatchOutcome RunBatchTool(const std::vector<std::string>& args,
                          const std::filesystem::path& workDir, const std::string& tool) {
  // The tool's streams go to files outside workDir, so they never show in its listing.
  TempDir streams;
  const std::string outPath = streams / "stdout";
  const std::string errPath = streams / "stderr";
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // These point into the strings of argv, so argv must not change from here until execv.
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(workDir.c_str()) != 0) {
      _exit(127);
    }
    // No PATH search happens, and a relative tool path is resolved in workDir, because chdir has
    // already run.
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so it is repeated.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  BatchOutcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = ReadText(outPath);
  outcome.err = ReadText(errPath);
  return outcome;
}

}  // namespace tilemond::test
