/*
 * Checks the drawing tools and the undo steps built from their strokes, on mosaics written as
 * digit strings so that input and result can be read side by side. A tool gets a mosaic and
 * returns a list of StudEdit, leaving the mosaic alone; Applied lays that list on a copy and Rows
 * turns the copy back into digits. The step tests hand such lists to EditStep, run them through an
 * UndoStack and compare the project before and after.
 */
#include "core/project/edit_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/project/edit_steps.h"
#include "core/project/steps.h"
#include "core/project/undo.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {
namespace {

// A mosaic drawn as rows of digits, one colour index a stud.
Mosaic Drawn(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and the rows must be equally
  // long. Cells are appended row by row, which puts stud (x, y) at y * width + x.
  Mosaic mosaic{
      static_cast<std::int32_t>(rows[0].size()), static_cast<std::int32_t>(rows.size()), {}};
  for (const std::string& row : rows) {
    for (const char c : row) mosaic.cells.push_back(static_cast<std::uint8_t>(c - '0'));
  }
  return mosaic;
}

std::vector<std::string> Rows(const Mosaic& mosaic) {
  std::vector<std::string> rows;
  for (int y = 0; y < mosaic.height; ++y) {
    std::string row;
    for (int x = 0; x < mosaic.width; ++x) row += char('0' + mosaic.cells[y * mosaic.width + x]);
    rows.push_back(row);
  }
  return rows;
}

// Takes the mosaic by value, so the caller's stays as it was for the next check. There is no
// bounds check, so the tools must leave out studs outside: in a mosaic 7 wide, (7, 0) would land
// on index 7, which is stud (0, 1).
Mosaic Applied(Mosaic mosaic, const std::vector<StudEdit>& stroke) {
  for (const StudEdit& e : stroke) mosaic.cells[e.y * mosaic.width + e.x] = std::uint8_t(e.colour);
  return mosaic;
}

// A ragged area of 1s: a hook, a stud joined only by a corner (not part of it), and a pocket of
// 1s inside a ring of 2s that no edge path of 1s reaches.
const std::vector<std::string> kRagged = {
    "1110000",  //
    "0010220",  //
    "0111212",  //
    "1000222",  //
    "0110001",  //
};

TEST(EditTools, AFillTakesTheEdgeJoinedAreaOnly) {
  const Mosaic mosaic = Drawn(kRagged);
  EXPECT_EQ(Rows(Applied(mosaic, FillEdits(mosaic, 0, 0, 5))),
            (std::vector<std::string>{"5550000", "0050220", "0555212", "1000222", "0110001"}));
  // Started anywhere in it, the same studs in the same order.
  EXPECT_EQ(FillEdits(mosaic, 3, 2, 5), FillEdits(mosaic, 0, 0, 5));
  // The pocket is the single stud (5, 2): its four edge neighbours are 2s, so one cell changes.
  EXPECT_EQ(Rows(Applied(mosaic, FillEdits(mosaic, 5, 2, 3))),
            (std::vector<std::string>{"1110000", "0010220", "0111232", "1000222", "0110001"}));
  EXPECT_EQ(FillEdits(mosaic, 0, 0, 1).size(), 0u) << "the colour it has";
  EXPECT_EQ(FillEdits(mosaic, 7, 0, 5).size(), 0u) << "outside the mosaic";
}

TEST(EditTools, AReplaceChangesOneColourEverywhere) {
  const Mosaic mosaic = Drawn(kRagged);
  EXPECT_EQ(Rows(Applied(mosaic, ReplaceEdits(mosaic, 1, 2))),
            (std::vector<std::string>{"2220000", "0020220", "0222222", "2000222", "0220002"}));
  EXPECT_TRUE(ReplaceEdits(mosaic, 2, 2).empty());
}

TEST(EditTools, ThePencilDrawsALineWithoutGapsAndSkipsWhatItHas) {
  const Mosaic blank = Drawn({"00000", "00000", "00000"});
  // One stud a column: (0, 0), (1, 1), (2, 1), (3, 2), (4, 2). Studs that meet at a corner count
  // as a line without gaps.
  EXPECT_EQ(Rows(Applied(blank, LineEdits(blank, 0, 0, 4, 2, 1))),
            (std::vector<std::string>{"10000", "01100", "00011"}));
  EXPECT_EQ(Rows(Applied(blank, LineEdits(blank, 4, 0, -3, 0, 1))),
            (std::vector<std::string>{"11111", "00000", "00000"}))
      << "the part outside is left out";
  const Mosaic some = Drawn({"01000"});
  EXPECT_EQ(LineEdits(some, 0, 0, 2, 0, 1), (std::vector<StudEdit>{{0, 0, 1}, {2, 0, 1}}));
  EXPECT_EQ(ColourAt(some, 1, 0), 1);
  EXPECT_EQ(ColourAt(some, 5, 0), -1);
}

Project EditedProject() {
  Project project;
  project.picture = ProjectPicture{};
  project.mosaic = Drawn(kRagged);
  return project;
}

TEST(EditSteps, AStrokeIsOneStepAndClearEditsGoesBackToTheReduction) {
  Project project = EditedProject();
  // Copied before the strokes, since they change the project's mosaic and ClearEditsStep needs the
  // state without them.
  const Mosaic reduction = *project.mosaic;
  UndoStack undo;
  undo.apply(project, EditStep("Pencil", project, LineEdits(*project.mosaic, 0, 4, 6, 4, 3)));
  undo.apply(project, EditStep("Fill", project, FillEdits(*project.mosaic, 0, 0, 5)));
  const Project edited = project;
  EXPECT_EQ(Rows(*project.mosaic)[4], "3333333");
  // The pencil crosses 7 studs, none of them a 3 before, and the fill takes the 7 studs of the
  // hook.
  EXPECT_EQ(project.edits.size(), 7u + 7u);

  undo.undo(project);  // the fill, whole
  EXPECT_EQ(Rows(*project.mosaic)[0], "1110000");
  EXPECT_EQ(project.edits.size(), 7u);
  undo.redo(project);
  EXPECT_EQ(project, edited);

  undo.apply(project, ClearEditsStep("Clear edits", project, reduction));
  EXPECT_TRUE(project.edits.empty());
  EXPECT_EQ(*project.mosaic, reduction);
  undo.undo(project);
  EXPECT_EQ(project, edited);
}

TEST(EditSteps, TheEditsLieOverANewReduction) {
  Catalogue catalogue = test::Classic();
  Picture reduced(3, 2, catalogue.Palette[0].Value);
  reduced.setPixel(2, 1, catalogue.Palette[4].Value);
  const std::vector<StudEdit> edits = {{0, 0, 3}, {2, 1, 5}, {0, 0, 6}};
  const Mosaic mosaic = EditedMosaic(reduced, catalogue, edits);
  EXPECT_EQ(Rows(mosaic), (std::vector<std::string>{"600", "005"})) << "later edits win";
}

TEST(EditSteps, AdjustmentsOfOneSliderDraggedAreOneStep) {
  Project project = EditedProject();
  UndoStack undo;
  undo.apply(project, AdjustmentsStep("Contrast", {}, {0, 10, 0}));
  // Starts where the step before ended and is of the same slider, so the two join: three applies
  // count as 2, and the second undo goes from contrast 25 straight to 0, not to 10.
  undo.apply(project, AdjustmentsStep("Contrast", {0, 10, 0}, {0, 25, 0}));
  undo.apply(project, AdjustmentsStep("Saturation", {0, 25, 0}, {0, 25, -100}));
  EXPECT_EQ(undo.undoCount(), 2u);
  EXPECT_EQ(project.picture->adjustments, (Adjustments{0, 25, -100}));
  undo.undo(project);
  EXPECT_EQ(project.picture->adjustments, (Adjustments{0, 25, 0}));
  undo.undo(project);
  EXPECT_EQ(project.picture->adjustments, Adjustments{});
}

}  // namespace
}  // namespace tilemond
