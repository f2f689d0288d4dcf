// Reading a project file: the bytes are first walked without building anything (nesting,
// string lengths, array lengths), then parsed, then every key is checked and taken over.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/brightness.h"
#include "core/project/project_file.h"

namespace tilemond {

namespace {

using Json = nlohmann::json;

// The keys of a project, the ones it must have and the ones it may have.
const std::set<std::string>& RequiredKeys() {
  static const std::set<std::string> keys = {
      "tilemond-project", "catalogue", "colours",   "matching",     "dithering", "types",
      "denied",           "layout",    "stud-size", "grid",         "format",    "quality",
      "wanted-quantity",  "section",   "paper",     "preview-stud", "edits"};
  return keys;
}
const std::set<std::string>& OptionalKeys() {
  static const std::set<std::string> keys = {"picture", "mosaic", "owned", "backing", "baseplate"};
  return keys;
}

// "The project "FILE" cannot be opened: FAULT."
Error Refusal(const std::string& fileName, std::string fault) {
  if (!fault.empty() && fault.back() == '.') fault.pop_back();
  return Error(ErrorKind::kSentence, fileName,
               "The project \"" + fileName + "\" cannot be opened: " + fault + ".");
}

// The first walk over the bytes: refuses nesting, strings and arrays beyond what a project
// holds, so that a hostile file costs no more than one pass before it is refused.
class Limits : public nlohmann::json_sax<Json> {
 public:
  std::string fault;

  bool null() override { return count(); }
  bool boolean(bool /*value*/) override { return count(); }
  bool number_integer(number_integer_t /*value*/) override { return count(); }
  bool number_unsigned(number_unsigned_t /*value*/) override { return count(); }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return count(); }
  bool string(string_t& value) override { return text(value) && count(); }
  bool binary(binary_t& /*value*/) override { return count(); }
  bool start_object(std::size_t /*size*/) override { return open(); }
  bool key(string_t& value) override {
    // A key of its own at the top would cost a tree of whatever it holds before the reader
    // refused it.
    if (items_.size() == 1 && !RequiredKeys().contains(value) && !OptionalKeys().contains(value)) {
      fault = value + ": this key is unknown to this version of Tilemond";
      return false;
    }
    return text(value);
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t /*size*/) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) override {
    fault = "it is no JSON (at byte " + std::to_string(position) + "): " + Plain(error.what());
    return false;
  }

 private:
  // nlohmann's message without its "[json.exception.parse_error.101] " prefix.
  static std::string Plain(const std::string& message) {
    const std::size_t bracket = message.find("] ");
    return bracket == std::string::npos ? message : message.substr(bracket + 2);
  }
  bool open() {
    if (!count()) return false;
    if (static_cast<int>(items_.size()) == kMaxProjectDepth) {
      fault =
          "it nests arrays and objects deeper than " + std::to_string(kMaxProjectDepth) + " levels";
      return false;
    }
    items_.push_back(0);
    return true;
  }
  bool close() {
    items_.pop_back();
    return true;
  }
  // One more value in the array or object being read.
  bool count() {
    if (++values_ > kMaxProjectValues) {
      fault = "it holds more than " + std::to_string(kMaxProjectValues) + " values";
      return false;
    }
    if (!items_.empty() && ++items_.back() > kMaxStudEdits) {
      fault = "an array or object holds more than " + std::to_string(kMaxStudEdits) + " items";
      return false;
    }
    return true;
  }
  bool text(const string_t& value) {
    if (value.size() <= kMaxCatalogueFileBytes) return true;
    fault = "a string is longer than " + std::to_string(kMaxCatalogueFileBytes) + " bytes";
    return false;
  }

  std::vector<std::size_t> items_;
  std::size_t values_ = 0;
};

// Takes the values of a parsed project over, each checked, naming its place in a refusal.
class Reader {
 public:
  Reader(std::string fileName, std::string folder)
      : fileName_(std::move(fileName)), folder_(std::move(folder)) {}

  Project read(const Json& root);

