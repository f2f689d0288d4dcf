/*
 * Builds the undoable changes of a project, each as an object that can carry out its change and
 * take it back. Some keep both sides of what they replace, others only a difference that leads
 * from one side to the other. A difference does not check the state it meets, so redo must run on
 * the state just before the change and undo on the state just after it, which is the order
 * UndoStack keeps.
 */
#include "core/project/steps.h"

#include "core/base/error.h"
#include "core/project/part_change.h"

namespace tilemond {

namespace {

// The parts that PartChange steps set.
struct ChoicesPart {
  using Value = ProjectChoices;
  static constexpr bool kOneGesture = true;
  static ProjectChoices& Of(Project& project) { return project.choices; }
  static std::size_t Heap(const ProjectChoices& /*choices*/) { return 0; }
};

struct OwnedPart {
  using Value = std::optional<ProjectOwned>;
  static constexpr bool kOneGesture = false;
  static Value& Of(Project& project) { return project.owned; }
  static std::size_t Heap(const Value& owned) {
    if (!owned) return 0;
    std::size_t bytes = owned->fileName.size() + owned->lots.size() * sizeof(InventoryLot);
    for (const InventoryLot& lot : owned->lots) bytes += lot.PartNumber.capacity();
    return bytes;
  }
};

struct PicturePart {
  using Value = std::optional<ProjectPicture>;
  static constexpr bool kOneGesture = false;
  static Value& Of(Project& project) { return project.picture; }
  // The presses and texts; the pixels are shared with the project that loaded them and counted
  // once there, except where a step alone holds them.
  static std::size_t Heap(const Value& picture) {
    if (!picture) return 0;
    std::size_t bytes = picture->path.size() + picture->sha256.size() +
                        picture->brightness.size() * sizeof(std::int32_t);
    if (picture->pixels) bytes += picture->pixels->pixels().size() * sizeof(Colour);
    return bytes;
  }
};

class Press : public ProjectStep {
 public:
  Press(std::string name, std::int32_t step) : ProjectStep(std::move(name)), step_(step) {}
  // Needs a picture in the project. The press goes on the end of the list, so undo can drop the
  // last entry without looking at it: {10} with a step of -10 becomes {10, -10} and then {10}
  // again.
  void redo(Project& project) const override { project.picture->brightness.push_back(step_); }
  void undo(Project& project) const override { project.picture->brightness.pop_back(); }
  std::size_t bytes() const override { return sizeof(*this); }

 private:
  std::int32_t step_;
};

// How two mosaics of one size differ: each cell's before XOR after, which takes a cell from
// either to the other. Kept sparse (the changed cells with their XOR) while that is smaller,
// else whole, a byte a cell.
struct CellChanges {
  std::vector<std::uint32_t> index;  // empty when whole
  std::vector<std::uint8_t> flip;

