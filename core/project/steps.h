#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/project/project.h"
#include "core/project/undo.h"

namespace tilemond {

// The steps of the commands of today (see undo.h for how to add one).

// A change of the choices, named after the control ("Colour 3", "Fewest bricks"). Consecutive
// steps of one name are one step (a slider dragged, a spin button held).
std::unique_ptr<ProjectStep> ChoicesStep(std::string name, ProjectChoices before,
                                         ProjectChoices after);

// One press of "Heller" (kBrightenStep) or "Dunkler" (kDarkenStep) on the picture.
std::unique_ptr<ProjectStep> PressStep(std::string name, std::int32_t step);

// Another picture ("Load...", "Load photo..."): the picture part of the project before and
// after; the mosaic and the edits stay until the next reduction.
std::unique_ptr<ProjectStep> PictureStep(std::string name, std::optional<ProjectPicture> before,
                                         std::optional<ProjectPicture> after);

// A new mosaic ("Brickcolor ->"): keeps how each cell changed (before XOR after), for the
// changed cells alone while that is smaller, else a byte a cell; both mosaics whole only when
// their sizes differ.
std::unique_ptr<ProjectStep> MosaicStep(std::string name, const std::optional<Mosaic>& before,
                                        const std::optional<Mosaic>& after);

// A stroke of stud edits on the mosaic of `project`: redo appends them to the edits and sets
// their studs, undo takes them off and gives the studs their earlier colours back. Throws Error
// when there is no mosaic or an edit lies outside it or names no colour of the catalogue.
std::unique_ptr<ProjectStep> EditStep(std::string name, const Project& project,
                                      std::vector<StudEdit> stroke);

// Another catalogue: the catalogue with the choices, edits and mosaic that belong to it, before
// and after (the picture stays).
std::unique_ptr<ProjectStep> CatalogueStep(std::string name, const Project& before,
                                           const Project& after);

// Other owned parts ("Parts I own...") or the choice to keep the colours within them ("Colours
// within stock"): the owned part of the project before and after.
std::unique_ptr<ProjectStep> OwnedStep(std::string name, std::optional<ProjectOwned> before,
                                       std::optional<ProjectOwned> after);

}  // namespace tilemond
