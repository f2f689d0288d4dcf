#include "core/project/edit_steps.h"

#include <utility>
#include <vector>

#include "core/base/error.h"
#include "core/project/steps.h"

namespace tilemond {

namespace {

class ClearEdits : public ProjectStep {
 public:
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

class AdjustmentsChange : public ProjectStep {
 public:
  AdjustmentsChange(std::string name, Adjustments before, Adjustments after)
      : ProjectStep(std::move(name)), before_(before), after_(after) {}
  void redo(Project& project) const override { picture(project).adjustments = after_; }
  void undo(Project& project) const override { picture(project).adjustments = before_; }
  std::size_t bytes() const override { return sizeof(*this); }
  bool absorb(const ProjectStep& next) override {
    const auto* same = dynamic_cast<const AdjustmentsChange*>(&next);
    if (!same || same->name() != name()) return false;
    after_ = same->after_;
    return true;
  }

 private:
  static ProjectPicture& picture(Project& project) {
    if (!project.picture) throw Error("There is no picture to adjust: load one first.");
    return *project.picture;
  }
  Adjustments before_;
  Adjustments after_;
};

}  // namespace

std::unique_ptr<ProjectStep> ClearEditsStep(std::string name, const Project& project,
                                            const Mosaic& unedited) {
  return std::make_unique<ClearEdits>(std::move(name), project, unedited);
}

std::unique_ptr<ProjectStep> AdjustmentsStep(std::string name, Adjustments before,
                                             Adjustments after) {
  return std::make_unique<AdjustmentsChange>(std::move(name), before, after);
}

Mosaic EditedMosaic(const Picture& reduced, const Catalogue& catalogue,
                    const std::vector<StudEdit>& edits) {
  Mosaic mosaic = MosaicOf(reduced, catalogue);
  ApplyEdits(mosaic, edits, catalogue);
  return mosaic;
}

}  // namespace tilemond
