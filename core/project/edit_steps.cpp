/*
 * Builds two kinds of undoable steps and the mosaic that results from laying edits over a
 * reduction. Clearing edits is a composite: an inner mosaic step swaps the studs while the outer
 * one empties or restores the edit list, so both change together in either direction. An
 * adjustment change is left to the generic PartChange, which AdjustmentsPart tells where the value
 * lives.
 */
#include "core/project/edit_steps.h"

#include <utility>
#include <vector>

#include "core/base/error.h"
#include "core/project/part_change.h"
#include "core/project/steps.h"

namespace tilemond {

namespace {

class ClearEdits : public ProjectStep {
 public:
  // The base is initialised first and takes the moved `name`, so the inner step must read
  // this->name(); the parameter is spent by then.
  ClearEdits(std::string name, const Project& project, const Mosaic& unedited)
      : ProjectStep(std::move(name)),
        edits_(project.edits),
        mosaic_(MosaicStep(this->name(), project.mosaic, unedited)) {}
  void redo(Project& project) const override {
    mosaic_->redo(project);
    project.edits.clear();
  }
  void undo(Project& project) const override {
    mosaic_->undo(project);
    project.edits = edits_;
  }
  std::size_t bytes() const override {
    return sizeof(*this) + edits_.size() * sizeof(StudEdit) + mosaic_->bytes();
  }

 private:
  std::vector<StudEdit> edits_;
  std::unique_ptr<ProjectStep> mosaic_;
};

// The adjustments of the picture, which a project must hold.
struct AdjustmentsPart {
  using Value = Adjustments;
  static constexpr bool kOneGesture = true;
  static std::size_t Heap(const Adjustments& /*adjustments*/) { return 0; }
  static Adjustments& Of(Project& project) {
    // Without a picture there is no value to refer to, so this throws before the dereference.
    if (!project.picture) throw Error("There is no picture to adjust: load one first.");
    return project.picture->adjustments;
  }
};

}  // namespace

std::unique_ptr<ProjectStep> ClearEditsStep(std::string name, const Project& project,
                                            const Mosaic& unedited) {
  return std::make_unique<ClearEdits>(std::move(name), project, unedited);
}

std::unique_ptr<ProjectStep> AdjustmentsStep(std::string name, Adjustments before,
                                             Adjustments after) {
  return std::make_unique<PartChange<AdjustmentsPart>>(std::move(name), before, after);
}

Mosaic EditedMosaic(const Picture& reduced, const Catalogue& catalogue,
                    const std::vector<StudEdit>& edits) {
  // The reduction comes first because the edits are written over its studs.
  Mosaic mosaic = MosaicOf(reduced, catalogue);
  ApplyEdits(mosaic, edits, catalogue);
  return mosaic;
}

}  // namespace tilemond