 private:
  [[noreturn]] void fail(const std::string& place, const std::string& fault) const {
    throw Refusal(fileName_, (place.empty() ? "" : place + ": ") + fault);
  }
  // `object` with exactly the keys `required` and any of `optional`.
  void keys(const Json& object, const std::string& place, const std::set<std::string>& required,
            const std::set<std::string>& optional = {}) const;
  static std::string at(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
  }
  static std::string at(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
  }
  std::int64_t number(const Json& value, const std::string& place, std::int64_t low,
                      std::int64_t high) const;
  bool flag(const Json& value, const std::string& place) const;
  const std::string& text(const Json& value, const std::string& place) const;
  const Json& array(const Json& value, const std::string& place, std::size_t low,
                    std::size_t high) const;
  // One of `words`, returned as its index.
  std::size_t word(const Json& value, const std::string& place,
                   const std::vector<std::string>& words) const;
  void readPicture(const Json& value, Project& project) const;
  void readCatalogue(const Json& value, Project& project) const;
  void readChoices(const Json& root, Project& project) const;
  void readMatrix(const Json& root, Project& project) const;
  void readEdits(const Json& value, Project& project) const;
  void readMosaic(const Json& value, Project& project) const;
  void readOwned(const Json& value, Project& project) const;

  std::string fileName_;
  std::string folder_;
  Catalogue catalogue_;
};

void Reader::keys(const Json& object, const std::string& place,
                  const std::set<std::string>& required,
                  const std::set<std::string>& optional) const {
  if (!object.is_object()) fail(place, "it is no object");
  for (const std::string& key : required) {
    if (!object.contains(key)) fail(place, "the key \"" + key + "\" is missing");
  }
  for (const auto& [key, value] : object.items()) {
    if (!required.contains(key) && !optional.contains(key)) {
      fail(at(place, key), "this key is unknown to this version of Tilemond");
    }
  }
}

std::int64_t Reader::number(const Json& value, const std::string& place, std::int64_t low,
                            std::int64_t high) const {
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  if (!value.is_number_integer()) fail(place, "it is no whole number " + range);
  // An unsigned value may lie past the signed range; it is compared as one.
  const bool inRange = value.is_number_unsigned()
                           ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high) &&
                                 static_cast<std::int64_t>(value.get<std::uint64_t>()) >= low
                           : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
  if (!inRange) fail(place, value.dump() + " is out of range " + range);
  return value.get<std::int64_t>();
}

bool Reader::flag(const Json& value, const std::string& place) const {
  if (!value.is_boolean()) fail(place, "it is neither true nor false");
  return value.get<bool>();
}

const std::string& Reader::text(const Json& value, const std::string& place) const {
  if (!value.is_string()) fail(place, "it is no string");
  return value.get_ref<const std::string&>();
}

const Json& Reader::array(const Json& value, const std::string& place, std::size_t low,
                          std::size_t high) const {
  if (!value.is_array()) fail(place, "it is no array");
  if (value.size() < low || value.size() > high) {
    fail(place, "it holds " + std::to_string(value.size()) + " items, not " +
                    (low == high ? std::to_string(low)
                                 : std::to_string(low) + ".." + std::to_string(high)));
  }
  return value;
}

std::size_t Reader::word(const Json& value, const std::string& place,
                         const std::vector<std::string>& words) const {
  const std::string& chosen = text(value, place);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (chosen == words[i]) return i;
  }
  std::string list;
  for (const std::string& w : words) list += (list.empty() ? "\"" : " or \"") + w + "\"";
  fail(place, "\"" + chosen + "\" is not " + list);
}

