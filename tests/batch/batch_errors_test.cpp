// Usage errors, refused pictures and outputs that cannot be written: exit status, message, and
// what is left on disk.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "batch_process.h"
#include "core/base/picture.h"
#include "imaging/picture_files.h"

namespace tilemond::test {
namespace {

// Feeds the batch tool arguments, pictures and output names it must refuse, and checks status,
// message and the folder's content afterwards. One parameterised test does this for two tables:
// mistakes in the command line, which exit with 2 and are followed by the usage text, and failures
// met while working, which exit with 1. Separate tests cover the help text and the way outputs are
// put in place: all of them or none.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Text without a line break is returned whole, since substr takes npos as the rest of the string.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// One row of the tables: the arguments for the tool, the exit status and the message expected. A
// usage message must be the whole first line; for the other status a beginning is enough, and it
// may run over several lines.
struct ErrorCase {
  std::vector<std::string> args;
  int status;
  std::string message;  // the start of stderr after "tilemond-batch: "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. A failing row is then shown as the command and its status instead of as raw bytes.
void PrintTo(const ErrorCase& error, std::ostream* out) {
  *out << "tilemond-batch";
  for (const std::string& arg : error.args) *out << " '" << arg << "'";
  *out << " -> " << error.status;
}

class BatchErrors : public testing::TestWithParam<ErrorCase> {};

// Every row starts from the same four pictures in a folder of its own, so rows do not depend on
// one another and a new one may use any of these names.
TEST_P(BatchErrors, GiveTheirStatusAndMessageAndWriteNothing) {
  const ErrorCase& error = GetParam();
  TempDir folder;
  SaveBmp(folder / "pic.bmp", Picture(3, 2, 0x0000FF));
  // One pixel more than the 999 allowed, here in the width and in the next picture in the height,
  // so that each side's limit is tested alone.
  SaveBmp(folder / "wide.bmp", Picture(1000, 1, 0x0000FF));
  SaveBmp(folder / "high.bmp", Picture(1, 1000, 0x0000FF));
  // BMP content under a JPEG name: the file can be opened but not loaded, which is a different
  // message from that for a missing file.
  SaveBmp(folder / "bmp.jpg", Picture(3, 2, 0x0000FF));
  // Taken after the pictures are saved, so the comparison at the end finds only what the tool adds
  // or removes.
  const std::vector<std::string> before = folder.names();

  const BatchOutcome outcome = RunBatchTool(error.args, folder.path());

  EXPECT_EQ(outcome.status, error.status);
  EXPECT_EQ(outcome.out, "");
  // A search by rfind from position 0 succeeds only if the text begins with the message.
  EXPECT_EQ(outcome.err.rfind("tilemond-batch: " + error.message, 0), 0u) << outcome.err;
  if (error.status == kUsage) {
    // Compares the line to its end, so a usage message with anything added after the expected
    // words fails too.
    EXPECT_EQ(FirstLine(outcome.err), "tilemond-batch: " + error.message);
    EXPECT_NE(outcome.err.find("\nUsage: tilemond-batch PICTURE [OPTION...]\n"), std::string::npos);
  }
  EXPECT_EQ(folder.names(), before);
}

// The ranges 0..12 and 0..7 are those of the default catalogue's colours and types. Some rows hold
// rules that are easy to lose. File names are compared as paths, so 'a' and './a' clash. An option
// word is not taken as the value of the one before it (--csv --xml), but a negative number is, and
// is then refused by its range. 99999999999 does not fit 32 bits, yet is reported as out of range
// and not as no number. Repeating an option is refused even with the same value, as with --match
// rgb twice.
INSTANTIATE_TEST_SUITE_P(
    Usage, BatchErrors,
    testing::Values(
        ErrorCase{{}, kUsage, "no PICTURE given"},
        ErrorCase{{"--csv", "a.csv"}, kUsage, "no PICTURE given"},
        ErrorCase{{"pic.bmp", "other.bmp"},
                  kUsage,
                  "one PICTURE only, but 'other.bmp' follows 'pic.bmp'"},
        ErrorCase{{"pic.bmp", "--bogus"}, kUsage, "unknown option '--bogus'"},
        ErrorCase{{"pic.bmp", "-x"}, kUsage, "unknown option '-x'"},
        ErrorCase{{"pic.bmp", "--brighten=2"}, kUsage, "--brighten takes no value"},
        ErrorCase{{"pic.bmp", "--csv"}, kUsage, "--csv needs a value"},
        ErrorCase{{"pic.bmp", "--csv", "--xml", "b.xml"}, kUsage, "--csv needs a value"},
        ErrorCase{{"pic.bmp", "--csv="}, kUsage, "--csv: the file name is empty"},
        ErrorCase{{"pic.bmp", "--csv", "a", "--csv", "b"}, kUsage, "--csv is given more than once"},
        ErrorCase{{"pic.bmp", "--csv", "a", "--xml", "./a"},
                  kUsage,
                  "--csv and --xml name the same file './a'"},
        ErrorCase{
            {"pic.bmp", "--stud-size", "4"}, kUsage, "--stud-size: '4' is out of range 5..30"},
        ErrorCase{
            {"pic.bmp", "--stud-size", "31"}, kUsage, "--stud-size: '31' is out of range 5..30"},
        ErrorCase{{"pic.bmp", "--stud-size", "99999999999"},
                  kUsage,
                  "--stud-size: '99999999999' is out of range 5..30"},
        ErrorCase{{"pic.bmp", "--stud-size", "1O"}, kUsage, "--stud-size: '1O' is not a number"},
        ErrorCase{{"pic.bmp", "--stud-size", "+10"}, kUsage, "--stud-size: '+10' is not a number"},
        ErrorCase{{"pic.bmp", "--quality", "0"}, kUsage, "--quality: '0' is out of range 1..100"},
        ErrorCase{{"pic.bmp", "--quality=101"}, kUsage, "--quality: '101' is out of range 1..100"},
        ErrorCase{{"pic.bmp", "--format", "png"}, kUsage, "--format: 'png' is neither bmp nor jpg"},
        ErrorCase{
            {"pic.bmp", "--match", "lab"}, kUsage, "--match: 'lab' is neither rgb nor perceptual"},
        ErrorCase{{"pic.bmp", "--match", "rgb", "--match", "rgb"},
                  kUsage,
                  "--match is given more than once"},
        ErrorCase{{"pic.bmp", "--dither", "fs"},
                  kUsage,
                  "--dither: 'fs' is neither none nor floyd-steinberg"},
        ErrorCase{{"pic.bmp", "--dither"}, kUsage, "--dither needs a value"},
        ErrorCase{{"pic.bmp", "--layout", "best"},
                  kUsage,
                  "--layout: 'best' is neither greedy nor fewest"},
        ErrorCase{{"pic.bmp", "--grid", "4"}, kUsage, "--grid: '4' is not X,Y"},
        ErrorCase{{"pic.bmp", "--grid", "4,4,4"}, kUsage, "--grid: '4,4,4' is not X,Y"},
        ErrorCase{{"pic.bmp", "--grid", "1,4"}, kUsage, "--grid: '1' is out of range 2..100"},
        ErrorCase{{"pic.bmp", "--grid", "4,101"}, kUsage, "--grid: '101' is out of range 2..100"},
        ErrorCase{{"pic.bmp", "--colours", "13"}, kUsage, "--colours: '13' is out of range 0..12"},
        ErrorCase{{"pic.bmp", "--colours", "pink"},
                  kUsage,
                  "--colours: 'pink' is no colour index 0..12 and no colour name"},
        ErrorCase{{"pic.bmp", "--colours", "Green"},
                  kUsage,
                  "--colours: 'Green' is no colour index 0..12 and no colour name"},
        ErrorCase{
            {"pic.bmp", "--colours", "1,,2"}, kUsage, "--colours: empty item in the list '1,,2'"},
        ErrorCase{{"pic.bmp", "--colours="}, kUsage, "--colours: empty item in the list ''"},
        ErrorCase{{"pic.bmp", "--types", "8"}, kUsage, "--types: '8' is out of range 0..7"},
        ErrorCase{{"pic.bmp", "--types", "-1"}, kUsage, "--types: '-1' is out of range 0..7"},
        ErrorCase{{"pic.bmp", "--quality", "-5"}, kUsage, "--quality: '-5' is out of range 1..100"},
        ErrorCase{{"pic.bmp", "--source", "pic.bmp"},
                  kUsage,
                  "--source names the PICTURE 'pic.bmp' itself"},
        ErrorCase{{"pic.bmp", "--format", "bmp", "--result", "./pic.bmp"},
                  kUsage,
                  "--result names the PICTURE 'pic.bmp' itself"},
        ErrorCase{{"pic.bmp", "--deny", "3:1:2"}, kUsage, "--deny: '3:1:2' is no colour:type pair"},
        ErrorCase{{"pic.bmp", "--deny", "3"}, kUsage, "--deny: '3' is no colour:type pair"},
        ErrorCase{{"pic.bmp", "--deny", "3:8"}, kUsage, "--deny: '8' is out of range 0..7"},
        ErrorCase{{"pic.bmp", "--deny", "13:1"}, kUsage, "--deny: '13' is out of range 0..12"},
        ErrorCase{{"pic.bmp", "--studs", "0"}, kUsage, "--studs: '0' is out of range 1..999"},
        ErrorCase{
            {"pic.bmp", "--studs", "48x1000"}, kUsage, "--studs: '1000' is out of range 1..999"},
        ErrorCase{{"pic.bmp", "--studs", "48x"}, kUsage, "--studs: '' is not a number"},
        ErrorCase{{"pic.bmp", "--studs", "x48"}, kUsage, "--studs: '' is not a number"},
        ErrorCase{{"pic.bmp", "--studs", "4*8"}, kUsage, "--studs: '4*8' is not a number"},
        ErrorCase{{"pic.bmp", "--section", "3"}, kUsage, "--section: '3' is out of range 4..64"},
        ErrorCase{{"pic.bmp", "--section=65"}, kUsage, "--section: '65' is out of range 4..64"},
        ErrorCase{{"pic.bmp", "--paper", "a5"}, kUsage, "--paper: 'a5' is neither a4 nor letter"},
        ErrorCase{{"pic.bmp", "--preview-stud", "3"},
                  kUsage,
                  "--preview-stud: '3' is out of range 4..64"},
        ErrorCase{{"pic.bmp", "--preview-stud", "65"},
                  kUsage,
                  "--preview-stud: '65' is out of range 4..64"},
        ErrorCase{{"pic.bmp", "--instructions", "pic.bmp"},
                  kUsage,
                  "--instructions names the PICTURE 'pic.bmp' itself"},
        ErrorCase{{"pic.bmp", "--preview", "a.png", "--instructions", "./a.png"},
                  kUsage,
                  "--preview and --instructions name the same file './a.png'"}));

// Without --studs a .png is refused by its extension alone: pic.png does not exist, yet the
// message is about the file type. With --studs the same kind of name gets as far as being opened.
// The size limit applies to the mosaic in that case: 1 x 1000 pixels at 2 studs across become 2 x
// 2000 studs. In the rows with an unwritable output, a.csv comes first and could be written, so
// the unchanged folder shows that it was held back.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BatchErrors,
    testing::Values(
        ErrorCase{{"wide.bmp", "--csv", "a.csv"},
                  kFailed,
                  "The height or width of the picture exceeds 999 pixel.\n"
                  "Please try a smaller picture.\n"},
        ErrorCase{{"high.bmp"},
                  kFailed,
                  "The height or width of the picture exceeds 999 pixel.\n"
                  "Please try a smaller picture.\n"},
        ErrorCase{{"missing.bmp", "--csv", "a.csv"}, kFailed, "Cannot open \"missing.bmp\""},
        ErrorCase{{"bmp.jpg", "--csv", "a.csv"}, kFailed, "Cannot load \"bmp.jpg\""},
        ErrorCase{{"pic.png", "--csv", "a.csv"}, kFailed, "Only .BMP odr .JPG files can be loaded"},
        ErrorCase{{"missing.png", "--studs", "48"}, kFailed, "Cannot open \"missing.png\""},
        ErrorCase{{"high.bmp", "--studs", "2"},
                  kFailed,
                  "A photo of 1 x 1000 pixels would become a mosaic of 2 x 2000 studs; a mosaic "
                  "has 1 to 999 studs per side.\n"},
        // An output that cannot be made stops the run before any output is put in place.
        ErrorCase{{"pic.bmp", "--csv", "a.csv", "--xml", "no/such/folder/b.xml"},
                  kFailed,
                  "Cannot write \"no/such/folder/b.xml\": No such file or directory."},
        ErrorCase{{"pic.bmp", "--csv", "a.csv", "--preview", "no/such/folder/p.png"},
                  kFailed,
                  "Cannot write \"no/such/folder/p.png\": No such file or directory."},
        // A device is never replaced by a plain file.
        ErrorCase{{"pic.bmp", "--csv", "a.csv", "--ldr", "/dev/null"},
                  kFailed,
                  "Cannot write \"/dev/null\": it is no regular file"}));

TEST(BatchHelp, DocumentsTheDocumentOptions) {
  TempDir folder;
  const BatchOutcome outcome = RunBatchTool({"--help"}, folder.path());
  for (const char* option : {"--instructions FILE", "--section N", "--paper a4|letter",
                             "--preview FILE", "--preview-stud PX"}) {
    EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
  }
}

// Asking for help wins over a mistake elsewhere: the unknown option comes first, yet the status is
// 0 and stderr stays empty.
TEST(BatchHelp, DocumentsEveryOptionOnStandardOutput) {
  TempDir folder;
  for (const char* help : {"-h", "--help"}) {
    const BatchOutcome outcome = RunBatchTool({"pic.bmp", "--bogus", help}, folder.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Besides the options this looks for the last colour and the last type of the default
    // catalogue, 12 and 7, which shows that both lists are printed to their ends.
    for (const char* option : {"--brighten",
                               "--darken",
                               "--colours LIST",
                               "--types LIST",
                               "--deny LIST",
                               "--stud-size N",
                               "--layout greedy|fewest",
                               "--grid X,Y",
                               "--studs W[xH]",
                               "--csv FILE",
                               "--xml FILE",
                               "--ldr FILE",
                               "--reduced FILE",
                               "--result FILE",
                               "--format bmp|jpg",
                               "--quality Q",
                               "--source FILE",
                               "-h, --help",
                               "--progress",
                               "--version",
                               "12 Medium Blue",
                               "7 Plate 4x6",
                               "Exit status"}) {
      EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
    }
  }
}

// An output that cannot be written leaves the earlier file of that name as it was, and no other
// output of the run is put in place.
TEST(BatchOutputs, OneThatCannotBeWrittenLeavesEveryEarlierFileAndWritesNoOther) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", Picture(8, 6, 0x00FFFF));
  WriteText(folder / "parts.csv", "earlier parts");
  WriteText(folder / "model.ldr", "earlier model");
  // A folder in the place of the last output makes that one impossible to write, while the three
  // before it could be.
  std::filesystem::create_directory(folder / "result.jpg");

  const BatchOutcome outcome = RunBatchTool({"pic.bmp", "--csv", "parts.csv", "--ldr", "model.ldr",
                                             "--reduced", "reduced.bmp", "--result", "result.jpg"},
                                            folder.path());

  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(outcome.err, "tilemond-batch: Cannot write \"result.jpg\": it is a folder.\n");
  EXPECT_EQ(ReadText(folder / "parts.csv"), "earlier parts");
  EXPECT_EQ(ReadText(folder / "model.ldr"), "earlier model");
  // The list is exact, so it also rules out reduced.bmp and any temporary file. Names are expected
  // in alphabetical order.
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"model.ldr", "parts.csv", "pic.bmp", "result.jpg"}));
}

// The counterpart of the test above: when all outputs can be written, an earlier file of the same
// name is replaced without a question.
TEST(BatchOutputs, ReplaceEarlierFilesAndLeaveNoTemporaryFileBehind) {
  TempDir folder;
  SaveBmp(folder / "pic.bmp", Picture(8, 6, 0x00FFFF));
  WriteText(folder / "parts.csv", "earlier parts");

  const BatchOutcome outcome =
      RunBatchTool({"pic.bmp", "--csv", "parts.csv", "--result", "result.bmp", "--format", "bmp"},
                   folder.path());

  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // It is enough that the old text is gone; what the list should contain is not checked here.
  EXPECT_NE(ReadText(folder / "parts.csv"), "earlier parts");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"parts.csv", "pic.bmp", "result.bmp"}));
}

}  // namespace
}  // namespace tilemond::test
