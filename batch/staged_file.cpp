#include "batch/staged_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/error.h"
#include "core/files.h"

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
  // A rename would put a plain file in the place of a device, pipe or socket (as root even
  // /dev/null or /dev/full), so only regular files are replaced.
  std::error_code ec;
  const auto status = std::filesystem::status(target_, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_directory(status)) {
    throw Error("Cannot write " + Quoted(target_) +
                ": it is no regular file (a device, pipe or socket) and is never replaced.");
  }
  // Only the name is reserved here; the writers fill it later.
  const TempFile temp = CreateTempFileBeside(target_, ".batch");
  std::fclose(temp.file);
  temp_ = temp.path;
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