void Reader::readPicture(const Json& value, Project& project) const {
  keys(value, "picture", {"path", "sha256", "brightness", "adjustments"}, {"studs", "crop"});
  ProjectPicture picture;
  const std::string& path = text(value["path"], "picture.path");
  if (path.empty()) fail("picture.path", "it is empty");
  std::filesystem::path file = std::filesystem::u8path(path);
  if (file.is_relative() && !folder_.empty()) file = std::filesystem::path(folder_) / file;
  picture.path = file.lexically_normal().string();
  picture.sha256 = text(value["sha256"], "picture.sha256");
  if (picture.sha256.size() != 64 ||
      picture.sha256.find_first_not_of("0123456789abcdef") != std::string::npos) {
    fail("picture.sha256", "it is not 64 lowercase hexadecimal digits");
  }
  if (value.contains("studs")) {
    const Json& studs = array(value["studs"], "picture.studs", 2, 2);
    picture.studs = StudCount{static_cast<int>(number(studs[0], "picture.studs[0]", 1, kMaxStuds)),
                              static_cast<int>(number(studs[1], "picture.studs[1]", 0, kMaxStuds))};
  }
  if (value.contains("crop")) {
    if (!picture.studs) fail("picture.crop", "only a photo, one with studs, has a crop");
    const Json& crop = array(value["crop"], "picture.crop", 4, 4);
    const auto side = [&](std::size_t i, std::int64_t low) {
      return static_cast<int>(number(crop[i], at("picture.crop", i), low, kMaxCropSide));
    };
    picture.crop = PhotoCrop{side(0, 0), side(1, 0), side(2, 1), side(3, 1)};
  }
  const Json& adjustments = value["adjustments"];
  keys(adjustments, "picture.adjustments", {"brightness", "contrast", "saturation"});
  const auto adjustment = [&](const char* key) {
    return static_cast<std::int32_t>(number(adjustments[key],
                                            "picture.adjustments." + std::string(key),
                                            kMinAdjustment, kMaxAdjustment));
  };
  picture.adjustments = {adjustment("brightness"), adjustment("contrast"),
                         adjustment("saturation")};
  const Json& presses = array(value["brightness"], "picture.brightness", 0, kMaxStudEdits);
  for (std::size_t i = 0; i < presses.size(); ++i) {
    const std::int64_t step =
        number(presses[i], at("picture.brightness", i), kDarkenStep, kBrightenStep);
    if (step != kBrightenStep && step != kDarkenStep) {
      fail(at("picture.brightness", i), "a press is 10 or -10");
    }
    picture.brightness.push_back(static_cast<std::int32_t>(step));
  }
  project.picture = std::move(picture);
}

void Reader::readCatalogue(const Json& value, Project& project) const {
  if (!value.is_object()) fail("catalogue", "it is no object");
  ProjectCatalogue& choice = project.catalogue;
  if (value.contains("built-in")) {
    keys(value, "catalogue", {"built-in"});
    choice.builtIn = text(value["built-in"], "catalogue.built-in");
    const std::vector<std::string> names = BuiltInCatalogueNames();
    if (std::find(names.begin(), names.end(), choice.builtIn) == names.end()) {
      word(value["built-in"], "catalogue.built-in", names);
    }
    return;
  }
  keys(value, "catalogue", {"file", "text"});
  choice.builtIn.clear();
  choice.fileName = text(value["file"], "catalogue.file");
  choice.text = text(value["text"], "catalogue.text");
}

