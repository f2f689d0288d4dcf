/*
 * Holds the project file format to its exact text, its refusals and its round trips, and checks
 * the digest and the picture and mosaic values a project is made of. Many cases start from
 * test::FullProject, turn it into text with ProjectText, change that text and hand it to Parse,
 * then compare the project that comes back or the message of the Error. The changes are plain
 * string replacements, so they depend on the spacing that ProjectText writes. TopEntries and
 * Joined cut the text into its top keys and put it together again, which lets a case reverse their
 * order.
 */
#include "core/project/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/brightness.h"
#include "core/project/sha256.h"
#include "tests/core/project/project_fixture.h"
#include "tests/support/classic_catalogue.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The name is what the refusals quote. The folder is the one that relative picture paths are
// resolved against, so it must match the folder given to ProjectText for a project to come back
// equal.
Project Parse(const std::string& text, const std::string& folder = "/work/p") {
  return ParseProject(Bytes(text), "art.tilemond", folder);
}

TEST(ProjectFile, EveryPartComesBackAsItWasWritten) {
  const Project project = test::FullProject("/work/p");
  const std::string text = ProjectText(project, "/work/p");
  EXPECT_NE(text.find("\"path\":\"pics/cat.jpg\""), std::string::npos) << text;
  EXPECT_EQ(Parse(text), project);
  // A folder elsewhere reaches the picture by a path with "..".
  const std::string moved = ProjectText(project, "/work/q/r");
  EXPECT_NE(moved.find("\"path\":\"../../p/pics/cat.jpg\""), std::string::npos);
  EXPECT_EQ(Parse(moved, "/work/q/r"), project);
}

TEST(ProjectFile, TheStartOfTheClassicRoadIsWrittenAsDocumented) {
  Project project;
  // Width 2 splits the cells 4, 0, 12, 4 into the rows [4,0] and [12,4] below. Parts that are not
  // set, such as the picture and the owned lots, leave no key in the text.
  project.mosaic = Mosaic{2, 2, {4, 0, 12, 4}};
  EXPECT_EQ(ProjectText(project, "/"),
            "{\n"
            "  \"tilemond-project\": 1,\n"
            "  \"catalogue\": {\"built-in\":\"classic\"},\n"
            "  \"colours\": [true,true,true,true,true,true,true,true,true,true,true,true,true],\n"
            "  \"matching\": \"rgb\",\n"
            "  \"dithering\": \"none\",\n"
            "  \"types\": [true,true,true,true,true,true,true,true],\n"
            "  \"denied\": [],\n"
            "  \"layout\": \"greedy\",\n"
            "  \"stud-size\": 10,\n"
            "  \"grid\": {\"on\":false,\"x\":4,\"y\":4},\n"
            "  \"format\": \"jpg\",\n"
            "  \"quality\": 80,\n"
            "  \"wanted-quantity\": false,\n"
            "  \"section\": 16,\n"
            "  \"paper\": \"a4\",\n"
            "  \"preview-stud\": 16,\n"
            "  \"edits\": [],\n"
            "  \"mosaic\": {\"width\": 2, \"height\": 2, \"rows\": [\n"
            "    [4,0],\n"
            "    [12,4]\n"
            "  ]}\n"
            "}\n");
  EXPECT_EQ(Parse(ProjectText(project, "/")), project);
}

// Each row: the valid file with one thing changed (what, into what), and the fault its refusal
// must name with its place.
struct Refusal {
  const char* what;
  // The first place where this text occurs is replaced; a row that gives the whole valid file here
  // swaps the entire text for `to`.
  std::string from;
  std::string to;
  std::string fault;
  // Needed where the change is to the built-in catalogue entry, since the full project carries a
  // catalogue text of its own.
  bool classic = false;  // changed in the start of the classic road instead
};

