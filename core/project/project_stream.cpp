// The stream of a project file's values into a ProjectInput: nlohmann's SAX events go to the
// slot of the place they are at (a key of the project, an item of its arrays), which keeps of
// each value what the reader's checks look at. What lies where no check looks (inside an
// unknown key, inside a number's place) is walked for the limits alone.
#include "core/project/project_stream.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/project/file_slots.h"
#include "core/project/project_limits.h"

namespace tilemond {

namespace {

using Json = nlohmann::json;

// The slots of every place of a project, over `input`.
class InputSlots {
 public:
  explicit InputSlots(ProjectInput& input) : in_(input) {}
  Slot& root() { return root_; }

 private:
  ProjectInput& in_;
  PictureInput& pic_ = in_.picture;
  ValueSlot path_{pic_.path}, sha256_{pic_.sha256}, studs_{pic_.studs, 2}, crop_{pic_.crop, 4};
  ValueSlot brightness_{pic_.brightness}, contrast_{pic_.contrast}, saturation_{pic_.saturation};
  ObjectSlot adjustments_{
      pic_.adjustmentsShape,
      {{"brightness", &brightness_}, {"contrast", &contrast_}, {"saturation", &saturation_}}};
  ListSlot<std::vector<std::int32_t>> presses_{pic_.presses};
  ObjectSlot picture_{pic_.shape,
                      {{"path", &path_},
                       {"sha256", &sha256_},
                       {"studs", &studs_},
                       {"crop", &crop_},
                       {"brightness", &presses_},
                       {"adjustments", &adjustments_}}};
  ValueSlot builtIn_{in_.catalogue.builtIn}, file_{in_.catalogue.file}, text_{in_.catalogue.text};
  ObjectSlot catalogue_{in_.catalogue.shape,
                        {{"built-in", &builtIn_}, {"file", &file_}, {"text", &text_}}};
  ListSlot<std::vector<std::uint8_t>> colours_{in_.colours}, types_{in_.types};
  ListSlot<std::vector<DeniedCell>> denied_{in_.denied, 2};
  ValueSlot version_{in_.version}, matching_{in_.matching}, dithering_{in_.dithering};
  ValueSlot layout_{in_.layout}, studSize_{in_.studSize}, format_{in_.format};
  ValueSlot quality_{in_.quality}, wantedQuantity_{in_.wantedQuantity}, section_{in_.section};
  ValueSlot paper_{in_.paper}, previewStud_{in_.previewStud};
  ValueSlot backing_{in_.backing}, baseplate_{in_.baseplate};
  ValueSlot on_{in_.grid.on}, x_{in_.grid.x}, y_{in_.grid.y};
  ObjectSlot grid_{in_.grid.shape, {{"on", &on_}, {"x", &x_}, {"y", &y_}}};
  ListSlot<std::vector<StudEdit>> edits_{in_.edits, 3};
  ValueSlot width_{in_.mosaic.width}, height_{in_.mosaic.height};
  ListSlot<FileRows> rows_{in_.mosaic.rows, kMaxPictureSide};
  ObjectSlot mosaic_{in_.mosaic.shape,
                     {{"width", &width_}, {"height", &height_}, {"rows", &rows_}}};
  ValueSlot ownedFile_{in_.owned.file}, limitColours_{in_.owned.limitColours};
  ListSlot<std::vector<InventoryLot>> lots_{in_.owned.lots, 4};
  ObjectSlot owned_{in_.owned.shape,
                    {{"file", &ownedFile_}, {"limit-colours", &limitColours_}, {"lots", &lots_}}};
  ObjectSlot root_{in_.shape,
                   {{"tilemond-project", &version_},
                    {"picture", &picture_},
                    {"catalogue", &catalogue_},
                    {"colours", &colours_},
                    {"matching", &matching_},
                    {"dithering", &dithering_},
                    {"types", &types_},
                    {"denied", &denied_},
                    {"layout", &layout_},
                    {"stud-size", &studSize_},
                    {"grid", &grid_},
                    {"format", &format_},
                    {"quality", &quality_},
                    {"wanted-quantity", &wantedQuantity_},
                    {"section", &section_},
                    {"paper", &paper_},
                    {"preview-stud", &previewStud_},
                    {"backing", &backing_},
                    {"baseplate", &baseplate_},
                    {"edits", &edits_},
                    {"mosaic", &mosaic_},
                    {"owned", &owned_}}};
};

// The file's one value, the project's object.
class Document final : public Frame {
 public:
  explicit Document(Slot& root) : root_(&root) {}
  Slot* item(const std::string* /*key*/) override { return std::exchange(root_, nullptr); }

 private:
  Slot* root_;
};

// nlohmann's events, each checked against the limits, then given to the slot of its place.
class Stream final : public nlohmann::json_sax<Json> {
 public:
  explicit Stream(Frame& document) : levels_{{&document, nullptr, false}} {}

  ProjectLimits limits;

  bool null() override { return scalar(FileKind::kNull); }
  bool boolean(bool value) override {
    value_.flag = value;
    return scalar(FileKind::kFlag);
  }
  bool number_integer(number_integer_t value) override {
    value_.whole = value;
    return scalar(FileKind::kSigned);
  }
  bool number_unsigned(number_unsigned_t value) override {
    value_.positive = value;
    return scalar(FileKind::kUnsigned);
  }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override {
    return scalar(FileKind::kFloat);
  }
  bool string(string_t& value) override {
    if (!limits.text(value)) return false;
    value_.text = std::move(value);
    return scalar(FileKind::kString);
  }
  // JSON text holds no binary values.
  bool binary(binary_t& /*value*/) override { return scalar(FileKind::kNull); }
  bool start_object(std::size_t /*size*/) override { return open(FileKind::kObject); }
  bool key(string_t& name) override {
    if (!limits.key(name)) return false;
    Level& level = levels_.back();
    if (level.frame) level.pending = level.frame->item(&name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t /*size*/) override { return open(FileKind::kArray); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) override {
    limits.parseError(position, error.what());
    return false;
  }

 private:
  // An array or object being read: the frame of its items (none where they are skipped) and,
  // in an object, the slot its last key chose.
  struct Level {
    Frame* frame;
    Slot* pending;
    bool object;
  };

  // The slot of the value that begins now.
  Slot* next() {
    Level& level = levels_.back();
    if (level.object) return std::exchange(level.pending, nullptr);
    return level.frame ? level.frame->item(nullptr) : nullptr;
  }
  bool scalar(FileKind kind) {
    if (!limits.value()) return false;
    value_.kind = kind;
    if (Slot* slot = next()) slot->scalar(value_);
    return true;
  }
  bool open(FileKind kind) {
    if (!limits.open()) return false;
    Slot* slot = next();
    levels_.push_back({slot ? slot->open(kind) : nullptr, nullptr, kind == FileKind::kObject});
    return true;
  }
  bool close() {
    limits.close();
    if (levels_.back().frame) levels_.back().frame->close();
    levels_.pop_back();
    return true;
  }

  std::vector<Level> levels_;
  FileValue value_;
};

}  // namespace

bool StreamProject(std::span<const std::uint8_t> bytes, ProjectInput& input, std::string& fault) {
  InputSlots slots(input);
  Document document(slots.root());
  Stream stream(document);
  if (Json::sax_parse(bytes.begin(), bytes.end(), &stream)) return true;
  fault = stream.limits.fault;
  return false;
}

}  // namespace tilemond
