/*
 * Carries a run's choices from a saved project into BatchOptions and back, and decides whether the
 * project's stored mosaic still fits them. OptionsOf() gives the options a run starts from;
 * TakesStoredMosaic() compares the final options with the project, and ProjectOfRun() relies on
 * that same test to keep the project's picture record or build a new one. A choice handled in one
 * direction needs its line in the other, or it is lost between loading and saving.
 */
#include "batch/project_road.h"

#include <algorithm>
#include <filesystem>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/catalogue/catalogue_file.h"
#include "core/colour/reduction_choice.h"
#include "core/project/sha256.h"

namespace tilemond {

BatchOptions OptionsOf(const Project& project, const std::string& projectPath) {
  BatchOptions options;
  options.projectPath = projectPath;
  // A copy of its own, so the options do not depend on the lifetime of the caller's project.
  options.project = std::make_shared<const Project>(project);
  if (project.picture) {
    options.picture = project.picture->path;
    options.studs = project.picture->studs;
    options.crop = project.picture->crop;
    options.brightnessSteps = project.picture->brightness;
    options.adjustments = project.picture->adjustments;
  }
  const ProjectChoices& choices = project.choices;
  options.colours = choices.colours;
  options.colourChoice = choices.colourChoice;
  options.ticks = choices.ticks;
  options.studSize = choices.studSize;
  options.layout = choices.layout;
  options.grid = choices.grid;
  options.format = choices.format;
  options.quality = choices.quality;
  options.wantedQuantity = choices.wantedQuantity;
  options.sectionSide = choices.sectionSide;
  options.paper = choices.paper;
  options.previewStud = choices.previewStud;
  // A project without owned parts gives false here.
  options.limitColoursOwned = project.owned && project.owned->limitColours;
  options.backing = choices.backing;
  options.baseplate = choices.baseplate;
  return options;
}

bool TakesStoredMosaic(const BatchOptions& options, const Project& project,
                       const Catalogue& catalogue) {
  if (!project.mosaic) return false;
  // Limited colours hang on the owned parts and the matrix too: reduced again.
  if (options.limitColoursOwned || (project.owned && project.owned->limitColours)) return false;
  // Round parts were matched as seen on the project's backing.
  if (IsRoundCatalogue(catalogue) &&
      BackingOf(catalogue, options.backing) != BackingOf(catalogue, project.choices.backing)) {
    return false;
  }
  // A project with a mosaic has the picture it was reduced from.
  if (!project.picture) return false;
  const ProjectPicture& picture = *project.picture;
  bool sameColours = true;
  // Only the catalogue's own colours count; a difference in a box beyond ColourCount does not
  // force a new reduction.
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    sameColours = sameColours && options.colours[c] == project.choices.colours[c];
  }
  // The presses are compared in order, so the same steps in another sequence count as a change.
  // Layout, grid, format, paper and the like are left out: changing them keeps the stored mosaic.
  return sameColours && options.studs == picture.studs && options.crop == picture.crop &&
         options.brightnessSteps == picture.brightness &&
         options.adjustments == picture.adjustments &&
         options.colourChoice == project.choices.colourChoice;
}

void CheckProjectPicture(const Project& project, const std::string& projectPath) {
  const std::string lead = "The project \"" + projectPath + "\"";
  if (!project.picture) {
    throw Error(lead + " has no picture yet, and this run needs one to reduce.");
  }
  const std::string& path = project.picture->path;
  const PictureFileState state = StateOfPictureFile(*project.picture);
  if (state == PictureFileState::kMissing) {
    throw Error(lead + " was made from the picture \"" + path +
                "\", which is missing; only reducing it again (other colours, matching, " +
                "brightness or studs, or --source) needs it.");
  }
  if (state == PictureFileState::kChanged) {
    throw Error(lead + " was made from the picture \"" + path +
                "\", which has changed since; only reducing it again (other colours, " +
                "matching, brightness or studs, or --source) needs it.");
  }
}

ProjectCatalogue ProjectCatalogueOf(const std::string& nameOrPath) {
  ProjectCatalogue choice;
  const std::vector<std::string> names = BuiltInCatalogueNames();
  // A built-in name wins over a file of the same name; such a file has to be given with a folder,
  // as in "./name".
  if (std::find(names.begin(), names.end(), nameOrPath) != names.end()) {
    choice.builtIn = nameOrPath;
    return choice;
  }
  // The file's whole text goes into the project, with only the last part of its path as a name, so
  // the project does not need the catalogue file afterwards.
  const std::vector<std::uint8_t> bytes = ReadFileBytes(nameOrPath);
  // Leaves no built-in name standing beside the text of a file.
  choice.builtIn.clear();
  choice.text.assign(bytes.begin(), bytes.end());
  choice.fileName = std::filesystem::path(nameOrPath).filename().string();
  return choice;
}

Project ProjectOfRun(const BatchOptions& options, const Catalogue& catalogue,
                     const Picture& reduced, const std::optional<ProjectOwned>& owned) {
  Project project;
  // The colour limit is saved only as part of `owned`; options.limitColoursOwned is not copied
  // below.
  project.owned = owned;
  if (options.project) {
    // Taken from the project, not looked up again through options.catalogue.
    project.catalogue = options.project->catalogue;
    project.edits = options.project->edits;
  } else {
    project.catalogue = ProjectCatalogueOf(options.catalogue);
  }
  const bool sameRoad = options.project && TakesStoredMosaic(options, *options.project, catalogue);
  if (sameRoad) {
    // The record is copied with its path and checksum, so the picture file is not opened here and
    // may even be gone.
    project.picture = options.project->picture;
  } else {
    ProjectPicture picture;
    std::error_code ec;
    // Stored absolute, so that the project can be used from another working folder: "../b/x.png"
    // given in /work/a becomes /work/b/x.png. The error code keeps a failure from throwing, and
    // the path is then stored as it was given.
    picture.path = std::filesystem::absolute(options.picture, ec).lexically_normal().string();
    if (ec) picture.path = options.picture;
    // Hashes the file as it is now, which is what a later check for a changed picture goes by.
    picture.sha256 = FileSha256(options.picture);
    picture.studs = options.studs;
    picture.crop = options.crop;
    picture.brightness = options.brightnessSteps;
    picture.adjustments = options.adjustments;
    project.picture = std::move(picture);
  }
  ProjectChoices& choices = project.choices;
  for (int c = 0; c < catalogue.ColourCount; ++c) choices.colours[c] = options.colours[c];
  choices.colourChoice = options.colourChoice;
  for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
    choices.ticks.row[t] = options.ticks.row[t];
    for (int c = 0; c < catalogue.ColourCount; ++c) {
      // Cells are indexed by colour first and then type, while the loops run the other way round.
      choices.ticks.cell[c][t] = options.ticks.cell[c][t];
    }
  }
  choices.layout = options.layout;
  choices.studSize = options.studSize;
  choices.grid = options.grid;
  choices.format = options.format;
  choices.quality = options.quality;
  choices.wantedQuantity = options.wantedQuantity;
  choices.sectionSide = options.sectionSide;
  choices.paper = options.paper;
  choices.previewStud = options.previewStud;
  // The catalogue's Black is the backing of a project that names none.
  if (options.backing && *options.backing != DefaultBacking(catalogue)) {
    choices.backing = options.backing;
  }
  choices.baseplate = options.baseplate;
  // Comes from this run's reduced picture in either case, even where the picture record was the
  // project's.
  project.mosaic = MosaicOf(reduced, catalogue);
  return project;
}

}  // namespace tilemond
