#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tilemond {

// Reads a whole file. Throws Error naming the file and the cause.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Replacing a file by renaming a finished temporary file over it. Made for a target named by the
// user: it refuses a folder and an existing target that is no regular file (a rename would put
// a plain file in the place of a device, pipe or socket: as root even /dev/null), follows a
// symbolic link so that the link stays a link and the file it leads to is replaced, and gives
// the new file the permissions of the one it replaces. Every Error names the target as given.
class FileReplacement {
 public:
  // Creates an empty temporary file under a fresh hidden name beside the (resolved) target,
  // never reusing a name that exists. Throws Error.
  FileReplacement(std::string target, const std::string& tag);
  // Removes the temporary file unless place() has put it in place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  const std::string& target() const { return target_; }
  const std::string& tempPath() const { return temp_; }
  // The temporary file, open for writing; take it to close it yourself.
  std::FILE* takeFile();

  // Renames the temporary file over the target. Throws Error; the target is then unchanged.
  void place();

 private:
  std::string target_;
  std::string resolved_;
  std::string temp_;
  std::FILE* file_ = nullptr;
};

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
  [[noreturn]] void fail(int error);
  void close();

  static constexpr std::size_t kBufferSize = std::size_t{1} << 18;

  std::string path_;
  FileReplacement replacement_;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer; outlives it
  std::FILE* file_ = nullptr;
};

// Writes `content` to `path` through an AtomicFileWriter.
void WriteFileAtomically(const std::string& path, const std::string& content);

// The text file content of `items`: each item followed by CR LF. Items holding LF are written
// unchanged, so their inner lines end with a bare LF.
std::string TextFileContent(const std::vector<std::string>& items);

// Writes TextFileContent(items) to `path` through an AtomicFileWriter, item by item.
void WriteTextFile(const std::string& path, const std::vector<std::string>& items);

}  // namespace tilemond
