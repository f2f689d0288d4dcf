/*
 * Drives an UndoStack with the project's step kinds and compares whole Project values before and
 * after. A step is built from the state before and the state after, apply carries it out on the
 * project, and undo and redo then move the same project back and forth. The stack does not hold
 * the project, so each test passes the one that the steps were applied to. Further tests cover the
 * joining of steps, the clean mark, the byte budget and the refusal of bad edits.
 */
#include "core/project/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/colour/brightness.h"
#include "core/project/steps.h"

namespace tilemond {
namespace {

// A classic project with a picture of three presses and a 4 x 3 mosaic.
Project Start() {
  Project project;
  ProjectPicture picture;
  picture.path = "/p/cat.bmp";
  picture.sha256 = std::string(64, '0');
  picture.brightness = {kBrightenStep};
  project.picture = picture;
  // All 12 cells start at 4, so the values 0, 7, 8 and 9 written by the steps below show up as
  // changes.
  project.mosaic = Mosaic{4, 3, std::vector<std::uint8_t>(12, 4)};
  return project;
}

// Takes the choices by value, so the caller's own stay untouched and can serve as the state before
// the step.
ProjectChoices WithColour(ProjectChoices choices, int c, bool on) {
  choices.colours[c] = on;
  return choices;
}

TEST(UndoStack, ASequenceGoesBackAndForthThroughEveryState) {
  Project project = Start();
  UndoStack undo;
  std::vector<Project> states = {project};
  // Keeps a copy of the project after each step: states[0] is the start and states[n] the result
  // of the nth step.
  const auto take = [&](std::unique_ptr<ProjectStep> step) {
    undo.apply(project, std::move(step));
    states.push_back(project);
  };
  take(PressStep("Heller", kBrightenStep));
  take(PressStep("Dunkler", kDarkenStep));
  take(ChoicesStep("Colour 3", project.choices, WithColour(project.choices, 3, false)));
  Mosaic reduced = *project.mosaic;
  reduced.cells[5] = 0;
  take(MosaicStep("Brickcolor ->", project.mosaic, reduced));
  // With a width of 4, stud (1, 1) is cell 1 * 4 + 1 = 5. The step before left it at 0; this
  // stroke sets it to 7, then 8, so the order of edits within a stroke matters.
  take(EditStep("Pencil", project, {{1, 1, 7}, {3, 2, 9}, {1, 1, 8}}));
  ProjectPicture other;
  other.path = "/p/dog.jpg";
  other.sha256 = std::string(64, '1');
  other.studs = StudCount{20, 0};
  take(PictureStep("Load...", project.picture, other));
  ASSERT_EQ(states.size(), 7U);
  EXPECT_EQ(project.mosaic->cells[5], 8) << "the stroke's last edit of stud (1, 1) holds";
  EXPECT_EQ(project.edits.size(), 3U);

  const std::vector<std::string> names = {"Load...",  "Pencil",  "Brickcolor ->",
                                          "Colour 3", "Dunkler", "Heller"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(undo.undoName(), names[i]);
    undo.undo(project);
    // The last of the seven states is the current one, so the first undo must reach states[5] and
    // the sixth states[0].
    EXPECT_EQ(project, states[states.size() - 2 - i]) << "after undoing " << names[i];
  }
  EXPECT_FALSE(undo.canUndo());
  undo.undo(project);  // nothing to undo: nothing changes
  EXPECT_EQ(project, states.front());
  for (std::size_t i = 1; i < states.size(); ++i) {
    undo.redo(project);
    EXPECT_EQ(project, states[i]) << "after redoing step " << i;
  }
  EXPECT_FALSE(undo.canRedo());
}

TEST(UndoStack, ANewStepAfterAnUndoEndsTheRedo) {
  Project project = Start();
  UndoStack undo;
  undo.apply(project, PressStep("Heller", kBrightenStep));
  undo.undo(project);
  EXPECT_EQ(undo.redoName(), "Heller");
  undo.apply(project, PressStep("Dunkler", kDarkenStep));
  EXPECT_FALSE(undo.canRedo());
  // One press comes from Start() and one from the new step; the undone press has left no trace in
  // the list.
  EXPECT_EQ(project.picture->brightness, (std::vector<std::int32_t>{kBrightenStep, kDarkenStep}));
}

TEST(UndoStack, ModifiedIsMeasuredFromTheCleanState) {
  Project project = Start();
  UndoStack undo;
  EXPECT_FALSE(undo.modified());
  undo.apply(project, PressStep("Heller", kBrightenStep));
  EXPECT_TRUE(undo.modified());
  undo.markClean();  // saved
  EXPECT_FALSE(undo.modified());
  undo.undo(project);
  EXPECT_TRUE(undo.modified());
  undo.redo(project);
  EXPECT_FALSE(undo.modified());
  // The clean state lies after the first press. Going back and applying another step drops that
  // press from the redo side, so undoing the new step only reaches the start, which was never
  // saved, and the project still counts as modified.
  undo.undo(project);
  undo.apply(project, PressStep("Dunkler", kDarkenStep));  // the saved state is out of reach
  undo.undo(project);
  EXPECT_TRUE(undo.modified());
  undo.clear();  // opened
  EXPECT_FALSE(undo.modified());
  EXPECT_FALSE(undo.canUndo());
}

TEST(UndoStack, OneDragIsOneStepButASaveEndsIt) {
  Project project;
  UndoStack undo;
  // Each round takes the project's current choices as its state before, as a dragged control
  // would. The five steps share one name and must join into one.
  for (int size = 11; size <= 15; ++size) {
    ProjectChoices after = project.choices;
    after.studSize = size;
    undo.apply(project, ChoicesStep("Bricksize", project.choices, after));
  }
  EXPECT_EQ(undo.undoCount(), 1U);
  // Without a break here the change to 20 would join the drag, and undoing it would skip the saved
  // size 15.
  undo.markClean();
  ProjectChoices after = project.choices;
  after.studSize = 20;
  undo.apply(project, ChoicesStep("Bricksize", project.choices, after));
  EXPECT_EQ(undo.undoCount(), 2U);
  EXPECT_TRUE(undo.modified());
  undo.undo(project);
  EXPECT_EQ(project.choices.studSize, 15);
  EXPECT_FALSE(undo.modified());
  undo.undo(project);
  // The joined step keeps the state before its first part, so one undo crosses all sizes from 15
  // back to the initial one.
  EXPECT_EQ(project.choices.studSize, kStudSize.initial);
}

// Only the steps of a control that is dragged or held join; loading a picture or reading owned
// parts twice in a row is two steps.
TEST(UndoStack, TwoLoadsInARowAreTwoSteps) {
  Project project = Start();
  UndoStack undo;
  ProjectPicture dog = *project.picture;
  dog.path = "/p/dog.jpg";
  undo.apply(project, PictureStep("Load...", project.picture, dog));
  ProjectPicture owl = dog;
  owl.path = "/p/owl.jpg";
  undo.apply(project, PictureStep("Load...", project.picture, owl));
  const ProjectOwned some{"a.csv", {{"P", "3005", 1, 12, 0}}, false};
  undo.apply(project, OwnedStep("Parts I own...", project.owned, some));
  undo.apply(project, OwnedStep("Parts I own...", project.owned, ProjectOwned{"b.csv", {}, true}));
  EXPECT_EQ(undo.undoCount(), 4U);
  undo.undo(project);
  EXPECT_EQ(project.owned, some);
  undo.undo(project);
  undo.undo(project);
  // Three undos take back both readings of owned parts and the second picture, which leaves the
  // first loaded picture in place.
  EXPECT_EQ(project.picture, dog);
}

TEST(UndoStack, PastItsBudgetItForgetsTheOldestSteps) {
  Project project = Start();
  UndoStack undo(4000);
  // These presses share one name yet must not join: joined, they would count as one step and fail
  // the lower limit below.
  for (int i = 0; i < 100; ++i) undo.apply(project, PressStep("Heller", kBrightenStep));
  EXPECT_LE(undo.bytes(), 4000U);
  EXPECT_LT(undo.undoCount(), 100U);
  EXPECT_GT(undo.undoCount(), 10U);
  while (undo.canUndo()) undo.undo(project);
  // A forgotten step can no longer be undone, but its effect remains. Start() has one press, so
  // with 60 of the 100 steps kept, undoing them all would leave 1 + 40 presses.
  EXPECT_GT(project.picture->brightness.size(), 1U) << "the forgotten presses stay";
}

TEST(MosaicStep, KeepsHowTheCellsChangedAtMostAByteACell) {
  Mosaic before{100, 100, std::vector<std::uint8_t>(10000, 1)};
  Mosaic few = before;
  few.cells[17] = 2;
  Mosaic most = before;
  std::fill(most.cells.begin(), most.cells.end(), 3);
  const Mosaic smaller{5, 5, std::vector<std::uint8_t>(25, 0)};
  Mosaic varied = before;
  for (std::size_t i = 0; i < varied.cells.size(); ++i) varied.cells[i] = i % 7;
  Mosaic scattered = varied;  // a tenth of the cells, sparse
  // Cell 10 goes from 10 % 7 = 3 to 30 % 11 = 8, while cell 0 keeps its 0.
  for (std::size_t i = 0; i < scattered.cells.size(); i += 10) scattered.cells[i] = (i * 3) % 11;
  struct Pair {
    const Mosaic& from;
    const Mosaic& to;
  };
  // The pairs cover one changed cell, all cells changed, a change of size, scattered changes and a
  // varied picture turning uniform. Pair holds references, so the mosaics must be named variables
  // that outlive the loop.
  for (const auto& [from, after] : {Pair{before, few}, Pair{before, most}, Pair{before, smaller},
                                    Pair{varied, scattered}, Pair{scattered, before}}) {
    Project project;
    project.mosaic = from;
    UndoStack undo;
    undo.apply(project, MosaicStep("Brickcolor ->", project.mosaic, after));
    EXPECT_EQ(project.mosaic, after);
    // One byte for each of the 10000 cells, plus 300 for whatever a step needs besides.
    EXPECT_LE(undo.bytes(), 300U + 10000U);
    undo.undo(project);
    EXPECT_EQ(project.mosaic, from);
    undo.redo(project);
    EXPECT_EQ(project.mosaic, after);
  }
  Project project;
  project.mosaic = before;
  // A single changed cell must cost far less than a copy of the 10000 cells.
  EXPECT_LT(MosaicStep("Brickcolor ->", project.mosaic, few)->bytes(), 300U);
  Project none;
  UndoStack undo;
  // Undo has to bring back the absence of a mosaic, not an empty one.
  undo.apply(none, MosaicStep("Brickcolor ->", std::nullopt, smaller));
  undo.undo(none);
  EXPECT_FALSE(none.mosaic);
}

TEST(EditStep, IsRefusedWithoutAMosaicOrOutsideIt) {
  Project project;
  EXPECT_THROW(EditStep("Pencil", project, {{0, 0, 1}}), Error);
  project = Start();
  // Columns run from 0 to 3 in the 4 x 3 mosaic, so 4 is the first one outside. The next case
  // names a stud that exists and is refused for its value 13.
  EXPECT_THROW(EditStep("Pencil", project, {{4, 0, 1}}), Error);
  EXPECT_THROW(EditStep("Pencil", project, {{0, 0, 13}}), Error);
}

TEST(CatalogueStep, TakesTheChoicesEditsAndMosaicOfTheCatalogueAlong) {
  Project project = Start();
  project.edits = {{0, 0, 3}};
  const Project before = project;
  Project after;
  // Only the picture is carried over; the rest of `after` keeps its defaults apart from the
  // catalogue. The comparison of whole projects thus fails if an edit or the old mosaic survives
  // the step.
  after.picture = project.picture;
  after.catalogue.builtIn = "tiles";
  UndoStack undo;
  undo.apply(project, CatalogueStep("Tiles", before, after));
  EXPECT_EQ(project, after);
  undo.undo(project);
  EXPECT_EQ(project, before);
}

}  // namespace
}  // namespace tilemond
