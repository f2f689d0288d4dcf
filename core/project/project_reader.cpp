// Reading a project file: its bytes stream once into a ProjectInput (core/project/
// project_stream.h), which refuses what breaks a limit; then every key is checked, in a fixed
// order that does not depend on the order of the file's keys, and taken over.
#include <filesystem>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/brightness.h"
#include "core/project/file_checks.h"
#include "core/project/project_file.h"
#include "core/project/project_limits.h"
#include "core/project/project_stream.h"

namespace tilemond {

namespace {

// Takes the values of a streamed project over, each checked, naming its place in a refusal.
class Reader : public FileChecks {
 public:
  // `folder` is the base for a relative picture path; an empty one leaves such a path as it
  // stands.
  Reader(std::string fileName, std::string folder)
      : FileChecks(std::move(fileName)), folder_(std::move(folder)) {}

  // Uses `input` up: the mosaic's cells, the edits and the lots are moved out of it, so it cannot
  // be read a second time.
  Project read(ProjectInput& input);

 private:
  void readFlags(const FileList<std::vector<std::uint8_t>>& list, const std::string& place,
                 std::size_t count, IndexLine<bool>& flags) const;
  void readPicture(PictureInput& input, Project& project) const;
  void readPresses(const FileList<std::vector<std::int32_t>>& presses,
                   ProjectPicture& picture) const;
  void readCatalogue(CatalogueInput& input, Project& project) const;
  void readChoices(ProjectInput& input, Project& project) const;
  void readGrid(GridInput& input, GridSettings& grid) const;
  void readMatrix(ProjectInput& input, Project& project) const;
  void readDenied(const FileList<std::vector<DeniedCell>>& denied, MatrixTicks& ticks) const;
  void readEdits(FileList<std::vector<StudEdit>>& edits, Project& project) const;
  void readMosaic(MosaicInput& input, Project& project) const;
  void readRows(FileList<FileRows>& rows, Mosaic& mosaic) const;
  void readOwned(OwnedInput& input, Project& project) const;

