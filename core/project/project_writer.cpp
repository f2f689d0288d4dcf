// Writing a project file: one key a line, small values on the line of their key, the mosaic one
// row a line, so that the file reads and compares well as text.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/project/project_file.h"

namespace tilemond {

namespace {

using Json = nlohmann::json;

// A value as compact JSON; a string that is not UTF-8 cannot be written.
std::string Dump(const Json& value, const std::string& what) {
  // The strict handler throws a type_error on bytes that are not UTF-8, where the other handlers
  // would replace or drop them and so change the text. `what` tells the user which part is at
  // fault.
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::strict);
  } catch (const Json::type_error&) {
    throw Error("The project cannot be saved: " + what + " is not UTF-8 text.");
  }
}

// The picture's path as stored: relative to `folder` where one leads there, '/' between parts.
std::string StoredPath(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec).lexically_normal();
  // An empty folder means the current directory.
  const fs::path base = fs::absolute(folder.empty() ? "." : folder, ec).lexically_normal();
  const fs::path relative = absolute.lexically_relative(base);
  // No relative path exists when the roots differ, as with two drives on Windows, and then the
  // absolute one is stored. Otherwise, with the folder /home/p, /home/pics/a.bmp is stored as
  // ../pics/a.bmp.
  const fs::path stored = relative.empty() ? absolute : relative;
  return stored.generic_string();
}

Json PictureJson(const ProjectPicture& picture, const std::string& folder) {
  // A Json object sorts its keys by name, so the order of the assignments does not show in the
  // file.
  Json json = Json::object();
  json["path"] = StoredPath(picture.path, folder);
  json["sha256"] = picture.sha256;
  if (picture.studs) json["studs"] = {picture.studs->width, picture.studs->height};
  if (picture.crop) {
    json["crop"] = {picture.crop->x, picture.crop->y, picture.crop->width, picture.crop->height};
  }
  json["brightness"] = picture.brightness;
  // A braced list made only of pairs that begin with a string becomes an object; the numbers in
  // "studs" and "crop" become arrays.
  json["adjustments"] = {{"brightness", picture.adjustments.brightness},
                         {"contrast", picture.adjustments.contrast},
                         {"saturation", picture.adjustments.saturation}};
  return json;
}

Json CatalogueJson(const ProjectCatalogue& catalogue) {
  if (!catalogue.builtIn.empty()) return {{"built-in", catalogue.builtIn}};
  return {{"file", catalogue.fileName}, {"text", catalogue.text}};
}

// The keys of the choices, in the order they are written.
std::vector<std::pair<const char*, Json>> ChoiceKeys(const ProjectChoices& choices,
                                                     const Catalogue& catalogue) {
  Json colours = Json::array();
  // Written out as a plain bool so that Json stores true or false.
  for (int c = 0; c < catalogue.ColourCount; ++c) colours.push_back(bool{choices.colours[c]});
  Json types = Json::array();
  for (int t = 0; t < catalogue.BrickTypeCount; ++t) types.push_back(bool{choices.ticks.row[t]});
  Json denied = Json::array();
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
      // Only pairs that are switched off are listed, as readDenied() expects. With all ticks set,
      // the list is empty.
      if (!choices.ticks.cell[c][t]) denied.push_back({c, t});
    }
  }
  const bool rgb = choices.colourChoice.matching == Matching::kRgb;
  const bool plain = choices.colourChoice.dithering == Dithering::kNone;
  // A vector and not a Json object, which would sort the keys and lose this order.
  std::vector<std::pair<const char*, Json>> keys = {
      {"colours", colours},
      {"matching", rgb ? "rgb" : "perceptual"},
      {"dithering", plain ? "none" : "floyd-steinberg"},
      {"types", types},
      {"denied", denied},
      {"layout", choices.layout == LayoutStrategy::kGreedy ? "greedy" : "fewest"},
      {"stud-size", choices.studSize},
      {"grid", {{"on", choices.grid.on}, {"x", choices.grid.stepX}, {"y", choices.grid.stepY}}},
      {"format", choices.format == ResultFormat::kBmp ? "bmp" : "jpg"},
      {"quality", choices.quality},
      {"wanted-quantity", choices.wantedQuantity == WantedQuantity::kMinQty},
      {"section", choices.sectionSide},
      {"paper", choices.paper == Paper::kA4 ? "a4" : "letter"},
      {"preview-stud", choices.previewStud},
  };
  // Written only where chosen, so that a project without them is as it always was.
  if (choices.backing) keys.emplace_back("backing", *choices.backing);
  // 0 stands for no baseplate. It must not be written, because readChoices() refuses it.
  if (choices.baseplate != 0) keys.emplace_back("baseplate", choices.baseplate);
  return keys;
}

