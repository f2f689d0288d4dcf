#include "core/base/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/base/error.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.file(name); }
  static std::string Read(const std::string& path) { return test::ReadText(path); }
  std::vector<std::string> Entries() const { return dir_.names(); }

  // The message of the Error that `write` throws while no file may grow past 4096 bytes, or ""
  // when it throws none.
  static std::string RefusalUnderSizeLimit(const std::function<void()>& write) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
      write();
    } catch (const Error& e) {
      message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    return message;
  }

  test::TempDir dir_;
};

TEST_F(FilesTest, WritesItemsEachFollowedByCrLfAndReplacesAnEarlierFile) {
  const std::string path = Path("list.txt");
  WriteTextFile(path, {"old"});
  WriteTextFile(path, {"a", "b\nc"});
  EXPECT_EQ(Read(path), "a\r\nb\nc\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"}) << "no temporary file is left";
  EXPECT_EQ(ReadFileBytes(path).size(), 8u);
}

// A write that fails halfway (here: the file size limit) leaves the earlier file untouched.
TEST_F(FilesTest, FailedWriteLeavesTheEarlierFileUnchanged) {
  const std::string path = Path("model.ldr");
  WriteTextFile(path, {"earlier content"});

  const std::string message =
      RefusalUnderSizeLimit([&] { WriteFileAtomically(path, std::string(1 << 20, 'x')); });
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_EQ(Read(path), "earlier content\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"model.ldr"});
}

// Starting the writeback hands what was written to the system at once (the temporary file holds
// it before the writer is finished), the file stays the content in order, and a failure of that
// hand-over is reported and leaves the earlier file.
TEST_F(FilesTest, WritebackStartedWhileWritingKeepsTheContentAndReportsAFailure) {
  const std::string path = Path("model.ldr");
  WriteTextFile(path, {"earlier content"});
  {
    AtomicFileWriter writer(path);
    writer.write("first part, ");
    writer.startWriteback();
    EXPECT_EQ(fs::file_size(writer.tempPath()), 12u) << "the part is still in the writer";
    writer.write("second part");
    writer.startWriteback();
    writer.write(std::string(3, '.'));
    writer.commit();
  }
  EXPECT_EQ(Read(path), "first part, second part...");

  const std::string message = RefusalUnderSizeLimit([&] {
    AtomicFileWriter writer(path);
    writer.write(std::string(8000, 'x'));
    writer.startWriteback();
    writer.commit();
  });
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_EQ(Read(path), "first part, second part...");
  EXPECT_EQ(Entries(), std::vector<std::string>{"model.ldr"});
}

TEST_F(FilesTest, WriterDroppedWithoutCommitLeavesNothingBehind) {
  const std::string path = Path("pic.bmp");
  {
    AtomicFileWriter writer(path);
    writer.write("abc", 3);
  }
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FilesTest, ReplacingKeepsLinksAndPermissionsAndAllowsLongNames) {
  const std::string real = Path("real.txt");
  WriteTextFile(real, {"old"});
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, dir_.path() / "link.txt");
  WriteTextFile(Path("link.txt"), {"new"});
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link.txt")) << "the link stays a link";
  EXPECT_EQ(Read(real), "new\r\n");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const std::string longName = Path(std::string(250, 'n') + ".txt");
  WriteTextFile(longName, {"x"});
  EXPECT_EQ(Read(longName), "x\r\n");
}