TEST(ProjectFile, EveryFaultIsRefusedWithItsPlace) {
  const std::string valid = ProjectText(test::FullProject("/work/p"), "/work/p");
  const std::string classic = ProjectText(Project{}, "/");
  // Nesting of 50000 levels could exhaust the stack of a reader that recurses without a limit. The
  // row that uses it moves the old list under a key "d", so that the JSON stays well formed.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  // The full project has a mosaic 3 wide and 2 high and two colours, hence the range 0..1 for a
  // row and for a colour. Places count from 0, so edits[1][1] is the y of the second edit. The
  // bare "catalogue: " leaves open how the catalogue's own refusal is worded.
  const std::vector<Refusal> cases = {
      {"no JSON", "\"quality\": 1,", "\"quality\": 1", "it is no JSON (at byte"},
      {"not an object", valid, "[1]", "it holds no JSON object"},
      {"no version", "\"tilemond-project\": 1,", "", "it is no Tilemond project"},
      {"a newer version", "\"tilemond-project\": 1", "\"tilemond-project\": 2",
       "tilemond-project: it is of version 2, made by a newer Tilemond"},
      {"version 0", "\"tilemond-project\": 1", "\"tilemond-project\": 0",
       "tilemond-project: 0 is out of range 1..1"},
      {"a missing key", "\"quality\": 1,", "", "the key \"quality\" is missing"},
      {"an unknown key", "\"quality\": 1,", "\"quality\": 1, \"bought\": [],",
       "bought: this key is unknown"},
      {"a lot of no quantity", "\"3005\",1,12]", "\"3005\",1,0]",
       "owned.lots[0][3]: 0 is out of range 1..1000000000"},
      {"a lot of three items", "\"3005\",1,12]", "\"3005\",1]",
       "owned.lots[0]: it holds 3 items, not 4"},
      {"a lot of a bad part number", "\"3005\",1,12]", "\"30/5\",1,12]",
       "owned.lots[0]: the part number '30/5' holds"},
      {"a lot of no item type", "[\"P\",\"3005\"", "[\"\",\"3005\"",
       "owned.lots[0]: the item type '' is not one to four capital letters"},
      {"owned without its flag", "\"limit-colours\": true, ", "",
       "owned: the key \"limit-colours\" is missing"},
      {"an unknown key inside", "\"on\":true", "\"on\":true,\"z\":1",
       "grid.z: this key is unknown"},
      {"an edit past the mosaic", "[0, 0, 1]]", "[0, 2, 1]]",
       "edits[1][1]: 2 is out of range 0..1"},
      {"an edit of no colour", "[2, 1, 1]", "[2, 1, 2]", "edits[0][2]: 2 is out of range 0..1"},
      {"an edit of two numbers", "[2, 1, 1]", "[2, 1]", "edits[0]: it holds 2 items, not 3"},
      {"a mosaic too wide", "\"width\": 3", "\"width\": 1000",
       "mosaic.width: 1000 is out of range 1..999"},
      {"rows missing", "[0,1,0],\n", "", "mosaic.rows: it holds 1 items, not 2"},
      {"a short row", "[1,1,0]", "[1,1]", "mosaic.rows[1]: it holds 2 items, not 3"},
      {"a cell of no colour", "[1,1,0]", "[1,7,0]", "mosaic.rows[1][1]: 7 is out of range 0..1"},
      {"a negative cell", "[1,1,0]", "[1,-1,0]", "mosaic.rows[1][1]: -1 is out of range 0..1"},
      {"a colour too many", "\"colours\": [true,false]", "\"colours\": [true,false,true]",
       "colours: it holds 3 items, not 2"},
      {"a colour not a flag", "\"colours\": [true,false]", "\"colours\": [true,0]",
       "colours[1]: it is neither true nor false"},
      {"a denied pair of no type", "[0,1]", "[0,2]", "denied[0][1]: 2 is out of range 0..1"},
      {"a press of 7", "[10,10,-10]", "[10,7,-10]", "picture.brightness[1]: a press is 10 or -10"},
      {"a short digest", std::string(64, 'a'), "abc",
       "picture.sha256: it is not 64 lowercase hexadecimal digits"},
      {"no path", "\"path\":\"pics/cat.jpg\",", "", "picture: the key \"path\" is missing"},
      {"studs of 0", "\"studs\":[48,0]", "\"studs\":[0,0]",
       "picture.studs[0]: 0 is out of range 1..999"},
      {"a crop of three sides", "[5,7,640,480]", "[5,7,640]",
       "picture.crop: it holds 3 items, not 4"},
      {"a crop of no width", "[5,7,640,480]", "[5,7,0,480]",
       "picture.crop[2]: 0 is out of range 1..65536"},
      {"a crop without studs", ",\"studs\":[48,0]", "",
       "picture.crop: only a photo, one with studs, has a crop"},
      {"an adjustment past 100", "\"contrast\":20", "\"contrast\":101",
       "picture.adjustments.contrast: 101 is out of range -100..100"},
      {"an adjustment missing", "\"contrast\":20,", "",
       "picture.adjustments: the key \"contrast\" is missing"},
      {"a stud size of 31", "\"stud-size\": 30", "\"stud-size\": 31",
       "stud-size: 31 is out of range 5..30"},
      {"a fraction", "\"stud-size\": 30", "\"stud-size\": 10.5",
       "stud-size: it is no whole number 5..30"},
      {"a huge number", "\"quality\": 1", "\"quality\": 1e999999", "number overflow"},
      {"a number past 64 bits", "\"quality\": 1", "\"quality\": 123456789012345678901234567890",
       "quality: it is no whole number 1..100"},
      {"an unknown matching", "\"perceptual\"", "\"eye\"",
       "matching: \"eye\" is not \"rgb\" or \"perceptual\""},
      {"an unknown built-in catalogue", "\"classic\"", "\"lego\"",
       "catalogue.built-in: \"lego\" is not \"classic\" or \"bricks\"", true},
      {"a built-in catalogue with a text", "\"classic\"", "\"classic\",\"text\":\"\"",
       "catalogue.text: this key is unknown", true},
      {"a catalogue text refused", "#000000;11;0", "#00000;11;0", "catalogue: "},
      {"deep nesting", "\"denied\": [", "\"denied\": " + deep + ", \"d\": [",
       "it nests arrays and objects deeper than 4 levels"},
      {"an unknown key holding much", "\"quality\": 1,",
       "\"quality\": 1, \"x\": [" + std::string(1000, '[') + "],", "x: this key is unknown"},
      {"a backing of no colour", "\"backing\": 1", "\"backing\": 2",
       "backing: 2 is out of range 0..1"},
      {"a baseplate of 24", "\"baseplate\": 32", "\"baseplate\": 24",
       "baseplate: a baseplate is 16, 32 or 48 studs a side"},
      {"a baseplate of 8", "\"baseplate\": 32", "\"baseplate\": 8",
       "baseplate: 8 is out of range 16..48"},
      {"a long string", "\"file\":\"mine.txt\"",
       "\"file\":\"" + std::string(kMaxCatalogueFileBytes + 1, 'x') + "\"",
       "a string is longer than 1048576 bytes"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.classic ? classic : valid;
    if (c.from == valid) {
      text = c.to;
    } else {
      const std::size_t at = text.find(c.from);
      // Stops the test when the fixture no longer writes this text; otherwise the row would parse
      // an unchanged file and blame the reader.
      ASSERT_NE(at, std::string::npos) << c.from;
      text.replace(at, c.from.size(), c.to);
    }
    try {
      Parse(text);
      ADD_FAILURE() << "accepted";
    } catch (const Error& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("The project \"art.tilemond\" cannot be opened: ", 0), 0) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
}

TEST(ProjectFile, EditsNeedAMosaic) {
  Project project = test::FullProject("/work/p");
  project.mosaic.reset();
  // The inner catch checks the wording and throws the same Error on, so that EXPECT_THROW can
  // still see its type. If nothing is thrown, EXPECT_THROW is what reports it.
  EXPECT_THROW(
      {
        try {
          Parse(ProjectText(project, "/work/p"));
        } catch (const Error& error) {
          EXPECT_NE(std::string(error.what()).find("edits: there are edits but no mosaic"),
                    std::string::npos);
          throw;
        }
      },
      Error);
}

// The keys at the top of a file as ProjectText writes them, one entry each ("\"grid\": {...}").
std::vector<std::string> TopEntries(const std::string& text) {
  std::vector<std::string> entries;
  // A quote after exactly two spaces marks a top key. The mosaic's rows are indented by four
  // spaces and start with a bracket, so they do not match.
  const std::string between = ",\n  \"";
  std::size_t start = 4;  // after "{\n  "
  const std::size_t end = text.rfind("\n}");
  for (std::size_t at = text.find(between, start); at < end; at = text.find(between, start)) {
    entries.push_back(text.substr(start, at - start));
    // Steps over the comma, the newline and the two spaces but keeps the quote: `between` has 5
    // characters, so the next entry starts at `at` + 4.
    start = at + between.size() - 1;
  }
  entries.push_back(text.substr(start, end - start));
  return entries;
}

// Undoes TopEntries for entries in their old order, which the test of the key order asserts before
// it relies on a reversed file.
std::string Joined(const std::vector<std::string>& entries) {
  std::string text = "{\n  ";
  for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ",\n  ") + entries[i];
  return text + "\n}\n";
}

// Replaces the first occurrence. A text not found is recorded as a failure and the input comes
// back unchanged, because a fatal ASSERT_NE cannot be used in a function that returns a value.
std::string Changed(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ProjectFile, TheKeysMayComeInAnyOrderAndTheLaterOfTwoEqualKeysCounts) {
  const Project project = test::FullProject("/work/p");
  const std::string valid = ProjectText(project, "/work/p");
  std::vector<std::string> entries = TopEntries(valid);
  ASSERT_EQ(Joined(entries), valid);
  // The owned parts, the mosaic and the edits before the catalogue whose colours they count.
  std::reverse(entries.begin(), entries.end());
  EXPECT_EQ(Parse(Joined(entries)), project);
  // 99 is outside 5..30, yet the file is accepted: an overridden value must not be refused. The
  // next two lines ask the same for a wrong type inside the grid and for an edit of colour 9 in a
  // list that a later one replaces.
  EXPECT_EQ(Parse(Changed(valid, "\"stud-size\": 30", "\"stud-size\": 99, \"stud-size\": 30")),
            project);
  EXPECT_EQ(Parse(Changed(valid, "\"on\":true", "\"on\":[1,2],\"on\":true")), project);
  EXPECT_EQ(Parse(Changed(valid, "\"edits\": [", "\"edits\": [[0, 0, 9]], \"edits\": [")), project);
}

// Each row: changes to the valid file that put two faults in it, and the fault told: the one
// checked first, wherever in the bytes it lies.
struct TwoFaults {
  const char* what;
  std::vector<std::pair<std::string, std::string>> changes;
  // The whole sentence but for its full stop: the comparison adds ": " before it and "." after it,
  // so a shortened wording does not match.
  std::string fault;
};

TEST(ProjectFile, OfTwoFaultsTheOneCheckedFirstIsToldWhereverItLies) {
  const std::string valid = ProjectText(test::FullProject("/work/p"), "/work/p");
  // The rows fix the order of the checks. Counts come before contents: [0,1.5] is refused for its
  // 2 items, not for the 1.5. Cells go front to back: the 3 in [0,3,0] is told before the null in
  // the next row. A missing key comes before an unknown one, and of two unknown keys b is told
  // before the zz written ahead of it. 18446744073709551615 is 2^64 - 1, which would turn into -1
  // in 64 signed bits, so the message must keep it unsigned.
  const std::vector<TwoFaults> cases = {
      {"a press before a lot",
       {{"\"3005\",1,12]", "\"3005\",1,0]"}, {"[10,10,-10]", "[10,7,-10]"}},
       "picture.brightness[1]: a press is 10 or -10"},
      {"an edit outside the mosaic before an edit of no numbers",
       {{"[0, 0, 1]]", "[0, \"y\", 1]]"}, {"[2, 1, 1]", "[3, 1, 1]"}},
       "edits[0][0]: 3 is out of range 0..2"},
      {"a part of an edit before the rest of it",
       {{"[2, 1, 1]", "[2, 5, true]"}},
       "edits[0][1]: 5 is out of range 0..1"},
      {"a row missing before a cell of no colour",
       {{"[0,1,0],\n", ""}, {"[1,1,0]", "[1,1,\"x\"]"}},
       "mosaic.rows: it holds 1 items, not 2"},
      {"a short row before a cell of no number",
       {{"[0,1,0]", "[0,1.5]"}},
       "mosaic.rows[0]: it holds 2 items, not 3"},
      {"a cell out of range before a cell of no number",
       {{"[0,1,0]", "[0,3,0]"}, {"[1,1,0]", "[null,1,0]"}},
       "mosaic.rows[0][1]: 3 is out of range 0..1"},
      {"a missing key before an unknown one",
       {{"\"on\":true,", "\"a\":1,"}},
       "grid: the key \"on\" is missing"},
      {"the first unknown key in the order of its bytes",
       {{"\"on\":true", "\"on\":true,\"zz\":1,\"b\":2"}},
       "grid.b: this key is unknown to this version of Tilemond"},
      {"a flag too many before a flag of no flag",
       {{"\"colours\": [true,false]", "\"colours\": [0,false,true]"}},
       "colours: it holds 3 items, not 2"},
      {"a version past 64 signed bits",
       {{"\"tilemond-project\": 1", "\"tilemond-project\": 18446744073709551615"}},
       "tilemond-project: 18446744073709551615 is out of range 1..1"},
  };
  for (const TwoFaults& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = valid;
    for (const auto& [from, to] : c.changes) text = Changed(text, from, to);
    // The same fault whichever order the keys come in.
    std::vector<std::string> entries = TopEntries(text);
    std::reverse(entries.begin(), entries.end());
    for (const std::string& file : {text, Joined(entries)}) {
      try {
        Parse(file);
        ADD_FAILURE() << "accepted";
      } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(": " + c.fault + "."), std::string::npos)
            << error.what();
      }
    }
  }
}