// Writes the key even for an empty list, as "edits" is a required key. The parts are numbers, so
// nothing needs escaping.
void AppendEdits(std::string& text, const std::vector<StudEdit>& edits) {
  text += "  \"edits\": [";
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const StudEdit& e = edits[i];
    text += (i == 0 ? "" : ", ") + std::string("[") + std::to_string(e.x) + ", " +
            std::to_string(e.y) + ", " + std::to_string(e.colour) + "]";
  }
  text += "]";
}

void AppendMosaic(std::string& text, const Mosaic& mosaic) {
  text += "  \"mosaic\": {\"width\": " + std::to_string(mosaic.width) +
          ", \"height\": " + std::to_string(mosaic.height) + ", \"rows\": [\n";
  for (int y = 0; y < mosaic.height; ++y) {
    text += "    [";
    // Rows lie one after another: with a width of 48, row 2 begins at cell 96.
    const std::uint8_t* row = mosaic.cells.data() + static_cast<std::size_t>(y) * mosaic.width;
    for (int x = 0; x < mosaic.width; ++x) {
      if (x > 0) text += ',';
      // Appending the byte itself would add a character and not its number.
      text += std::to_string(row[x]);
    }
    // JSON allows no comma after the last item, so the last row goes without one.
    text += y + 1 < mosaic.height ? "],\n" : "]\n";
  }
  text += "  ]}";
}

// The owned parts, a lot a line.
void AppendOwned(std::string& text, const ProjectOwned& owned) {
  text += "  \"owned\": {\"file\": " + Dump(Json(owned.fileName), "the inventory's name") +
          ", \"limit-colours\": " + (owned.limitColours ? "true" : "false") + ", \"lots\": [";
  for (std::size_t i = 0; i < owned.lots.size(); ++i) {
    const InventoryLot& lot = owned.lots[i];
    // The file name and the lots hold free text, so they go through Dump() for quoting and the
    // UTF-8 check.
    text += (i == 0 ? "\n    " : ",\n    ") +
            Dump(Json::array({lot.ItemType, lot.PartNumber, lot.BrickLinkColour, lot.Quantity}),
                 "a lot");
  }
  text += owned.lots.empty() ? "]}" : "\n  ]}";
}

}  // namespace

// Built by hand so that the order of the keys and the line breaks are fixed. The version opens the
// text without a comma, and each later key puts the comma and line break in front of itself, so
// optional keys can be left out freely.
std::string ProjectText(const Project& project, const std::string& folder) {
  const Catalogue catalogue = CatalogueOf(project.catalogue);
  std::string text = "{\n  \"tilemond-project\": " + std::to_string(kProjectVersion);
  const auto key = [&text](const char* name, const std::string& value) {
    text += ",\n  \"" + std::string(name) + "\": " + value;
  };
  if (project.picture)
    key("picture", Dump(PictureJson(*project.picture, folder), "the picture's path"));
  key("catalogue", Dump(CatalogueJson(project.catalogue), "the catalogue"));
  for (const auto& [name, value] : ChoiceKeys(project.choices, catalogue)) {
    key(name, Dump(value, name));
  }
  text += ",\n";
  // The limit passed on is the one beyond which readEdits() refuses a list.
  AppendEdits(text, CompactEdits(project.edits, kMaxStudEdits));
  if (project.mosaic) {
    text += ",\n";
    AppendMosaic(text, *project.mosaic);
  }
  if (project.owned) {
    text += ",\n";
    AppendOwned(text, *project.owned);
  }
  text += "\n}\n";
  return text;
}

void WriteProjectFile(const std::string& path, const Project& project) {
  // The text is complete before the writing starts, so a project that cannot be put into text
  // throws before the file at `path` is touched.
  WriteFileAtomically(path, ProjectText(project, ProjectFolder(path)));
}

}  // namespace tilemond