  // Flips `cells` from before to after or back.
  void apply(std::vector<std::uint8_t>& cells) const {
    // Two equal mosaics leave both lists empty and come through here as well; the loop then has
    // nothing to flip.
    if (index.empty()) {
      for (std::size_t i = 0; i < flip.size(); ++i) cells[i] ^= flip[i];
      return;
    }
    for (std::size_t i = 0; i < index.size(); ++i) cells[index[i]] ^= flip[i];
  }
  std::size_t bytes() const { return index.size() * sizeof(std::uint32_t) + flip.size(); }
};

// Both mosaics must have the same number of cells, which MosaicChange ensures. The first pass only
// counts, so that the form is settled before the second pass fills it.
CellChanges ChangesBetween(const Mosaic& before, const Mosaic& after) {
  const std::size_t cells = before.cells.size();
  std::size_t changed = 0;
  for (std::size_t i = 0; i < cells; ++i) changed += before.cells[i] != after.cells[i] ? 1 : 0;
  CellChanges changes;
  // A changed cell costs 5 bytes when sparse, four for its index and one for its flip. With 100
  // cells, 19 changes take 95 bytes and stay sparse; 20 would take 100, no less than the whole
  // form.
  const bool sparse = changed * (sizeof(std::uint32_t) + 1) < cells;
  if (sparse) {
    changes.index.reserve(changed);
    changes.flip.reserve(changed);
  } else {
    changes.flip.resize(cells);
  }
  for (std::size_t i = 0; i < cells; ++i) {
    // A cell going from 3 to 5 stores 6: 3 XOR 6 is 5, and 5 XOR 6 is 3. Zero means unchanged.
    const auto flip = static_cast<std::uint8_t>(before.cells[i] ^ after.cells[i]);
    if (!sparse) {
      changes.flip[i] = flip;
    } else if (flip != 0) {
      changes.index.push_back(static_cast<std::uint32_t>(i));
      changes.flip.push_back(flip);
    }
  }
  return changes;
}

class MosaicChange : public ProjectStep {
 public:
  MosaicChange(std::string name, const std::optional<Mosaic>& before,
               const std::optional<Mosaic>& after)
      : ProjectStep(std::move(name)) {
    // Comparing the number of cells would not do: 10 x 20 and 20 x 10 both have 200, but flips
    // cannot change the width. A first mosaic has nothing before it, so it is kept whole and its
    // undo leaves the project without one.
    if (before && after && before->width == after->width && before->height == after->height) {
      changes_ = ChangesBetween(*before, *after);
    } else {
      before_ = before;
      after_ = after;
    }
  }
  void redo(Project& project) const override {
    if (changes_) {
      // The same call as in undo: the present cells alone decide the direction, so a second redo
      // in a row would bring the old mosaic back.
      changes_->apply(project.mosaic->cells);
    } else {
      project.mosaic = after_;
    }
  }
  void undo(Project& project) const override {
    if (changes_) {
      changes_->apply(project.mosaic->cells);
    } else {
      project.mosaic = before_;
    }
  }
  std::size_t bytes() const override {
    std::size_t bytes = sizeof(*this);
    if (changes_) bytes += changes_->bytes();
    if (before_) bytes += before_->cells.size();
    if (after_) bytes += after_->cells.size();
    return bytes;
  }

 private:
  std::optional<CellChanges> changes_;
  std::optional<Mosaic> before_;
  std::optional<Mosaic> after_;
};

class Edit : public ProjectStep {
 public:
  Edit(std::string name, const Project& project, std::vector<StudEdit> stroke)
      : ProjectStep(std::move(name)), stroke_(std::move(stroke)) {
    if (!project.mosaic) throw Error("There is no mosaic to edit yet: press \"Brickcolor ->\".");
    Mosaic probe = *project.mosaic;
    // A trial on a copy, so a refused stroke throws before the step exists and the project stays
    // as it is. It must precede the loop below, where Cell() computes an index without checking
    // it.
    ApplyEdits(probe, stroke_, CatalogueOf(project.catalogue));
    // The earlier colour of each stud as the stroke finds it (a stud may come twice); the
    // probe is the mosaic before the stroke, walked through it once more.
    probe = *project.mosaic;
    earlier_.reserve(stroke_.size());
    for (const StudEdit& edit : stroke_) {
      const std::size_t cell = Cell(probe, edit);
      earlier_.push_back(probe.cells[cell]);
      // Written so that a later edit of the same stud finds it: a stud of colour 2 set to 5 and
      // then to 7 gives the earlier colours 2 and 5.
      probe.cells[cell] = static_cast<std::uint8_t>(edit.colour);
    }
  }
  void redo(Project& project) const override {
    for (const StudEdit& edit : stroke_) {
      project.mosaic->cells[Cell(*project.mosaic, edit)] = static_cast<std::uint8_t>(edit.colour);
    }
    project.edits.insert(project.edits.end(), stroke_.begin(), stroke_.end());
  }
  void undo(Project& project) const override {
    // Backwards, so that a stud visited twice goes from 7 to 5 and then to 2; forwards it would
    // end at 5. The test comes before the decrement, so an empty stroke does not wrap the unsigned
    // index.
    for (std::size_t i = stroke_.size(); i-- > 0;) {
      project.mosaic->cells[Cell(*project.mosaic, stroke_[i])] = earlier_[i];
    }
    project.edits.resize(project.edits.size() - stroke_.size());
  }
  std::size_t bytes() const override {
    return sizeof(*this) + stroke_.size() * (sizeof(StudEdit) + 1);
  }