void Reader::readChoices(const Json& root, Project& project) const {
  ProjectChoices& choices = project.choices;
  const Json& colours =
      array(root["colours"], "colours", catalogue_.ColourCount, catalogue_.ColourCount);
  for (std::size_t c = 0; c < colours.size(); ++c) {
    choices.colours[c] = flag(colours[c], at("colours", c));
  }
  choices.colourChoice.matching = word(root["matching"], "matching", {"rgb", "perceptual"}) == 0
                                      ? Matching::kRgb
                                      : Matching::kPerceptual;
  choices.colourChoice.dithering =
      word(root["dithering"], "dithering", {"none", "floyd-steinberg"}) == 0
          ? Dithering::kNone
          : Dithering::kFloydSteinberg;
  readMatrix(root, project);
  choices.layout = word(root["layout"], "layout", {"greedy", "fewest"}) == 0
                       ? LayoutStrategy::kGreedy
                       : LayoutStrategy::kFewest;
  choices.studSize = static_cast<std::int32_t>(
      number(root["stud-size"], "stud-size", kStudSize.low, kStudSize.high));
  const Json& grid = root["grid"];
  keys(grid, "grid", {"on", "x", "y"});
  choices.grid.on = flag(grid["on"], "grid.on");
  choices.grid.stepX =
      static_cast<std::int32_t>(number(grid["x"], "grid.x", kGridStep.low, kGridStep.high));
  choices.grid.stepY =
      static_cast<std::int32_t>(number(grid["y"], "grid.y", kGridStep.low, kGridStep.high));
  choices.format =
      word(root["format"], "format", {"bmp", "jpg"}) == 0 ? ResultFormat::kBmp : ResultFormat::kJpg;
  choices.quality = static_cast<std::int32_t>(
      number(root["quality"], "quality", kJpegQuality.low, kJpegQuality.high));
  choices.wantedQuantity = flag(root["wanted-quantity"], "wanted-quantity")
                               ? WantedQuantity::kMinQty
                               : WantedQuantity::kRemarksOnly;
  choices.sectionSide = static_cast<std::int32_t>(
      number(root["section"], "section", kSectionSide.low, kSectionSide.high));
  choices.paper = word(root["paper"], "paper", {"a4", "letter"}) == 0 ? Paper::kA4 : Paper::kLetter;
  choices.previewStud = static_cast<std::int32_t>(
      number(root["preview-stud"], "preview-stud", kPreviewStud.low, kPreviewStud.high));
  if (root.contains("backing")) {
    choices.backing = static_cast<std::int32_t>(
        number(root["backing"], "backing", 0, catalogue_.ColourCount - 1));
  }
  if (root.contains("baseplate")) {
    choices.baseplate = static_cast<std::int32_t>(number(root["baseplate"], "baseplate", 16, 48));
    if (choices.baseplate % 16 != 0) fail("baseplate", "a baseplate is 16, 32 or 48 studs a side");
  }
}

void Reader::readMatrix(const Json& root, Project& project) const {
  MatrixTicks& ticks = project.choices.ticks;
  const Json& types =
      array(root["types"], "types", catalogue_.BrickTypeCount, catalogue_.BrickTypeCount);
  for (std::size_t t = 0; t < types.size(); ++t) ticks.row[t] = flag(types[t], at("types", t));
  const auto cells = static_cast<std::size_t>(catalogue_.ColourCount) * catalogue_.BrickTypeCount;
  const Json& denied = array(root["denied"], "denied", 0, cells);
  for (std::size_t i = 0; i < denied.size(); ++i) {
    const std::string place = at("denied", i);
    const Json& pair = array(denied[i], place, 2, 2);
    const auto c = number(pair[0], at(place, 0), 0, catalogue_.ColourCount - 1);
    const auto t = number(pair[1], at(place, 1), 0, catalogue_.BrickTypeCount - 1);
    ticks.cell[c][t] = false;
  }
}

void Reader::readEdits(const Json& value, Project& project) const {
  const Json& edits = array(value, "edits", 0, kMaxStudEdits);
  const std::int64_t width = project.mosaic ? project.mosaic->width : kMaxPictureSide;
  const std::int64_t height = project.mosaic ? project.mosaic->height : kMaxPictureSide;
  if (!edits.empty() && !project.mosaic) fail("edits", "there are edits but no mosaic");
  project.edits.reserve(edits.size());
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const std::string place = at("edits", i);
    const Json& edit = array(edits[i], place, 3, 3);
    project.edits.push_back(
        {static_cast<std::int32_t>(number(edit[0], at(place, 0), 0, width - 1)),
         static_cast<std::int32_t>(number(edit[1], at(place, 1), 0, height - 1)),
         static_cast<std::int32_t>(number(edit[2], at(place, 2), 0, catalogue_.ColourCount - 1))});
  }
}

