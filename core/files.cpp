/*
 * Reads whole files into memory and writes files by way of a temporary file that is renamed over
 * the target. Content passes from the text helpers to AtomicFileWriter, which buffers it into the
 * stream it takes over from its FileReplacement. The replacement keeps the temporary name and
 * removes that file on destruction unless place() succeeded. Writing must end with commit(), which
 * flushes, closes and only then renames.
 */
#include "files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "error.h"

namespace tilemond {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Cause(int error) { return std::strerror(error); }

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::error_code ec;
  // On POSIX systems a folder can be opened for reading and fails only at the first read, so it is
  // caught here. A missing path gives false and gets its cause from fopen.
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
  // A read of 0 bytes means either the end or an error; errno is saved because fclose may change
  // it.
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed) throw Error("Cannot read " + Quoted(path) + ": " + Cause(error) + ".");
  return bytes;
}

FileReplacement::FileReplacement(std::string target, const std::string& tag)
    : target_(std::move(target)) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(target_, ec);
  if (fs::is_directory(status)) {
    throw Error("Cannot write " + Quoted(target_) + ": it is a folder.");
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw Error("Cannot write " + Quoted(target_) +
                ": it is no regular file (a device, pipe or socket) and is never replaced.");
  }
  fs::path resolved(target_);
  if (fs::is_symlink(fs::symlink_status(resolved, ec))) {
    const fs::path followed = fs::weakly_canonical(resolved, ec);
    if (!ec) resolved = followed;
  }
  resolved_ = resolved.string();

  // The hidden name keeps the target's name readable but bounded, so a long target name still
  // leaves room for it within the file system's name limit.
  const std::string stem = resolved.filename().string().substr(0, 64);
  std::random_device random;
  // Starting at EEXIST lets the loop begin; afterwards only a name collision tries again, while
  // any other cause, such as a missing folder, ends it at once.
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string name(1, '.');
    name.append(stem).append(tag).append(std::to_string(random() % 1000000));
    // Staying in the resolved target's folder matters because a rename cannot cross file systems.
    temp_ = (resolved.parent_path() / name).string();
    // "x": fail rather than reuse a name that exists, so no other file is ever overwritten.
    file_ = std::fopen(temp_.c_str(), "wbx");
    if (file_) return;
    error = errno;
  }
  temp_.clear();
  throw Error("Cannot write " + Quoted(target_) + ": " + Cause(error) + ".");
}

FileReplacement::~FileReplacement() {
  if (file_) std::fclose(file_);
  if (!temp_.empty()) std::remove(temp_.c_str());
}

std::FILE* FileReplacement::takeFile() { return std::exchange(file_, nullptr); }

void FileReplacement::place() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status old = fs::status(resolved_, ec);
  if (!ec && fs::is_regular_file(old)) fs::permissions(temp_, old.permissions(), ec);
  if (std::rename(temp_.c_str(), resolved_.c_str()) != 0) {
    throw Error("Cannot replace " + Quoted(target_) + ": " + Cause(errno) + ".");
  }
  // An empty name tells the destructor that nothing is left to remove; after a failed rename it is
  // still set.
  temp_.clear();
}

// The stream is taken last: if allocating the buffer throws, replacement_ still owns the stream
// and closes it.
AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)),
      replacement_(path_, ".tmp"),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      file_(replacement_.takeFile()) {
  // Writers hand over a row or a line at a time; the file gets them in large blocks.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

// Closing here, before the members are destroyed, flushes while buffer_ still exists and precedes
// the removal of the temporary file.
AtomicFileWriter::~AtomicFileWriter() { close(); }

void AtomicFileWriter::close() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
}

void AtomicFileWriter::fail(int error) {
  close();
  throw Error("Cannot write " + Quoted(path_) + ": " + Cause(error) + ".");
}

void AtomicFileWriter::write(const void* data, std::size_t size) {
  if (!file_) throw Error("Cannot write " + Quoted(path_) + ": the file is already closed.");
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) fail(errno);
}

void AtomicFileWriter::commit() {
  if (!file_) throw Error("Cannot write " + Quoted(path_) + ": the file is already closed.");
  if (std::fflush(file_) != 0) fail(errno);
  // The pointer is cleared first because a stream is gone even when fclose fails, so the close()
  // in fail() must not touch it again.
  if (std::fclose(std::exchange(file_, nullptr)) != 0) fail(errno);
  replacement_.place();
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
  AtomicFileWriter writer(path);
  writer.write(content.data(), content.size());
  writer.commit();
}

std::string TextFileContent(const std::vector<std::string>& items) {
  std::size_t size = 0;
  for (const std::string& item : items) size += item.size() + 2;
  std::string content;
  content.reserve(size);
  for (const std::string& item : items) {
    content += item;
    content += "\r\n";
  }
  return content;
}

void WriteTextFile(const std::string& path, const std::vector<std::string>& items) {
  // The content of TextFileContent, gathered and written in blocks instead of held whole.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  AtomicFileWriter writer(path);
  std::string block;
  block.reserve(kBlock);
  for (const std::string& item : items) {
    // A block of 65530 bytes still takes an item of 4 (65536 in all), but one of 5 writes it out
    // first. An item longer than a block is held whole, growing the string.
    if (block.size() + item.size() + 2 > kBlock) {
      writer.write(block.data(), block.size());
      block.clear();
    }
    block += item;
    block += "\r\n";
  }
  writer.write(block.data(), block.size());
  writer.commit();
}

}  // namespace tilemond