 private:
  static std::size_t Cell(const Mosaic& mosaic, const StudEdit& edit) {
    return static_cast<std::size_t>(edit.y) * mosaic.width + edit.x;
  }
  std::vector<StudEdit> stroke_;
  std::vector<std::uint8_t> earlier_;
};

// The parts of a project that belong to its catalogue.
struct CatalogueParts {
  ProjectCatalogue catalogue;
  ProjectChoices choices;
  std::vector<StudEdit> edits;
  std::optional<Mosaic> mosaic;

  explicit CatalogueParts(const Project& p)
      : catalogue(p.catalogue), choices(p.choices), edits(p.edits), mosaic(p.mosaic) {}
  // The edits and the mosaic give colours as numbers in the catalogue, so putting back one of
  // these parts without the others would mix two catalogues.
  void put(Project& p) const {
    p.catalogue = catalogue;
    p.choices = choices;
    p.edits = edits;
    p.mosaic = mosaic;
  }
  std::size_t bytes() const {
    return catalogue.text.size() + edits.size() * sizeof(StudEdit) +
           (mosaic ? mosaic->cells.size() : 0);
  }
};

class CatalogueChange : public ProjectStep {
 public:
  CatalogueChange(std::string name, const Project& before, const Project& after)
      : ProjectStep(std::move(name)), before_(before), after_(after) {}
  void redo(Project& project) const override { after_.put(project); }
  void undo(Project& project) const override { before_.put(project); }
  std::size_t bytes() const override { return sizeof(*this) + before_.bytes() + after_.bytes(); }

 private:
  CatalogueParts before_;
  CatalogueParts after_;
};

}  // namespace

std::unique_ptr<ProjectStep> ChoicesStep(std::string name, ProjectChoices before,
                                         ProjectChoices after) {
  return std::make_unique<PartChange<ChoicesPart>>(std::move(name), std::move(before),
                                                   std::move(after));
}

std::unique_ptr<ProjectStep> PressStep(std::string name, std::int32_t step) {
  return std::make_unique<Press>(std::move(name), step);
}

std::unique_ptr<ProjectStep> PictureStep(std::string name, std::optional<ProjectPicture> before,
                                         std::optional<ProjectPicture> after) {
  return std::make_unique<PartChange<PicturePart>>(std::move(name), std::move(before),
                                                   std::move(after));
}

std::unique_ptr<ProjectStep> MosaicStep(std::string name, const std::optional<Mosaic>& before,
                                        const std::optional<Mosaic>& after) {
  return std::make_unique<MosaicChange>(std::move(name), before, after);
}

// The step must be applied to `project` as it is now, with no change in between, because the
// earlier colours are read here and not in redo.
std::unique_ptr<ProjectStep> EditStep(std::string name, const Project& project,
                                      std::vector<StudEdit> stroke) {
  return std::make_unique<Edit>(std::move(name), project, std::move(stroke));
}

std::unique_ptr<ProjectStep> CatalogueStep(std::string name, const Project& before,
                                           const Project& after) {
  return std::make_unique<CatalogueChange>(std::move(name), before, after);
}

std::unique_ptr<ProjectStep> OwnedStep(std::string name, std::optional<ProjectOwned> before,
                                       std::optional<ProjectOwned> after) {
  return std::make_unique<PartChange<OwnedPart>>(std::move(name), std::move(before),
                                                 std::move(after));
}

}  // namespace tilemond
