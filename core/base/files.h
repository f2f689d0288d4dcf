#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tilemond {

// Reads a whole file. A device (/dev/zero, a disk) is refused before it is read, and so is a
// file or pipe that goes on past kMaxReadBytes. Throws Error naming the file and the cause.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// ReadFileBytes for a file of a kind that is never larger than `most` bytes ("catalogue",
// "inventory"). Checked before reading, so that a device or pipe named by mistake is not read
// without end: a path that is neither a regular file nor a folder, and a regular file larger
// than `most`, are refused with an Error that names the file by its kind.
std::vector<std::uint8_t> ReadFileBytesOfKind(const std::string& path, const std::string& kind,
                                              std::size_t most);

// The one way every file of the program is written: the content goes to a temporary file beside
// the target, and only a complete file replaces the target by a rename. The target is named by
// the user, so the writer refuses a folder and an existing target that is no regular file (a
// rename would put a plain file in the place of a device, pipe or socket: as root even
// /dev/null), follows a symbolic link so that the link stays a link and the file it leads to is
// replaced, and gives the new file the permissions of the one it replaces.
//
// Writing has two halves. finish() makes the temporary file complete and durable (flushed and
// fsync'ed); commit() renames it over the target and flushes the folder, so that the rename
// itself survives a crash. Several writers can all finish before any commits, which is how a
// run with several outputs replaces none of them unless all were made. Destroying a writer that
// has not committed (a failed write, or an exception from whatever produces the content, such
// as a cancelled save) removes the temporary file: the earlier file stays exactly as it was and
// nothing else is left behind. Every failure throws Error naming the target as given.
class AtomicFileWriter {
 public:
  // Checks the target and creates an empty temporary file under a fresh, short hidden name
  // beside it, never reusing a name that exists.
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(const void* data, std::size_t size);
  void write(const std::string& text) { write(text.data(), text.size()); }
  // Starts the disk's writing of what has been written so far without waiting for it, so that
  // finish() has less left to wait for when the content is written over a while. The content and
  // its durability stay finish()'s. Where the system cannot start it, only the writer's buffer
  // is handed to the system.
  void startWriteback();
  // The making half: flushes the content to the disk and closes the temporary file. Nothing can
  // be written after it.
  void finish();
  // The placing half: finish() if not done yet, then the rename over the target. On failure the
  // target keeps its earlier content.
  void commit();

  // commit() for each of `writers` in order, with each folder flushed once, after all the
  // renames. When one fails, the ones before it are in place (their folders flushed) and the
  // others are not.
  static void CommitTogether(const std::vector<AtomicFileWriter*>& writers);

  // The target as given.
  const std::string& path() const { return path_; }
  // The temporary file; empty once committed.
  const std::string& tempPath() const { return temp_; }

 private:
  [[noreturn]] void fail(int error);
  // commit() but for the flush of the folder, which it returns.
  std::string place();
  void close();

  static constexpr std::size_t kBufferSize = std::size_t{1} << 18;

  std::string path_;
  std::string resolved_;  // the target with a symbolic link followed
  std::string temp_;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer; outlives it
  std::FILE* file_ = nullptr;
  bool finished_ = false;
};

// Writes `content` to `path` through an AtomicFileWriter.
void WriteFileAtomically(const std::string& path, const std::string& content);

// The text file content of `items`: each item followed by CR LF. Items holding LF are written
// unchanged, so their inner lines end with a bare LF.
std::string TextFileContent(const std::vector<std::string>& items);

// Writes TextFileContent(items) to `writer` in blocks, without holding it whole.
void WriteTextItems(AtomicFileWriter& writer, const std::vector<std::string>& items);

// Writes TextFileContent(items) to `path` through an AtomicFileWriter, in blocks.
void WriteTextFile(const std::string& path, const std::vector<std::string>& items);

}  // namespace tilemond
