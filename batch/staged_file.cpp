#include "batch/staged_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/error.h"

namespace tilemond {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

StagedFile::StagedFile(std::string target) : target_(std::move(target)) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(target_, ec)) {
    throw Error("Cannot write " + Quoted(target_) + ": it is a folder.");
  }
  const fs::path path(target_);
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        "." + path.filename().string() + ".batch" + std::to_string(random() % 1000000);
    const std::string candidate = (path.parent_path() / name).string();
    // "x" reserves the name: an existing file of that name is never reused or overwritten.
    if (std::FILE* file = std::fopen(candidate.c_str(), "wbx")) {
      std::fclose(file);
      temp_ = candidate;
      return;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  throw Error("Cannot write " + Quoted(target_) + ": " + std::strerror(error) + ".");
}

StagedFile::~StagedFile() {
  if (!temp_.empty()) std::remove(temp_.c_str());
}

void StagedFile::make(const std::function<void(const std::string& path)>& write) {
  try {
    write(temp_);
  } catch (const Error& error) {
    throw Error(Replaced(error.what(), temp_, target_), error.caption());
  }
}

void StagedFile::place() {
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    throw Error("Cannot replace " + Quoted(target_) + ": " + std::strerror(errno) + ".");
  }
  temp_.clear();
}

}  // namespace tilemond
