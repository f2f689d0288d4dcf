#pragma once

#include <stdexcept>
#include <string>

namespace tilemond {

// What went wrong, as far as the edge that shows an error needs to know: it decides the words
// around the file and the cause, and the caption of the box they appear in.
enum class ErrorKind {
  kSentence,          // the cause is a whole sentence of its own, naming what it needs
  kOpen,              // a file cannot be opened
  kRead,              // a file cannot be read to its end
  kWrite,             // a file cannot be made (its target, the temporary file, or its content)
  kWriteJpeg,         // the JPEG encoder refused the drawing it was given
  kReplace,           // the finished file cannot be renamed over the target
  kMalformed,         // a reader refuses the bytes it was given; no file is known to it
  kLoadBmp,           // a file chosen as a BMP picture holds none the reader accepts
  kLoadJpeg,          // the same for a JPEG picture
  kPictureTooLarge,   // a picture loads no larger than kMaxPictureSide on either side
  kUnknownExtension,  // no reader is chosen for the file's extension
};

// The one exception type of core, imaging and the programs: the kind of failure, the file it
// concerns (empty when none) and the cause (a short clause, or for kSentence and kMalformed the
// complete text). The sentence a user reads is built from these by Sentence() at the edge that
// shows it; what() gives that same sentence to code that only knows std::exception.
class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, std::string file, std::string cause);
  // A failure told by a finished sentence.
  explicit Error(const std::string& sentence) : Error(ErrorKind::kSentence, {}, sentence) {}

  ErrorKind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  const std::string& cause() const { return cause_; }

 private:
  ErrorKind kind_;
  std::string file_;
  std::string cause_;
};

// The sentence a user reads for an error of `kind` about `file` for `cause`.
std::string Sentence(ErrorKind kind, const std::string& file, const std::string& cause);
inline std::string Sentence(const Error& error) {
  return Sentence(error.kind(), error.file(), error.cause());
}

}  // namespace tilemond