// A cell of -0 is the whole number 0, within range; it was once checked and then dropped, which
// left the mosaic a cell short.
TEST(ProjectFile, ACellWrittenAsMinusZeroIsColourZero) {
  Project project = test::FullProject("/work/p");
  const std::string text = Changed(ProjectText(project, "/work/p"), "[1,1,0]", "[1,-0,0]");
  // Row 1, column 1 of a mosaic 3 wide is cell 1 * 3 + 1 = 4, the one written as -0 above.
  project.mosaic->cells[4] = 0;
  EXPECT_EQ(Parse(text), project);
}

TEST(ProjectFile, AFileTooLargeIsRefusedBeforeItIsRead) {
  test::TempDir dir;
  const std::string path = dir.file("huge.tilemond");
  test::WriteText(path, "{");
  // One byte past the limit of 64 MiB. A lone brace and what pads it are no valid JSON, so a
  // reader that parsed first would give a different message from the one expected below.
  std::filesystem::resize_file(path, kMaxProjectFileBytes + 1);  // sparse: costs no disk
  try {
    ReadProjectFile(path);
    ADD_FAILURE() << "accepted";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("is larger than 67108864 bytes"), std::string::npos);
  }
}

TEST(ProjectFile, AWrittenFileReadsBackAndResolvesThePictureBesideIt) {
  test::TempDir dir;
  const Project project = test::FullProject(dir.path().string());
  const std::string path = dir.file("art.tilemond");
  // The project's picture lies under the temporary folder, and ReadProjectFile gets just the
  // file's path, so the folder for the relative picture path must come from that path.
  WriteProjectFile(path, project);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"art.tilemond"});  // no temporary file left
  EXPECT_EQ(ReadProjectFile(path), project);
}

