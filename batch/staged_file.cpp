/*
 * Wraps a file replacement: construction reserves the temporary file, make() lets a writer fill it
 * by path, and place() moves it over the target.
 */
#include "batch/staged_file.h"

#include <cstdio>

#include "core/error.h"

namespace tilemond {

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a target that itself contains the temporary
  // path is not replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

StagedFile::StagedFile(const std::string& target) : replacement_(target, ".batch") {
  // Only the name is reserved here; the writers fill it later.
  std::fclose(replacement_.takeFile());
}

void StagedFile::make(const std::function<void(const std::string& path)>& write) {
  try {
    // Exceptions other than Error pass through unchanged.
    write(replacement_.tempPath());
  } catch (const Error& error) {
    throw Error(Replaced(error.what(), replacement_.tempPath(), target()), error.caption());
  }
}

void StagedFile::place() { replacement_.place(); }

}  // namespace tilemond
