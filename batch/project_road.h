#pragma once

#include <memory>
#include <optional>
#include <string>

#include "batch/options.h"
#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/project/project.h"

namespace tilemond {

// The batch tool's side of a project: --project FILE runs the project's road, with the options
// given beside it in place of the project's own choices; --save-project FILE writes the project
// of a run.

// The options a project stands for: its picture (with its studs, crop, presses and
// adjustments) and every choice.
// The parser starts from these and lets the options given override them.
BatchOptions OptionsOf(const Project& project, const std::string& projectPath);

// Whether a run of `options` from `project` can take the project's stored mosaic as its reduced
// picture: the project has one and the options keep everything the reduction reads (the
// picture, its studs, crop, presses and adjustments, the colours, the matching and dithering),
// and neither limits the colours to owned parts.
bool TakesStoredMosaic(const BatchOptions& options, const Project& project,
                       const Catalogue& catalogue);

// Throws Error unless the picture file of `project` is there and still the one it was made
// from: a run that must load it (to reduce it again, or for --source) needs that.
void CheckProjectPicture(const Project& project, const std::string& projectPath);

// The catalogue named by --catalogue as a project keeps it: a built-in name, or the file's text.
// Throws Error when the file cannot be read.
ProjectCatalogue ProjectCatalogueOf(const std::string& nameOrPath);

// The project of a run: its picture and every choice of `options`, the edits of the project it
// ran from (if any), `reduced` as the mosaic and `owned` as its owned parts. Throws Error when
// the picture cannot be read for its digest.
Project ProjectOfRun(const BatchOptions& options, const Catalogue& catalogue,
                     const Picture& reduced, const std::optional<ProjectOwned>& owned);

}  // namespace tilemond
