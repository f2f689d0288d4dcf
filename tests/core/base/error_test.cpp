/*
 * Pins the exact wording an Error yields. Each row of a table goes through the three-argument
 * constructor, and Sentence(), what() and the accessors are compared with that row; a second test
 * covers the constructor that takes a finished sentence. A change to the framing of a listed kind
 * must be made in the table too.
 */
#include "core/base/error.h"

#include <gtest/gtest.h>

namespace tilemond {
namespace {

// The sentence the user reads is built from the kind, the file and the cause; what() gives the
// same sentence to code that knows only std::exception.
TEST(Error, SentenceFramesFileAndCauseByKind) {
  struct Case {
    ErrorKind kind;
    const char* file;
    const char* cause;
    const char* sentence;
  };
  // A cause without a full stop gets one, as in "it is a folder"; one that has it, as in "the file
  // is empty.", is not given a second. The last two kinds have no file, and their sentence is the
  // cause alone.
  const Case cases[] = {
      {ErrorKind::kOpen, "a.bmp", "it is a folder, not a file",
       "Cannot open \"a.bmp\": it is a folder, not a file."},
      {ErrorKind::kRead, "a.bmp", "Input/output error",
       "Cannot read \"a.bmp\": Input/output error."},
      {ErrorKind::kWrite, "x.csv", "it is a folder", "Cannot write \"x.csv\": it is a folder."},
      {ErrorKind::kWriteJpeg, "r.jpg", "Bogus parameter",
       "Cannot write \"r.jpg\" as JPEG: Bogus parameter."},
      {ErrorKind::kReplace, "x.csv", "Permission denied",
       "Cannot replace \"x.csv\": Permission denied."},
      {ErrorKind::kLoadBmp, "p.bmp", "the file is empty.",
       "Cannot load \"p.bmp\" as a BMP picture: the file is empty."},
      {ErrorKind::kLoadJpeg, "p.jpg", "the file is empty.",
       "Cannot load \"p.jpg\" as a JPEG picture: the file is empty."},
      {ErrorKind::kMalformed, "", "the file is cut short.", "the file is cut short."},
      {ErrorKind::kSentence, "", "No brick colour is ticked.", "No brick colour is ticked."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Error error(c.kind, c.file, c.cause);
    EXPECT_EQ(Sentence(error), c.sentence);
    EXPECT_EQ(std::string(error.what()), c.sentence);
    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.file(), c.file);
    EXPECT_EQ(error.cause(), c.cause);
  }
}

TEST(Error, PlainSentenceStaysWordForWord) {
  const Error error("The brick size must be at least 1 pixel per stud.");
  EXPECT_EQ(error.kind(), ErrorKind::kSentence);
  EXPECT_EQ(Sentence(error), "The brick size must be at least 1 pixel per stud.");
}

}  // namespace
}  // namespace tilemond