  std::string folder_;
  // Set by read() once the project's catalogue is known. The checks of colours, types, ticks, rows
  // and edits take their bounds from its counts, so none of them may run earlier.
  Catalogue catalogue_;
};

void Reader::readFlags(const FileList<std::vector<std::uint8_t>>& list, const std::string& place,
                       std::size_t count, IndexLine<bool>& flags) const {
  // The list must have exactly `count` items. This comes before the loop, which writes flags[i]
  // without a bound of its own.
  array(list, place, count, count);
  for (std::size_t i = 0; i < list.kept.size(); ++i) flags[i] = list.kept[i] != 0;
  // An odd item stands right behind the kept ones, so its index is the number kept: after three
  // kept flags of "colours" it is named as item 3. The other lists here name theirs in the same
  // way.
  if (list.odd) {
    flag(*list.odd, at(place, list.kept.size()));
    oddPassed(at(place, list.kept.size()));
  }
}

void Reader::readPicture(PictureInput& input, Project& project) const {
  keys(input.shape, "picture", {"path", "sha256", "brightness", "adjustments"}, {"studs", "crop"});
  ProjectPicture picture;
  const std::string& path = text(input.path, "picture.path");
  if (path.empty()) fail("picture.path", "it is empty");
  // JSON text is UTF-8, so the path is decoded as such and not in the platform's narrow encoding.
  std::filesystem::path file = std::filesystem::u8path(path);
  // The opposite of StoredPath() in the writer. With the folder /home/p, the stored ../pics/a.bmp
  // becomes /home/pics/a.bmp. Normalising works on the text of the path alone and does not look at
  // the disk.
  if (file.is_relative() && !folder_.empty()) file = std::filesystem::path(folder_) / file;
  picture.path = file.lexically_normal().string();
  picture.sha256 = text(input.sha256, "picture.sha256");
  // Both tests are needed: the length alone would let other characters in, and the search alone
  // would pass a shorter string. Capital A to F are refused too.
  if (picture.sha256.size() != 64 ||
      picture.sha256.find_first_not_of("0123456789abcdef") != std::string::npos) {
    fail("picture.sha256", "it is not 64 lowercase hexadecimal digits");
  }
  if (input.shape.has("studs")) {
    array(input.studs, "picture.studs", 2, 2);
    const std::vector<FileValue>& studs = input.studs.first;
    // The width must be at least 1, while the height may be 0.
    picture.studs = StudCount{static_cast<int>(number(studs[0], "picture.studs[0]", 1, kMaxStuds)),
                              static_cast<int>(number(studs[1], "picture.studs[1]", 0, kMaxStuds))};
  }
  if (input.shape.has("crop")) {
    // Relies on the studs having been taken over just above, so the two blocks must keep this
    // order.
    if (!picture.studs) fail("picture.crop", "only a photo, one with studs, has a crop");
    array(input.crop, "picture.crop", 4, 4);
    const auto side = [&](std::size_t i, std::int64_t low) {
      return static_cast<int>(
          number(input.crop.first[i], at("picture.crop", i), low, kMaxCropSide));
    };
    // x and y start at 0, width and height at 1. Items in braces are evaluated from left to right,
    // so of several bad sides the first one is told.
    picture.crop = PhotoCrop{side(0, 0), side(1, 0), side(2, 1), side(3, 1)};
  }
  keys(input.adjustmentsShape, "picture.adjustments", {"brightness", "contrast", "saturation"});
  // Adds the key to the place, so that a refusal names the one adjustment that is out of range.
  const auto adjustment = [&](const FileValue& value, const char* key) {
    return static_cast<std::int32_t>(
        number(value, "picture.adjustments." + std::string(key), kMinAdjustment, kMaxAdjustment));
  };
  picture.adjustments = {adjustment(input.brightness, "brightness"),
                         adjustment(input.contrast, "contrast"),
                         adjustment(input.saturation, "saturation")};
  readPresses(input.presses, picture);
  project.picture = std::move(picture);
}

// Appends the presses to picture.brightness in the order of the file.
void Reader::readPresses(const FileList<std::vector<std::int32_t>>& presses,
                         ProjectPicture& picture) const {
  array(presses, "picture.brightness", 0, kMaxStudEdits);
  const auto press = [&](std::int64_t step, std::size_t i) {
    // The range check in number() has already refused what lies outside the two steps. This
    // refuses what lies between them, such as 0 or 5.
    if (step != kBrightenStep && step != kDarkenStep) {
      fail(at("picture.brightness", i), "a press is 10 or -10");
    }
    picture.brightness.push_back(static_cast<std::int32_t>(step));
  };
  for (std::size_t i = 0; i < presses.kept.size(); ++i) {
    press(number(presses.kept[i], at("picture.brightness", i), kDarkenStep, kBrightenStep), i);
  }
  // The odd item goes through the same two checks as the kept ones, range first and then step.
  if (presses.odd) {
    const std::size_t i = presses.kept.size();
    press(number(*presses.odd, at("picture.brightness", i), kDarkenStep, kBrightenStep), i);
    oddPassed(at("picture.brightness", i));
  }
}

void Reader::readCatalogue(CatalogueInput& input, Project& project) const {
  // Tested by itself because the keys present decide below which form is read, before keys() gets
  // to see the shape.
  if (input.shape.kind != FileKind::kObject) fail("catalogue", "it is no object");
  ProjectCatalogue& choice = project.catalogue;
  // There are two forms, a catalogue named by "built-in" or one carried along as "file" and
  // "text". When "built-in" is present it decides, and each form is checked against its own set of
  // keys.
  if (input.shape.has("built-in")) {
    keys(input.shape, "catalogue", {"built-in"});
    choice.builtIn = text(input.builtIn, "catalogue.built-in");
    const std::vector<std::string> names = BuiltInCatalogueNames();
    // word() is called only for a name that is not in the list, and its result is dropped: it is
    // there for the refusal.
    if (std::find(names.begin(), names.end(), choice.builtIn) == names.end()) {
      word(input.builtIn, "catalogue.built-in", names);
    }
    return;
  }
  keys(input.shape, "catalogue", {"file", "text"});
  // An empty builtIn marks the form with a file. CatalogueJson() in the writer tests just that to
  // choose what it writes.
  choice.builtIn.clear();
  choice.fileName = std::move(text(input.file, "catalogue.file"));
  choice.text = std::move(text(input.text, "catalogue.text"));
}

// Needs catalogue_ to be set, for the number of colours and of brick types. The fields are checked
// in the order written here, so that order decides which of several faults is told.
void Reader::readChoices(ProjectInput& input, Project& project) const {
  ProjectChoices& choices = project.choices;
  readFlags(input.colours, "colours", catalogue_.ColourCount, choices.colours);
  // word() gives the index of the word in the list, so the order of the words matters: 0 is the
  // first, here "rgb". The other choices of two words below work the same way.
  choices.colourChoice.matching = word(input.matching, "matching", {"rgb", "perceptual"}) == 0
                                      ? Matching::kRgb
                                      : Matching::kPerceptual;
  choices.colourChoice.dithering =
      word(input.dithering, "dithering", {"none", "floyd-steinberg"}) == 0
          ? Dithering::kNone
          : Dithering::kFloydSteinberg;
  readMatrix(input, project);
  choices.layout = word(input.layout, "layout", {"greedy", "fewest"}) == 0
                       ? LayoutStrategy::kGreedy
                       : LayoutStrategy::kFewest;
  choices.studSize =
      static_cast<std::int32_t>(number(input.studSize, "stud-size", kStudSize.low, kStudSize.high));
  readGrid(input.grid, choices.grid);
  choices.format =
      word(input.format, "format", {"bmp", "jpg"}) == 0 ? ResultFormat::kBmp : ResultFormat::kJpg;
  choices.quality = static_cast<std::int32_t>(
      number(input.quality, "quality", kJpegQuality.low, kJpegQuality.high));
  // Stored as a flag: true stands for kMinQty and false for kRemarksOnly, as ChoiceKeys() writes
  // it.
  choices.wantedQuantity = flag(input.wantedQuantity, "wanted-quantity")
                               ? WantedQuantity::kMinQty
                               : WantedQuantity::kRemarksOnly;
  choices.sectionSide = static_cast<std::int32_t>(
      number(input.section, "section", kSectionSide.low, kSectionSide.high));
  choices.paper = word(input.paper, "paper", {"a4", "letter"}) == 0 ? Paper::kA4 : Paper::kLetter;
  choices.previewStud = static_cast<std::int32_t>(
      number(input.previewStud, "preview-stud", kPreviewStud.low, kPreviewStud.high));
  // An optional key that is absent leaves the field as the new Project has it. The writer likewise
  // leaves the key out when nothing is chosen.
  if (input.shape.has("backing")) {
    choices.backing =
        static_cast<std::int32_t>(number(input.backing, "backing", 0, catalogue_.ColourCount - 1));
  }
  if (input.shape.has("baseplate")) {
    choices.baseplate = static_cast<std::int32_t>(number(input.baseplate, "baseplate", 16, 48));
    // The range has let 16 to 48 through, and of these only multiples of 16 stay: 40 leaves a
    // remainder of 8 and is refused. A 0 already fails the range, so a project without a baseplate
    // has to omit the key.
    if (choices.baseplate % 16 != 0) fail("baseplate", "a baseplate is 16, 32 or 48 studs a side");
  }
}

void Reader::readGrid(GridInput& input, GridSettings& grid) const {
  keys(input.shape, "grid", {"on", "x", "y"});
  grid.on = flag(input.on, "grid.on");
  grid.stepX = static_cast<std::int32_t>(number(input.x, "grid.x", kGridStep.low, kGridStep.high));
  grid.stepY = static_cast<std::int32_t>(number(input.y, "grid.y", kGridStep.low, kGridStep.high));
}

// Reads both parts of the ticks: a flag for each brick type, then the single pairs of colour and
// type that are denied.
void Reader::readMatrix(ProjectInput& input, Project& project) const {
  MatrixTicks& ticks = project.choices.ticks;
  readFlags(input.types, "types", catalogue_.BrickTypeCount, ticks.row);
  readDenied(input.denied, ticks);
}

void Reader::readDenied(const FileList<std::vector<DeniedCell>>& denied, MatrixTicks& ticks) const {
  // One item for each pair at most, so 3 colours and 4 types allow 12. The cast comes first so
  // that the product is worked out in std::size_t.
  const auto cells = static_cast<std::size_t>(catalogue_.ColourCount) * catalogue_.BrickTypeCount;
  array(denied, "denied", 0, cells);
  for (std::size_t i = 0; i < denied.kept.size(); ++i) {
    const std::string place = at("denied", i);
    const auto c = number(denied.kept[i][0], at(place, 0), 0, catalogue_.ColourCount - 1);
    const auto t = number(denied.kept[i][1], at(place, 1), 0, catalogue_.BrickTypeCount - 1);
    // Ticks are only ever cleared here. A pair that is not listed keeps the value it has in the
    // new Project, and a pair listed twice is cleared twice with the same result.
    ticks.cell[c][t] = false;
  }
  if (denied.odd) {
    const std::string place = at("denied", denied.kept.size());
    array(*denied.odd, place, 2, 2);
    // Called for the check alone; the numbers are not stored.
    number(denied.odd->first[0], at(place, 0), 0, catalogue_.ColourCount - 1);
    number(denied.odd->first[1], at(place, 1), 0, catalogue_.BrickTypeCount - 1);
    oddPassed(place);
  }
}

// Must run after readMosaic(), whose width and height bound the edits.
void Reader::readEdits(FileList<std::vector<StudEdit>>& edits, Project& project) const {
  array(edits, "edits", 0, kMaxStudEdits);
  // The fallback sides only give `highs` a value: without a mosaic, a list with items in it is
  // refused just below.
  const std::int64_t width = project.mosaic ? project.mosaic->width : kMaxPictureSide;
  const std::int64_t height = project.mosaic ? project.mosaic->height : kMaxPictureSide;
  if (edits.items > 0 && !project.mosaic) fail("edits", "there are edits but no mosaic");
  // The highest value allowed for x, y and colour, in the order of the parts. A mosaic 48 wide
  // allows x up to 47.
  const std::int64_t highs[3] = {width - 1, height - 1, catalogue_.ColourCount - 1};
  for (std::size_t i = 0; i < edits.kept.size(); ++i) {
    const StudEdit& edit = edits.kept[i];
    const std::int32_t parts[3] = {edit.x, edit.y, edit.colour};
    for (std::size_t p = 0; p < 3; ++p) {
      // The comparison comes first so that the text of the place is built only for a part that is
      // out of range. number() then makes the refusal.
      if (parts[p] < 0 || parts[p] > highs[p]) number(parts[p], at(at("edits", i), p), 0, highs[p]);
    }
  }
  if (edits.odd) {
    const std::string place = at("edits", edits.kept.size());
    array(*edits.odd, place, 3, 3);
    for (std::size_t p = 0; p < 3; ++p) number(edits.odd->first[p], at(place, p), 0, highs[p]);
    oddPassed(place);
  }
  project.edits = std::move(edits.kept);
}

// Both sides are checked before the rows, since readRows() measures the rows against them.
void Reader::readMosaic(MosaicInput& input, Project& project) const {
  keys(input.shape, "mosaic", {"width", "height", "rows"});
  const auto width =
      static_cast<std::int32_t>(number(input.width, "mosaic.width", 1, kMaxPictureSide));
  const auto height =
      static_cast<std::int32_t>(number(input.height, "mosaic.height", 1, kMaxPictureSide));
  Mosaic mosaic{width, height, {}};
  readRows(input.rows, mosaic);
  project.mosaic = std::move(mosaic);
}

// The kept cells of all rows lie in one run, row after row, and move into the mosaic as they are.
// ProjectText() later finds a row at y times the width, which holds only if each row has exactly
// that length.
void Reader::readRows(FileList<FileRows>& rows, Mosaic& mosaic) const {
  const auto width = static_cast<std::size_t>(mosaic.width);
  array(rows, "mosaic.rows", mosaic.height, mosaic.height);
  const std::int64_t high = catalogue_.ColourCount - 1;
  // Runs on through all rows without being set again. With a width of 3, row 2 begins at cell 6.
  const std::uint8_t* cell = rows.kept.cells.data();
  for (std::size_t y = 0; y < rows.kept.size(); ++y) {
    const std::string place = at("mosaic.rows", y);
    // Comes before the cells of the row are visited: a row of another length would shift each
    // later row against its place.
    array(FileKind::kArray, rows.kept.lengths[y], place, width, width);
    for (std::size_t x = 0; x < width; ++x, ++cell) {
      // The common case first: an index of the catalogue, checked without building a place.
      if (*cell > high) number(*cell, at(place, x), 0, high);
    }
  }
  if (rows.odd) {
    const std::string place = at("mosaic.rows", rows.kept.size());
    array(*rows.odd, place, width, width);
    for (std::size_t x = 0; x < width; ++x) number(rows.odd->first[x], at(place, x), 0, high);
    oddPassed(place);
  }
  mosaic.cells = std::move(rows.kept.cells);
}

// Lots are checked where they lie and then moved over as a whole, so the numbers that number()
// returns for kept lots are not needed.
void Reader::readOwned(OwnedInput& input, Project& project) const {
  keys(input.shape, "owned", {"file", "lots", "limit-colours"});
  ProjectOwned owned;
  owned.fileName = std::move(text(input.file, "owned.file"));
  owned.limitColours = flag(input.limitColours, "owned.limit-colours");
  FileList<std::vector<InventoryLot>>& lots = input.lots;
  array(lots, "owned.lots", 0, kMaxStudEdits);
  // Judges the lot as a whole, after its single numbers have passed. An empty answer from
  // LotProblem() means there is nothing to refuse.
  const auto check = [&](const InventoryLot& lot, const std::string& place) {
    if (const std::string problem = LotProblem(lot); !problem.empty()) fail(place, problem);
  };
  for (std::size_t i = 0; i < lots.kept.size(); ++i) {
    const std::string place = at("owned.lots", i);
    const InventoryLot& lot = lots.kept[i];
    number(lot.BrickLinkColour, at(place, 2), 0, INT32_MAX);
    number(lot.Quantity, at(place, 3), 1, kMaxLotQuantity);
    check(lot, place);
  }
  if (lots.odd) {
    const std::string place = at("owned.lots", lots.kept.size());
    array(*lots.odd, place, 4, 4);
    std::vector<FileValue>& item = lots.odd->first;
    InventoryLot lot;
    // The four items are type, part number, colour and quantity, the order in which AppendOwned()
    // writes them.
    lot.ItemType = text(item[0], at(place, 0));
    lot.PartNumber = text(item[1], at(place, 1));
    lot.BrickLinkColour = static_cast<std::int32_t>(number(item[2], at(place, 2), 0, INT32_MAX));
    lot.Quantity = number(item[3], at(place, 3), 1, kMaxLotQuantity);
    check(lot, place);
    oddPassed(place);
  }
  owned.lots = std::move(lots.kept);
  project.owned = std::move(owned);
}

// The order of the steps matters. The catalogue comes before the choices, the mosaic and the
// edits, which take their bounds from it, and the mosaic comes before the edits, which must lie
// inside it.
Project Reader::read(ProjectInput& input) {
  if (input.shape.kind != FileKind::kObject) fail("", "it holds no JSON object");
  if (!input.shape.has("tilemond-project"))
    fail("", "it is no Tilemond project (\"tilemond-project\" is missing)");
  const FileValue& version = input.version;
  // A positive version past 64 signed bits reads as a negative one here, as it always has.
  const std::int64_t asSigned = version.kind == FileKind::kUnsigned
                                    ? static_cast<std::int64_t>(version.positive)
                                    : version.whole;
  // Judged before the set of keys, so a newer project that lacks a required key is told about its
  // version and not about the key. What is not a whole number falls through to the check below.
  if (version.isWhole() && asSigned > kProjectVersion) {
    fail("tilemond-project", "it is of version " + version.wholeText() +
                                 ", made by a newer Tilemond; this one reads version " +
                                 std::to_string(kProjectVersion));
  }
  // Low and high are the same, so exactly one version is accepted; an older one is refused here.
  number(version, "tilemond-project", kProjectVersion, kProjectVersion);
  keys(input.shape, "", RequiredProjectKeys(), OptionalProjectKeys());
  Project project;
  if (input.shape.has("picture")) readPicture(input.picture, project);
  readCatalogue(input.catalogue, project);
  // An Error from building the catalogue is turned into a refusal that names the "catalogue" key.
  try {
    catalogue_ = CatalogueOf(project.catalogue);
  } catch (const Error& error) {
    fail("catalogue", error.what());
  }
  readChoices(input, project);
  if (input.shape.has("mosaic")) readMosaic(input.mosaic, project);
  readEdits(input.edits, project);
  if (input.shape.has("owned")) readOwned(input.owned, project);
  return project;
}

}  // namespace

Project ParseProject(std::span<const std::uint8_t> bytes, const std::string& fileName,
                     const std::string& folder) {
  // Repeats the test of ReadProjectFile(), because bytes can also be handed in directly.
  if (bytes.size() > kMaxProjectFileBytes) {
    throw ProjectRefusal(fileName,
                         "it is larger than " + std::to_string(kMaxProjectFileBytes) + " bytes");
  }
  ProjectInput input;
  std::string fault;
  // Nothing is taken over until the whole text has streamed through, so a fault of syntax or
  // limits is told before one of content.
  if (!StreamProject(bytes, input, fault)) throw ProjectRefusal(fileName, fault);
  return Reader(fileName, folder).read(input);
}

// A bare file name gives an empty folder. Reading then leaves a relative picture path alone, and
// writing takes the current directory as the base.
std::string ProjectFolder(const std::string& projectPath) {
  return std::filesystem::path(projectPath).parent_path().string();
}

Project ReadProjectFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // Spares loading a file that is too large. When the size cannot be told the reading goes on, and
  // ParseProject() measures the bytes themselves.
  if (!ec && size > kMaxProjectFileBytes) {
    throw ProjectRefusal(path,
                         "it is larger than " + std::to_string(kMaxProjectFileBytes) + " bytes");
  }
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  return ParseProject(bytes, path, ProjectFolder(path));
}

}  // namespace tilemond
