/*
 * Builds an error's text from its kind, file and cause while the exception is constructed, so
 * what() needs no work later.
 */
#include "core/base/error.h"

#include <utility>

namespace tilemond {

// The base is initialised before the members, so Sentence() reads `file` and `cause` before they
// are moved from.
Error::Error(ErrorKind kind, std::string file, std::string cause)
    : std::runtime_error(Sentence(kind, file, cause)),
      kind_(kind),
      file_(std::move(file)),
      cause_(std::move(cause)) {}

std::string Sentence(ErrorKind kind, const std::string& file, const std::string& cause) {
  const std::string quoted = "\"" + file + "\"";
  switch (kind) {
    case ErrorKind::kOpen:
      return "Cannot open " + quoted + ": " + cause + ".";
    case ErrorKind::kRead:
      return "Cannot read " + quoted + ": " + cause + ".";
    case ErrorKind::kWrite:
      return "Cannot write " + quoted + ": " + cause + ".";
    case ErrorKind::kWriteJpeg:
      return "Cannot write " + quoted + " as JPEG: " + cause + ".";
    case ErrorKind::kReplace:
      return "Cannot replace " + quoted + ": " + cause + ".";
    // Unlike the kinds above, the two load kinds add no full stop: the cause brings its own
    // ending.
    case ErrorKind::kLoadBmp:
      return "Cannot load " + quoted + " as a BMP picture: " + cause;
    case ErrorKind::kLoadJpeg:
      return "Cannot load " + quoted + " as a JPEG picture: " + cause;
    // For these the cause is returned unchanged, so `file` shows only if the cause names it.
    case ErrorKind::kSentence:
    case ErrorKind::kMalformed:
    case ErrorKind::kPictureTooLarge:
    case ErrorKind::kUnknownExtension:
      break;
  }
  return cause;
}

}  // namespace tilemond
