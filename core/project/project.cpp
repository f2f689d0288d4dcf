/*
 * Turns the stored values of a project into the pictures and mosaic that the work uses, and back.
 * SourceOf rebuilds the picture to reduce; MosaicOf turns the reduced picture into catalogue
 * indices, ApplyEdits then overwrites single studs, and PictureOf paints the indices as colours
 * again. The indices mean something only with the catalogue they were made from, so these steps
 * must share one.
 */
#include "core/project/project.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "core/base/error.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/brightness.h"
#include "core/project/sha256.h"

namespace tilemond {

Catalogue CatalogueOf(const ProjectCatalogue& choice) {
  // A built-in name takes precedence; the text is parsed only when the name is empty.
  if (!choice.builtIn.empty()) return BuiltInCatalogue(choice.builtIn);
  return ParseCatalogue(choice.text, choice.fileName);
}

Mosaic MosaicOf(const Picture& reduced, const Catalogue& catalogue) {
  std::unordered_map<Colour, std::uint8_t> index;
  // Runs downwards so that the lowest index is written last: if colours 3 and 7 share a value, 7
  // is stored first and 3 replaces it.
  for (int c = catalogue.ColourCount - 1; c >= 0; --c) {
    index[catalogue.Palette[c].Value] = static_cast<std::uint8_t>(c);
  }
  Mosaic mosaic{reduced.width(), reduced.height(), {}};
  mosaic.cells.reserve(reduced.pixels().size());
  for (const Colour pixel : reduced.pixels()) {
    const auto found = index.find(pixel);
    if (found == index.end()) throw Error("The reduced picture holds a colour of no catalogue.");
    mosaic.cells.push_back(found->second);
  }
  return mosaic;
}

Picture PictureOf(const Mosaic& mosaic, const Catalogue& catalogue) {
  Picture picture(mosaic.width, mosaic.height);
  for (int y = 0; y < mosaic.height; ++y) {
    Colour* row = picture.row(y);
    // Cells are not checked here: each must be below ColourCount, and `cells` must hold width *
    // height of them.
    const std::uint8_t* cells = mosaic.cells.data() + static_cast<std::size_t>(y) * mosaic.width;
    for (int x = 0; x < mosaic.width; ++x) row[x] = catalogue.Palette[cells[x]].Value;
  }
  return picture;
}

void ApplyEdits(Mosaic& mosaic, const std::vector<StudEdit>& edits, const Catalogue& catalogue) {
  // All edits are checked before the first is written, so a throw leaves the mosaic unchanged.
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const StudEdit& edit = edits[i];
    if (edit.x < 0 || edit.y < 0 || edit.x >= mosaic.width || edit.y >= mosaic.height ||
        edit.colour < 0 || edit.colour >= catalogue.ColourCount) {
      throw Error("The stud edit " + std::to_string(i) + " lies outside the mosaic or names no " +
                  "colour of the catalogue.");
    }
  }
  for (const StudEdit& edit : edits) {
    // With width 10, an edit at (3, 2) sets cell 23; a later edit of the same stud overwrites it.
    mosaic.cells[static_cast<std::size_t>(edit.y) * mosaic.width + edit.x] =
        static_cast<std::uint8_t>(edit.colour);
  }
}

std::vector<StudEdit> CompactEdits(const std::vector<StudEdit>& edits, std::size_t limit) {
  if (edits.size() <= limit) return edits;
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  std::vector<StudEdit> kept;
  // Walking backwards, the first edit met for a stud is its last one. With limit 2, (1,1)=5,
  // (2,0)=3, (1,1)=7 becomes (2,0)=3, (1,1)=7 after the reversal. More than `limit` edits can
  // remain when that many different studs were edited.
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    if (seen.insert({edit->x, edit->y}).second) kept.push_back(*edit);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

PictureFileState StateOfPictureFile(const ProjectPicture& picture) {
  std::error_code ec;
  // With `ec` a failed lookup does not throw but counts as missing.
  if (!std::filesystem::is_regular_file(picture.path, ec)) return PictureFileState::kMissing;
  if (FileSha256(picture.path) != picture.sha256) return PictureFileState::kChanged;
  return PictureFileState::kSame;
}

Picture SourceOf(const ProjectPicture& picture) {
  if (!picture.pixels) return {};
  // A copy, because `pixels` is shared and must stay as loaded for the next rebuild.
  Picture source = *picture.pixels;
  PressBrightness(source, picture.brightness);
  AdjustPicture(source, picture.adjustments);
  return source;
}

void PressBrightness(Picture& source, const std::vector<std::int32_t>& presses) {
  if (presses.empty()) return;
  // Each press shifts and clamps every channel alike and on its own, so the presses together
  // are one table from a channel's value before to its value after.
  std::array<Colour, 256> channel{};
  for (Colour v = 0; v < 256; ++v) {
    Colour grey = v | v << 8 | v << 16;
    // The steps cannot be summed, because each one clamps: +10 then -10 takes 250 to 255 and then
    // to 245. The three channels of the grey stay equal, so its lowest byte is the result for all
    // of them.
    for (const std::int32_t step : presses) grey = ShiftBrightness(grey, step);
    channel[v] = grey & 0xFF;
  }
  for (int y = 0; y < source.height(); ++y) {
    Colour* row = source.row(y);
    for (int x = 0; x < source.width(); ++x) {
      const Colour p = row[x];
      row[x] = channel[p & 0xFF] | channel[(p >> 8) & 0xFF] << 8 | channel[(p >> 16) & 0xFF] << 16;
    }
  }
}

}  // namespace tilemond
