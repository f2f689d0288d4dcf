#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/project/project.h"

namespace tilemond {

// Undo and redo of the work on a Project.
//
// Every command that changes the work (a brightness press, "Brickcolor ->", loading a picture,
// a choice of catalogue, colour, matching, dithering or layout, a click in the matrix, a stud
// edit) is one ProjectStep, done through UndoStack::apply on the project value; the windows then
// show the value. A step keeps what it changed and nothing else: a press keeps its +10 or -10,
// a choice the choices before and after, a reduction how its cells changed (at most a byte a
// cell), an edit stroke its
// studs with their earlier colours. So a long session costs little, and the stack keeps at
// most its byte budget besides the project itself, forgetting its oldest steps past that.
//
// Commands that only derive from the work ("Calculate", the exports) are no steps.
//
// Adding a kind of step (crop, adjustments, edit strokes of an editor): derive from ProjectStep,
// keep in it the part of the project the step changes before and after (or a way back, such as
// an edit stroke's earlier colours), implement undo() and redo() so that each leaves the
// project exactly as it was before or after the step, and report in bytes() what the step holds
// on the heap. A step whose command repeats while the user drags (a slider) may take the next
// such step into itself with absorb(), so one drag is one step. steps.h has the steps of today.
//
//   UndoStack undo;
//   undo.apply(project, PressStep(kBrightenStep));  // "Heller"
//   undo.undoName();                                 // "Heller"
//   undo.undo(project);                              // the press is gone
//   undo.redo(project);                              // and back
class ProjectStep {
 public:
  explicit ProjectStep(std::string name) : name_(std::move(name)) {}
  virtual ~ProjectStep() = default;
  ProjectStep(const ProjectStep&) = delete;
  ProjectStep& operator=(const ProjectStep&) = delete;

  // What the user did, as the Edit menu names it: "Undo " + name().
  const std::string& name() const { return name_; }
  // redo() changes `project` as the step does; it is called on the project as it was before the
  // step (by apply, and after an undo). undo() puts back the project as it was before; it is
  // called on the project as redo() left it.
  virtual void redo(Project& project) const = 0;
  virtual void undo(Project& project) const = 0;
  // The bytes the step holds, for the stack's budget.
  virtual std::size_t bytes() const = 0;
  // Takes `next`, the step done right after this one, into this one when both are one gesture;
  // returns whether it did. Afterwards this step goes from before itself to after `next`.
  virtual bool absorb(const ProjectStep& /*next*/) { return false; }

 private:
  std::string name_;
};

// What the undo stack keeps at most besides the project: 128 MiB.
inline constexpr std::size_t kUndoBudget = std::size_t{128} << 20;

class UndoStack {
 public:
  explicit UndoStack(std::size_t budget = kUndoBudget) : budget_(budget) {}

  // Does `step` on `project` and makes it the step to undo next; the steps undone before it can
  // no longer be redone. When the stack then holds more than its budget, its oldest steps are
  // forgotten (never the one just done).
  void apply(Project& project, std::unique_ptr<ProjectStep> step);
  bool canUndo() const { return !done_.empty(); }
  bool canRedo() const { return !undone_.empty(); }
  // The names of the steps that undo() and redo() would take; empty when there is none.
  std::string undoName() const;
  std::string redoName() const;
  // Each does nothing when there is nothing to undo or redo.
  void undo(Project& project);
  void redo(Project& project);

  // Whether the project differs from the state last marked clean (saved or opened).
  bool modified() const { return state() != clean_; }
  void markClean() { clean_ = state(); }
  // Forgets every step; the present state is clean (a new or opened project).
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t undoCount() const { return done_.size(); }

 private:
  struct Entry {
    std::unique_ptr<ProjectStep> step;
    std::uint64_t state;  // the state the step leads to
  };
  std::uint64_t state() const { return done_.empty() ? base_ : done_.back().state; }
  void forgetOldest();

  std::size_t budget_;
  std::deque<Entry> done_;
  std::vector<Entry> undone_;
  std::size_t bytes_ = 0;
  std::uint64_t next_ = 1;
  std::uint64_t base_ = 0;  // the state before the oldest step kept
  std::uint64_t clean_ = 0;
};

}  // namespace tilemond
