#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tilemond {

// Reads a whole file. Throws Error naming the file and the cause.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// A new, empty file created under a fresh hidden name beside `target` (".NAME<tag>NNNNNN"),
// never reusing a name that exists. The caller owns and closes `file`. Throws Error naming
// `target` when the target is a folder or nothing can be created beside it.
struct TempFile {
  std::string path;
  std::FILE* file = nullptr;
};
TempFile CreateTempFileBeside(const std::string& target, const std::string& tag);

// Writes a file so that the target is replaced only when the new content is complete: data goes
// to a temporary file beside the target, which commit() flushes and renames over the target.
// Destroying the writer without commit() removes the temporary file, so a failed write leaves
// any earlier file of that name as it was and nothing else behind. Every failure throws Error
// naming the target and the cause.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(const void* data, std::size_t size);
  void commit();
  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void fail(const std::string& what, int error);
  void discard();

  std::string path_;
  std::string tempPath_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

// Writes `content` to `path` through an AtomicFileWriter.
void WriteFileAtomically(const std::string& path, const std::string& content);

// The text file content of `items`: each item followed by CR LF. Items holding LF are written
// unchanged, so their inner lines end with a bare LF.
std::string TextFileContent(const std::vector<std::string>& items);

// WriteFileAtomically(path, TextFileContent(items)).
void WriteTextFile(const std::string& path, const std::vector<std::string>& items);

}  // namespace tilemond
