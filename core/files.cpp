#include "files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "error.h"

namespace tilemond {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Cause(int error) { return std::strerror(error); }

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    throw Error("Cannot open " + Quoted(path) + ": it is a folder, not a file.");
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw Error("Cannot open " + Quoted(path) + ": " + Cause(errno) + ".");
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed) throw Error("Cannot read " + Quoted(path) + ": " + Cause(error) + ".");
  return bytes;
}

TempFile CreateTempFileBeside(const std::string& target, const std::string& tag) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    throw Error("Cannot write " + Quoted(target) + ": it is a folder.");
  }
  const fs::path path(target);
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string name(1, '.');
    name.append(path.filename().string()).append(tag).append(std::to_string(random() % 1000000));
    TempFile temp{(path.parent_path() / name).string(), nullptr};
    // "x": fail rather than reuse a name that exists, so no other file is ever overwritten.
    temp.file = std::fopen(temp.path.c_str(), "wbx");
    if (temp.file) return temp;
    error = errno;
  }
  throw Error("Cannot write " + Quoted(target) + ": " + Cause(error) + ".");
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  TempFile temp = CreateTempFileBeside(path_, ".tmp");
  tempPath_ = std::move(temp.path);
  file_ = temp.file;
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!committed_ && !tempPath_.empty()) {
    std::remove(tempPath_.c_str());
    tempPath_.clear();
  }
}

void AtomicFileWriter::fail(const std::string& what, int error) {
  discard();
  throw Error(what + " " + Quoted(path_) + ": " + Cause(error) + ".");
}

void AtomicFileWriter::write(const void* data, std::size_t size) {
  if (!file_) throw Error("Cannot write " + Quoted(path_) + ": the file is already closed.");
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) fail("Cannot write", errno);
}

void AtomicFileWriter::commit() {
  if (!file_) throw Error("Cannot write " + Quoted(path_) + ": the file is already closed.");
  if (std::fflush(file_) != 0) fail("Cannot write", errno);
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) fail("Cannot write", errno);
  if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) fail("Cannot replace", errno);
  committed_ = true;
  tempPath_.clear();
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
  AtomicFileWriter writer(path);
  writer.write(content.data(), content.size());
  writer.commit();
}

std::string TextFileContent(const std::vector<std::string>& items) {
  std::string content;
  for (const std::string& item : items) {
    content += item;
    content += "\r\n";
  }
  return content;
}

void WriteTextFile(const std::string& path, const std::vector<std::string>& items) {
  WriteFileAtomically(path, TextFileContent(items));
}

}  // namespace tilemond