TEST(ProjectFile, APathThatIsNoUtf8CannotBeSaved) {
  Project project = test::FullProject("/work/p");
  // The byte 0xFF occurs in no UTF-8 sequence. The dot after it also ends the hex escape, which
  // would otherwise take in hex digits that follow.
  project.picture->path = "/work/p/\xff.jpg";
  EXPECT_THROW(ProjectText(project, "/work/p"), Error);
}

TEST(Sha256, MatchesTheStandardsVectors) {
  EXPECT_EQ(Sha256Hex(Bytes("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(Bytes("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(ProjectValue, TheSourceIsThePressesAppliedOneAfterTheOther) {
  auto pixels = std::make_shared<Picture>(256, 3);
  for (int x = 0; x < 256; ++x) {
    // A mixed ramp, a grey ramp over 0 to 255, and a row with fixed channels of 3 and 250, where
    // one press of 10 can step outside 0..255.
    pixels->setPixel(x, 0, MakeColour(x, 255 - x, x / 2));
    pixels->setPixel(x, 1, MakeColour(x, x, x));
    pixels->setPixel(x, 2, MakeColour(3, x, 250));
  }
  ProjectPicture picture;
  picture.pixels = pixels;
  picture.brightness = {10, 10, 10, -10, -10, 10, -10, -10, -10, -10, -10, 10};
  Picture expected = *pixels;
  // One shift a press in the order given, not one shift by their sum of -20 (five up, seven down):
  // near the ends of the channel range the two need not agree.
  for (const std::int32_t step : picture.brightness) ShiftPictureBrightness(expected, step);
  EXPECT_EQ(SourceOf(picture), expected);
  picture.brightness.clear();
  EXPECT_EQ(SourceOf(picture), *pixels);
}

TEST(ProjectValue, EditsPastTheLimitKeepTheLastOfEachStudInOrder) {
  const std::vector<StudEdit> edits = {{0, 0, 1}, {1, 0, 2}, {0, 0, 3}, {2, 1, 4}, {1, 0, 5}};
  // Five edits fit a limit of 5, so the list comes back as it is, repeats included. With a limit
  // of 4 the earlier edits of (0, 0) and (1, 0) go, and the three left stand in the order of each
  // stud's last edit, not its first.
  EXPECT_EQ(CompactEdits(edits, 5), edits);
  const std::vector<StudEdit> kept = {{0, 0, 3}, {2, 1, 4}, {1, 0, 5}};
  EXPECT_EQ(CompactEdits(edits, 4), kept);
  Catalogue classic = test::Classic();
  Mosaic all{3, 2, std::vector<std::uint8_t>(6, 0)};
  Mosaic last = all;
  ApplyEdits(all, edits, classic);
  ApplyEdits(last, kept, classic);
  // Both end as 3, 5, 0 over 0, 0, 4: dropping overwritten edits leaves the mosaic the same.
  EXPECT_EQ(all, last);
}

TEST(ProjectValue, AMosaicIsTheReducedPictureAsIndicesAndEditsStayInside) {
  Catalogue classic = test::Classic();
  Picture reduced(2, 1, classic.Palette[12].Value);
  reduced.setPixel(1, 0, classic.Palette[4].Value);
  Mosaic mosaic = MosaicOf(reduced, classic);
  EXPECT_EQ(mosaic, (Mosaic{2, 1, {12, 4}}));
  EXPECT_EQ(PictureOf(mosaic, classic), reduced);
  EXPECT_THROW(MosaicOf(Picture(1, 1, 0x123456), classic), Error);
  // The first edit fits; the second has x = 2 in a mosaic 2 wide. The stroke must be checked whole
  // before its first edit is written, or cell 0 would already be 3 on the next line.
  EXPECT_THROW(ApplyEdits(mosaic, {{0, 0, 3}, {2, 0, 3}}, classic), Error);
  EXPECT_EQ(mosaic.cells[0], 12) << "a refused stroke changes nothing";
  ApplyEdits(mosaic, {{0, 0, 3}, {0, 0, 5}}, classic);
  EXPECT_EQ(mosaic.cells[0], 5);
}

}  // namespace
}  // namespace tilemond
