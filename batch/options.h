#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/size_limits.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/adjustments.h"
#include "core/colour/colour_choice.h"
#include "core/export/exports.h"
#include "core/export/output_choices.h"
#include "core/layout/drawing.h"
#include "core/layout/layout.h"
#include "core/project/project.h"
#include "documents/instructions.h"
#include "documents/instructions_pdf.h"
#include "documents/preview.h"
#include "imaging/photo.h"

namespace tilemond {

// A command line the batch tool cannot run; its message is one line saying what is wrong.
class UsageError : public Error {
 public:
  using Error::Error;
};

// The choices of one batch run, as the windows' controls would hold them.
struct BatchOptions {
  std::string picture;
  // Set by --project: the project the run starts from, and its file.
  std::shared_ptr<const Project> project;
  std::string projectPath;
  bool help = false;
  bool version = false;
  // Set by --progress: each step is reported on the standard error.
  bool progress = false;
  // Set by --studs: PICTURE goes the photo road and is scaled to this many studs.
  std::optional<StudCount> studs;
  // Set by --crop (with --studs): the part of the upright photo the studs are made from.
  std::optional<PhotoCrop> crop;
  // One entry per "Heller" or "Dunkler" press, in command-line order.
  std::vector<std::int32_t> brightnessSteps;
  // --brightness, --contrast and --saturation, applied after the presses.
  Adjustments adjustments;
  // The catalogue as named by --catalogue: a built-in name or a file path.
  std::string catalogue = "classic";
  // The inventory of owned parts named by --owned: the wanted list then holds only what is
  // missing, and a summary of what is owned goes to the standard error.
  std::optional<std::string> owned;
  // The backing colour (--backing, a colour index): what shows beneath round parts, and the
  // colour of the baseplates. None: the catalogue's Black.
  std::optional<std::int32_t> backing;
  // Set by --baseplate: the side of the plates that carry the mosaic (16, 32 or 48), 0 for none.
  std::int32_t baseplate = 0;
  // Set by --limit-colours owned (or a project's owned parts that say so): no colour covers
  // more studs than its owned parts can. A run from a project without --owned takes the
  // project's owned parts.
  bool limitColoursOwned = false;
  bool printCatalogue = false;
  // The ticked column boxes; they become Palette[c].Enabled before the reduction.
  IndexLine<bool> colours{true};
  // How the reduction matches and whether it dithers (the Colours menu).
  ColourChoice colourChoice;
  // The ticked row boxes and cell boxes.
  MatrixTicks ticks;
  std::int32_t studSize = kStudSize.initial;
  LayoutStrategy layout = LayoutStrategy::kGreedy;
  GridSettings grid;
  ResultFormat format = ResultFormat::kJpg;
  int quality = kJpegQuality.initial;
  WantedQuantity wantedQuantity = WantedQuantity::kRemarksOnly;
  std::int32_t sectionSide = kDefaultSectionSide;
  Paper paper = Paper::kA4;
  std::int32_t previewStud = kDefaultPreviewStud;

  std::optional<std::string> csv;
  std::optional<std::string> xml;
  std::optional<std::string> ldr;
  std::optional<std::string> reduced;
  std::optional<std::string> result;
  std::optional<std::string> source;
  std::optional<std::string> instructions;
  std::optional<std::string> preview;
  // --save-project: the project of this run.
  std::optional<std::string> saveProject;

  bool anyOutput() const {
    return csv || xml || ldr || reduced || result || source || instructions || preview ||
           saveProject;
  }
  // True unless every output asked for is made before the bricks are laid (the source and the
  // reduced picture, the project): the counts and every other output need the layout run.
  bool needsLayout() const {
    BatchOptions others = *this;
    others.source.reset();
    others.reduced.reset();
    others.saveProject.reset();
    return !anyOutput() || others.anyOutput();
  }
};

// The catalogue the arguments choose with --catalogue (before any "--"), "classic" when none.
// Read before the other options, which take that catalogue's indices and names.
std::string CatalogueChoice(const std::vector<std::string>& args);

// The project file the arguments name with --project (before any "--"), if any.
std::optional<std::string> ProjectChoice(const std::vector<std::string>& args);

// Reads the arguments after the program name. Colour and type indices are checked against the
// counts of `catalogue`, colour names against its names in any letter case. A -h or --help
// anywhere before "--" wins over everything else, then a --version; with --print-catalogue no
// PICTURE is needed. With `start` (the options of a --project) the options given override its
// choices, a list option (--colours, --types, --deny, the presses) replacing the project's
// list; no PICTURE and no --catalogue may be given then, since the project names both.
// Throws UsageError.
BatchOptions ParseCommandLine(const std::vector<std::string>& args, const Catalogue& catalogue,
                              const BatchOptions* start = nullptr);

// The help text: every option, its range and default, the catalogue's colours and types, and
// the exit statuses.
std::string UsageText(const Catalogue& catalogue);

}  // namespace tilemond