// Several files are made before any replaces its target; a writer finished but never committed
// leaves its target as it was and nothing behind.
TEST_F(FilesTest, FinishedWritersReplaceNothingUntilTheyCommit) {
  WriteTextFile(Path("a.txt"), {"old a"});
  WriteTextFile(Path("b.txt"), {"old b"});
  {
    AtomicFileWriter a(Path("a.txt"));
    AtomicFileWriter b(Path("b.txt"));
    a.write("new a");
    b.write("new b");
    a.finish();
    b.finish();
    EXPECT_EQ(Read(Path("a.txt")), "old a\r\n");
    EXPECT_EQ(Read(Path("b.txt")), "old b\r\n");
    a.commit();
    EXPECT_EQ(Read(Path("a.txt")), "new a");
    EXPECT_THROW(b.write("more"), Error) << "a finished file takes nothing more";
  }
  EXPECT_EQ(Read(Path("b.txt")), "old b\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Writers committed together go in place in their order, whatever folder each is in; one that
// cannot be placed stops the others after it, which stay as they were.
TEST_F(FilesTest, WritersCommittedTogetherGoInPlaceInOrderUpToOneThatCannot) {
  // The files they replace are held open across the renames; every one must be closed after.
  const auto openFiles = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  const auto openBefore = openFiles();
  fs::create_directory(Path("sub"));
  WriteTextFile(Path("c.txt"), {"old c"});
  WriteTextFile(Path("sub/b.txt"), {"old b"});
  {
    AtomicFileWriter a(Path("a.txt"));
    AtomicFileWriter b(Path("sub/b.txt"));
    AtomicFileWriter c(Path("c.txt"));
    a.write("new a");
    b.write("new b");
    c.write("new c");
    AtomicFileWriter::CommitTogether({&a, &b, &c});
  }
  EXPECT_EQ(Read(Path("a.txt")), "new a");
  EXPECT_EQ(Read(Path("sub/b.txt")), "new b");
  EXPECT_EQ(Read(Path("c.txt")), "new c");
  {
    AtomicFileWriter a(Path("a.txt"));
    AtomicFileWriter blocked(Path("blocked"));
    AtomicFileWriter c(Path("c.txt"));
    a.write("newer a");
    c.write("newer c");
    // A folder takes the target's place after the check: the rename over it fails.
    fs::create_directory(Path("blocked"));
    fs::create_directory(Path("blocked/inside"));
    EXPECT_THROW(AtomicFileWriter::CommitTogether({&a, &blocked, &c}), Error);
  }
  EXPECT_EQ(Read(Path("a.txt")), "newer a");
  EXPECT_EQ(Read(Path("c.txt")), "new c");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "blocked", "c.txt", "sub"}));
  EXPECT_EQ(openFiles(), openBefore);
}

// A rename over a pipe or device would put a plain file in its place.
TEST_F(FilesTest, NeverReplacesWhatIsNoRegularFile) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  try {
    WriteTextFile(pipe, {"x"});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("no regular file"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}

TEST_F(FilesTest, ErrorsNameTheFileAndTheCause) {
  struct Case {
    std::string path;
    bool write;
    const char* cause;
  };
  fs::create_directory(dir_.path() / "folder");
  const Case cases[] = {
      {Path("missing/out.txt"), true, "No such file or directory"},
      {Path("folder"), true, "folder"},
      {Path("absent.bmp"), false, "No such file or directory"},
      {Path("folder"), false, "folder"},
      {"/dev/zero", false, "it is a device, not a file"},  // would be read without end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      if (c.write) {
        WriteTextFile(c.path, {"x"});
      } else {
        ReadFileBytes(c.path);
      }
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("\"" + c.path + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

// A file of a bounded kind is refused by its kind before a byte of it is read; within the bound
// it reads as ReadFileBytes does.
TEST_F(FilesTest, FileOfAKindIsRefusedWhenNoRegularFileOrLargerThanItsBound) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string small = Path("small.txt");
  WriteFileAtomically(small, "1234");
  const struct {
    std::string path;
    std::size_t most;
    std::string message;
  } refused[] = {
      {pipe, 100, "The catalogue file \"" + pipe + "\" is no regular file."},
      {small, 3,
       "The catalogue file \"" + small + "\" is larger than 3 bytes; it is no catalogue."},
  };
  for (const auto& c : refused) {
    try {
      ReadFileBytesOfKind(c.path, "catalogue", c.most);
      ADD_FAILURE() << c.path << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_EQ(ReadFileBytesOfKind(small, "catalogue", 4), ReadFileBytes(small));
}

}  // namespace
}  // namespace tilemond
