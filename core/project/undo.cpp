/*
 * Moves steps between a done and an undone list, running each on the project as it moves, and
 * numbers the states they lead to. A new step or a clear takes a fresh number, so a new state is
 * not mistaken for the one marked clean.
 */
#include "core/project/undo.h"

namespace tilemond {

void UndoStack::apply(Project& project, std::unique_ptr<ProjectStep> step) {
  step->redo(project);
  // The byte count covers undone steps too, so their share comes off before they are dropped.
  for (const Entry& entry : undone_) bytes_ -= entry.step->bytes();
  undone_.clear();
  // One gesture stays one step, unless the state it started from is the clean one: then the
  // state after it must differ from that.
  if (!done_.empty() && done_.back().state != clean_) {
    ProjectStep& last = *done_.back().step;
    const std::size_t before = last.bytes();
    if (last.absorb(*step)) {
      bytes_ = bytes_ - before + last.bytes();
      return;
    }
  }
  bytes_ += step->bytes();
  done_.push_back({std::move(step), next_++});
  while (bytes_ > budget_ && done_.size() > 1) forgetOldest();
}

std::string UndoStack::undoName() const { return done_.empty() ? "" : done_.back().step->name(); }

std::string UndoStack::redoName() const {
  return undone_.empty() ? "" : undone_.back().step->name();
}

void UndoStack::undo(Project& project) {
  if (done_.empty()) return;
  done_.back().step->undo(project);
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
}

void UndoStack::redo(Project& project) {
  if (undone_.empty()) return;
  undone_.back().step->redo(project);
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
}

void UndoStack::clear() {
  done_.clear();
  undone_.clear();
  bytes_ = 0;
  base_ = next_++;
  clean_ = base_;
}

void UndoStack::forgetOldest() {
  bytes_ -= done_.front().step->bytes();
  // The state after the forgotten step becomes the bottom one, so undoing all that is left still
  // compares correctly with the clean state.
  base_ = done_.front().state;
  done_.pop_front();
}

}  // namespace tilemond
