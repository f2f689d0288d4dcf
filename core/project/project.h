#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/picture.h"
#include "core/base/size_limits.h"
#include "core/base/tables.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/owned_parts.h"
#include "core/colour/adjustments.h"
#include "core/colour/colour_choice.h"
#include "core/export/exports.h"
#include "core/export/output_choices.h"
#include "core/layout/drawing.h"
#include "core/layout/layout.h"

namespace tilemond {

// A project: the work on one mosaic as a value. It holds everything that changes an output: the
// picture and what was done to it, the catalogue, every choice of the windows and the batch
// tool, the studs edited by hand, and the mosaic itself. The windows and the batch tool read
// and write this value; the undo stack (core/project/undo.h) changes it step by step; the
// project file (core/project/project_file.h) stores it. Nothing of a window's own (its place,
// the folders of its dialogs) belongs here.
//
// The default value is the start of the classic road: no picture, the classic catalogue, every
// box ticked, the designed choices.

// The picture the mosaic is made from, as loaded: the file, and for a photo the studs it was
// scaled to. `pixels` is the picture as read (before the brightness presses), kept so that the
// source picture can be made again after an undo; it is not stored in the project file.
struct ProjectPicture {
  // The file as the program reached it (absolute in the windows). The project file stores it
  // relative to the project file's folder.
  std::string path;
  // SHA-256 of the file's bytes when it was loaded: 64 lowercase hexadecimal digits.
  std::string sha256;
  // Set for a photo ("Load photo...", --studs): the studs asked for, and the part of the photo
  // they are made from (--crop; none for the whole photo).
  std::optional<StudCount> studs;
  std::optional<PhotoCrop> crop;
  // One entry per "Heller" (+10) or "Dunkler" (-10) press since the load, in order.
  std::vector<std::int32_t> brightness;
  // Applied after the presses, before the reduction.
  Adjustments adjustments;
  std::shared_ptr<const Picture> pixels;

  // Equal in what is stored; the pixels follow from the file.
  friend bool operator==(const ProjectPicture& a, const ProjectPicture& b) {
    return a.path == b.path && a.sha256 == b.sha256 && a.studs == b.studs && a.crop == b.crop &&
           a.brightness == b.brightness && a.adjustments == b.adjustments;
  }
};

// The catalogue: a built-in one by name, or the whole text of a catalogue file, so that the
// project does not depend on that file.
struct ProjectCatalogue {
  // A name of BuiltInCatalogueNames(); empty for a catalogue file's text.
  std::string builtIn = "classic";
  // The catalogue file's text and where it came from (shown to the user, never read again).
  std::string text;
  std::string fileName;
  friend bool operator==(const ProjectCatalogue&, const ProjectCatalogue&) = default;
};

// The catalogue a project's choice names. Throws Error for a name that is no built-in
// catalogue or a text that the catalogue file format refuses.
Catalogue CatalogueOf(const ProjectCatalogue& choice);

// Every choice the user makes with a control or an option; indices are the catalogue's.
struct ProjectChoices {
  // The ticked column boxes: the colours "Brickcolor ->" may use.
  IndexLine<bool> colours{true};
  ColourChoice colourChoice;
  // The ticked row boxes and cell boxes.
  MatrixTicks ticks;
  LayoutStrategy layout = LayoutStrategy::kGreedy;
  std::int32_t studSize = kStudSize.initial;
  GridSettings grid;
  ResultFormat format = ResultFormat::kJpg;
  std::int32_t quality = kJpegQuality.initial;
  WantedQuantity wantedQuantity = WantedQuantity::kRemarksOnly;
  std::int32_t sectionSide = kSectionSide.initial;
  Paper paper = Paper::kA4;
  std::int32_t previewStud = kPreviewStud.initial;
  // The backing colour's index: what shows beneath round parts, and the colour of the
  // baseplates. None for the catalogue's Black (BackingOf).
  std::optional<std::int32_t> backing;
  // The side of the baseplates that carry the mosaic (one of kBaseplateSides), 0 for none.
  std::int32_t baseplate = 0;
  friend bool operator==(const ProjectChoices&, const ProjectChoices&) = default;
};

// One stud set by hand: stud (x, y), counted from the top left, becomes catalogue colour
// `colour`.
struct StudEdit {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t colour = 0;
  friend bool operator==(const StudEdit&, const StudEdit&) = default;
};

// The reduced picture with the edits applied, as catalogue colour indices, row by row from the
// top: cell (x, y) is cells[y * width + x]. A catalogue has at most kMaxColours (255) colours,
// so an index fits a byte.
struct Mosaic {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> cells;
  friend bool operator==(const Mosaic&, const Mosaic&) = default;
};

// The parts the user owns, as read from an inventory file, so that the project does not depend
// on that file: the lots (their lines 0), and whether the reduction keeps each colour within the
// studs they cover.
struct ProjectOwned {
  // Where the lots came from (shown to the user, never read again).
  std::string fileName;
  std::vector<InventoryLot> lots;
  bool limitColours = false;
  friend bool operator==(const ProjectOwned&, const ProjectOwned&) = default;
};

struct Project {
  // None until a picture is loaded.
  std::optional<ProjectPicture> picture;
  ProjectCatalogue catalogue;
  ProjectChoices choices;
  // Applied in order after each reduction.
  std::vector<StudEdit> edits;
  // None until the first reduction.
  std::optional<Mosaic> mosaic;
  // None until an inventory of owned parts is read.
  std::optional<ProjectOwned> owned;
  friend bool operator==(const Project&, const Project&) = default;
};

// The mosaic of a reduced picture: each pixel's index is that of the first colour of
// `catalogue` with its value. Throws Error for a pixel that is no catalogue colour.
Mosaic MosaicOf(const Picture& reduced, const Catalogue& catalogue);
// The reduced picture a mosaic stands for: each cell the Value of its colour.
Picture PictureOf(const Mosaic& mosaic, const Catalogue& catalogue);
// Applies `edits` in order to `mosaic`. Throws Error, changing nothing, for an edit outside the
// mosaic or of a colour the catalogue does not have.
void ApplyEdits(Mosaic& mosaic, const std::vector<StudEdit>& edits, const Catalogue& catalogue);

// `edits` when they are `limit` or fewer; else the last edit of each stud alone, in their
// order, which makes the same mosaic from any reduction.
std::vector<StudEdit> CompactEdits(const std::vector<StudEdit>& edits, std::size_t limit);

// Whether the file of a project's picture is still the one the project was made from: missing
// when the path names no regular file (the path comes from the project file, and a pipe or
// device named there would never end), changed when its SHA-256 differs. Throws Error when the
// file cannot be read.
enum class PictureFileState { kSame, kMissing, kChanged };
PictureFileState StateOfPictureFile(const ProjectPicture& picture);

// The source picture: the pixels as loaded with the brightness presses applied, exactly as
// pressing them one after the other makes it, then the adjustments. Empty when there is no
// picture or no pixels.
Picture SourceOf(const ProjectPicture& picture);
// Presses the brightness steps `presses` on `source` in order, all in one pass.
void PressBrightness(Picture& source, const std::vector<std::int32_t>& presses);

}  // namespace tilemond