void Reader::readMosaic(const Json& value, Project& project) const {
  keys(value, "mosaic", {"width", "height", "rows"});
  const auto width =
      static_cast<std::int32_t>(number(value["width"], "mosaic.width", 1, kMaxPictureSide));
  const auto height =
      static_cast<std::int32_t>(number(value["height"], "mosaic.height", 1, kMaxPictureSide));
  const Json& rows = array(value["rows"], "mosaic.rows", height, height);
  Mosaic mosaic{width, height, {}};
  mosaic.cells.reserve(static_cast<std::size_t>(width) * height);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::string place = at("mosaic.rows", y);
    const Json& row = array(rows[y], place, width, width);
    for (std::size_t x = 0; x < row.size(); ++x) {
      const Json& cell = row[x];
      // The common case first: a small index, checked without building a message.
      if (cell.is_number_unsigned() &&
          cell.get<std::uint64_t>() < static_cast<std::uint64_t>(catalogue_.ColourCount)) {
        mosaic.cells.push_back(static_cast<std::uint8_t>(cell.get<std::uint64_t>()));
        continue;
      }
      number(cell, at(place, x), 0, catalogue_.ColourCount - 1);
    }
  }
  project.mosaic = std::move(mosaic);
}

void Reader::readOwned(const Json& value, Project& project) const {
  keys(value, "owned", {"file", "lots", "limit-colours"});
  ProjectOwned owned;
  owned.fileName = text(value["file"], "owned.file");
  owned.limitColours = flag(value["limit-colours"], "owned.limit-colours");
  const Json& lots = array(value["lots"], "owned.lots", 0, kMaxStudEdits);
  owned.lots.reserve(lots.size());
  for (std::size_t i = 0; i < lots.size(); ++i) {
    const std::string place = at("owned.lots", i);
    const Json& item = array(lots[i], place, 4, 4);
    InventoryLot lot;
    lot.ItemType = text(item[0], at(place, 0));
    lot.PartNumber = text(item[1], at(place, 1));
    lot.BrickLinkColour = static_cast<std::int32_t>(number(item[2], at(place, 2), 0, INT32_MAX));
    lot.Quantity = number(item[3], at(place, 3), 1, kMaxLotQuantity);
    if (const std::string problem = LotProblem(lot); !problem.empty()) fail(place, problem);
    owned.lots.push_back(std::move(lot));
  }
  project.owned = std::move(owned);
}

Project Reader::read(const Json& root) {
  if (!root.is_object()) fail("", "it holds no JSON object");
  if (!root.contains("tilemond-project"))
    fail("", "it is no Tilemond project (\"tilemond-project\" is missing)");
  const Json& version = root["tilemond-project"];
  if (version.is_number_integer() && version.get<std::int64_t>() > kProjectVersion) {
    fail("tilemond-project", "it is of version " + version.dump() +
                                 ", made by a newer Tilemond; this one reads version " +
                                 std::to_string(kProjectVersion));
  }
  number(version, "tilemond-project", kProjectVersion, kProjectVersion);
  keys(root, "", RequiredKeys(), OptionalKeys());
  Project project;
  if (root.contains("picture")) readPicture(root["picture"], project);
  readCatalogue(root["catalogue"], project);
  try {
    catalogue_ = CatalogueOf(project.catalogue);
  } catch (const Error& error) {
    fail("catalogue", error.what());
  }
  readChoices(root, project);
  if (root.contains("mosaic")) readMosaic(root["mosaic"], project);
  readEdits(root["edits"], project);
  if (root.contains("owned")) readOwned(root["owned"], project);
  return project;
}

}  // namespace

Project ParseProject(std::span<const std::uint8_t> bytes, const std::string& fileName,
                     const std::string& folder) {
  const auto refuse = [&fileName](const std::string& fault) { return Refusal(fileName, fault); };
  if (bytes.size() > kMaxProjectFileBytes) {
    throw refuse("it is larger than " + std::to_string(kMaxProjectFileBytes) + " bytes");
  }
  Limits limits;
  if (!Json::sax_parse(bytes.begin(), bytes.end(), &limits)) throw refuse(limits.fault);
  const Json root = Json::parse(bytes.begin(), bytes.end());
  return Reader(fileName, folder).read(root);
}

std::string ProjectFolder(const std::string& projectPath) {
  return std::filesystem::path(projectPath).parent_path().string();
}

Project ReadProjectFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxProjectFileBytes) {
    throw Refusal(path, "it is larger than " + std::to_string(kMaxProjectFileBytes) + " bytes");
  }
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  return ParseProject(bytes, path, ProjectFolder(path));
}

}  // namespace tilemond
