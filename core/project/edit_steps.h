#pragma once

#include <memory>
#include <string>

#include "core/colour/adjustments.h"
#include "core/project/project.h"
#include "core/project/undo.h"

namespace tilemond {

// The steps of the editor (see undo.h); the strokes of its tools are EditSteps (steps.h).

// "Clear edits": the edits are gone and the mosaic is `unedited` (the reduction the edits lay
// over); undo brings both back as they were in `project`.
std::unique_ptr<ProjectStep> ClearEditsStep(std::string name, const Project& project,
                                            const Mosaic& unedited);

// A change of the adjustments of the picture ("Brightness", "Contrast", "Saturation"); steps
// of one name that follow each other are one (a slider dragged). The project must hold a
// picture.
std::unique_ptr<ProjectStep> AdjustmentsStep(std::string name, Adjustments before,
                                             Adjustments after);

// The mosaic of `reduced` with `edits` laid over it: what a reduction shows once the user has
// edited studs (the edits are a layer that a new reduction keeps).
Mosaic EditedMosaic(const Picture& reduced, const Catalogue& catalogue,
                    const std::vector<StudEdit>& edits);

}  // namespace tilemond
