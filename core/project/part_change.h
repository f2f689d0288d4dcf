#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "core/project/undo.h"

namespace tilemond {

// The step of a command that sets one part of the project: `Part::Of(project)` is the part, of
// type `Part::Value`, which the step sets from `before` to `after`; `Part::Heap(value)` is what
// a value holds on the heap. Where `Part::kOneGesture`, steps of one name that follow each
// other are one (a slider dragged, a spin button held): the first keeps its before and takes
// the after of each that follows.
template <typename Part>
class PartChange final : public ProjectStep {
 public:
  using Value = typename Part::Value;

  PartChange(std::string name, Value before, Value after)
      : ProjectStep(std::move(name)), before_(std::move(before)), after_(std::move(after)) {}
  void redo(Project& project) const override { Part::Of(project) = after_; }
  void undo(Project& project) const override { Part::Of(project) = before_; }
  std::size_t bytes() const override {
    return sizeof(*this) + Part::Heap(before_) + Part::Heap(after_);
  }
  bool absorb(const ProjectStep& next) override {
    const auto* same = dynamic_cast<const PartChange*>(&next);
    if (!Part::kOneGesture || !same || same->name() != name()) return false;
    after_ = same->after_;
    return true;
  }

 private:
  Value before_;
  Value after_;
};

}  // namespace tilemond
