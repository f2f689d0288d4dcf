#include "core/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "core/base/alongside.h"
#include "core/base/error.h"
#include "core/base/large_pages.h"
#include "core/base/size_limits.h"

namespace tilemond {

namespace {

std::string Cause(int error) { return std::strerror(error); }

// Flushes the folder's entries to the disk, so that a rename in it survives a crash. Best
// effort: the rename has happened by then, and some file systems cannot sync a folder.
void SyncFolder(const std::filesystem::path& folder) {
  const std::string name = folder.empty() ? "." : folder.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    throw Error(ErrorKind::kOpen, path, "it is a folder, not a file");
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw Error(ErrorKind::kOpen, path, Cause(errno));
  struct stat info {};
  if (::fstat(::fileno(f), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))) {
    std::fclose(f);
    throw Error(ErrorKind::kOpen, path, "it is a device, not a file");
  }
  std::vector<std::uint8_t> bytes;
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) <= kMaxReadBytes) {
    // A file of 64 KB and more is read into a block large enough for the programs to put on
    // large pages (large_pages.h): a fault or two in place of one for every 4 KB of it, which
    // for a 300 KB JPEG is about a millisecond before its decoding can start.
    const auto size = static_cast<std::size_t>(info.st_size);
    bytes.reserve(size >= kLargeBlockSize / 16 ? std::max(size, kLargeBlockSize) : size);
  }
  std::uint8_t buffer[65536];
  std::size_t n;
  bool tooLarge = false;
  while (!tooLarge && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    tooLarge = bytes.size() + n > kMaxReadBytes;
    if (!tooLarge) bytes.insert(bytes.end(), buffer, buffer + n);
  }
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (tooLarge) {
    throw Error(ErrorKind::kRead, path,
                "it is larger than " + std::to_string(kMaxReadBytes) + " bytes");
  }
  if (failed) throw Error(ErrorKind::kRead, path, Cause(error));
  return bytes;
}

std::vector<std::uint8_t> ReadFileBytesOfKind(const std::string& path, const std::string& kind,
                                              std::size_t most) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  const std::string named = "The " + kind + " file \"" + path + "\"";
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_directory(status)) {
    throw Error(named + " is no regular file.");
  }
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) > most &&
      !ec) {
    throw Error(named + " is larger than " + std::to_string(most) + " bytes; it is no " + kind +
                ".");
  }
  return ReadFileBytes(path);
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (fs::is_directory(status)) throw Error(ErrorKind::kWrite, path_, "it is a folder");
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw Error(ErrorKind::kWrite, path_,
                "it is no regular file (a device, pipe or socket) and is never replaced");
  }
  fs::path resolved(path_);
  if (fs::is_symlink(fs::symlink_status(resolved, ec))) {
    const fs::path followed = fs::weakly_canonical(resolved, ec);
    if (!ec) resolved = followed;
  }
  resolved_ = resolved.string();

  // The hidden name keeps the target's name readable but bounded, so a long target name still
  // leaves room for it within the file system's name limit.
  const std::string stem = resolved.filename().string().substr(0, 64);
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string name(1, '.');
    name.append(stem).append(".tmp").append(std::to_string(random() % 1000000));
    temp_ = (resolved.parent_path() / name).string();
    // "x": fail rather than reuse a name that exists, so no other file is ever overwritten.
    file_ = std::fopen(temp_.c_str(), "wbx");
    if (file_) {
      // Writers hand over a row or a line at a time; the file gets them in large blocks.
      buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
      std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
      return;
    }
    error = errno;
  }
  temp_.clear();
  throw Error(ErrorKind::kWrite, path_, Cause(error));
}

AtomicFileWriter::~AtomicFileWriter() {
  close();
  if (!temp_.empty()) std::remove(temp_.c_str());
}

void AtomicFileWriter::close() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
}

void AtomicFileWriter::fail(int error) {
  close();
  throw Error(ErrorKind::kWrite, path_, Cause(error));
}

void AtomicFileWriter::write(const void* data, std::size_t size) {
  if (!file_) throw Error(ErrorKind::kWrite, path_, "the file is already closed");
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) fail(errno);
}

void AtomicFileWriter::startWriteback() {
  if (!file_) throw Error(ErrorKind::kWrite, path_, "the file is already closed");
  if (std::fflush(file_) != 0) fail(errno);
#if defined(SYNC_FILE_RANGE_WRITE)
  // Best effort: the pages not yet on their way to the disk are sent; finish()'s fsync is what
  // makes the file durable and reports a failure of the disk.
  ::sync_file_range(::fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void AtomicFileWriter::finish() {
  if (finished_) return;
  if (!file_) throw Error(ErrorKind::kWrite, path_, "the file is already closed");
  if (std::fflush(file_) != 0) fail(errno);
  if (::fsync(::fileno(file_)) != 0) fail(errno);
  if (std::fclose(std::exchange(file_, nullptr)) != 0) fail(errno);
  finished_ = true;
}

std::string AtomicFileWriter::place() {
  namespace fs = std::filesystem;
  if (temp_.empty()) throw Error(ErrorKind::kWrite, path_, "the file is already closed");
  finish();
  std::error_code ec;
  const fs::file_status old = fs::status(resolved_, ec);
  if (!ec && fs::is_regular_file(old)) fs::permissions(temp_, old.permissions(), ec);
  if (std::rename(temp_.c_str(), resolved_.c_str()) != 0) {
    throw Error(ErrorKind::kReplace, path_, Cause(errno));
  }
  temp_.clear();
  return fs::path(resolved_).parent_path().string();
}

void AtomicFileWriter::commit() { SyncFolder(place()); }

void AtomicFileWriter::CommitTogether(const std::vector<AtomicFileWriter*>& writers) {
  // A rename over an earlier file frees that file's blocks and cached pages, for a large one
  // milliseconds of work each rename would do in turn. The earlier files are held open across
  // their renames instead, so that the work falls to their last close, and those closes run
  // side by side while the folders are flushed. What is on the disk is the same.
  std::vector<int> replaced;
  std::vector<std::string> folders;
  const auto finish = [&replaced, &folders] {
    std::vector<Alongside> closers;
    for (const int fd : replaced) {
      try {
        closers.emplace_back([fd] { ::close(fd); });
      } catch (...) {
        ::close(fd);  // no thread or no memory to be had: closed here
      }
    }
    for (const std::string& folder : folders) SyncFolder(folder);
  };
  try {
    for (AtomicFileWriter* writer : writers) {
      const int earlier = ::open(writer->resolved_.c_str(), O_PATH | O_CLOEXEC);
      if (earlier >= 0) replaced.push_back(earlier);
      std::string folder = writer->place();
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(std::move(folder));
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
  AtomicFileWriter writer(path);
  writer.write(content);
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

void WriteTextItems(AtomicFileWriter& writer, const std::vector<std::string>& items) {
  // The content of TextFileContent, gathered and written in blocks instead of held whole.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::string block;
  block.reserve(kBlock);
  for (const std::string& item : items) {
    if (block.size() + item.size() + 2 > kBlock) {
      writer.write(block.data(), block.size());
      block.clear();
    }
    block += item;
    block += "\r\n";
  }
  writer.write(block.data(), block.size());
}

void WriteTextFile(const std::string& path, const std::vector<std::string>& items) {
  AtomicFileWriter writer(path);
  WriteTextItems(writer, items);
  writer.commit();
}

}  // namespace tilemond
