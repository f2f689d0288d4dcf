// A section page of the instructions: the map, the section's grid of bricks, its parts.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "documents/pdf_writer.h"

namespace tilemond::pdf {

namespace {

// Turns a 0-based start and a length into the 1-based, inclusive range the reader sees: first 16
// and count 16 give "17-32".
std::string Range(std::int32_t first, std::int32_t count) {
  return std::to_string(first + 1) + "-" + std::to_string(first + count);
}

}  // namespace

// Lays out one page from top to bottom: headings, the map at the top right, the grid, then the
// parts list. endPage() comes last, since everything before it draws on the current page.
void InstructionsWriter::section(std::size_t index) {
  const Section& s = model_.sections[index];
  const PageCanvas page = canvas();
  page.setGrey(0);
  page.text(
      kMargin, kMargin + 16,
      "Section " + std::to_string(index + 1) + " of " + std::to_string(model_.sections.size()), 16,
      true);
  page.text(kMargin, kMargin + 32,
            "Row " + std::to_string(s.row + 1) + ", column " + std::to_string(s.column + 1) +
                ": studs " + Range(s.x0, s.width) + " across, " + Range(s.y0, s.height) + " down",
            9);
  page.text(kMargin, kMargin + 45,
            std::to_string(s.brickCount) + " " + model_.kind +
                " start here; hatched ones belong to an earlier section",
            9);
  if (s.runningOn > 0) {
    const std::string runOn = std::to_string(s.runningOn) + " of them run" +
                              (s.runningOn == 1 ? "s" : "") +
                              " on into a later section, whole, marked ";
    // The sentence is set in three pieces on one baseline: text, a mark 7 wide, text. Each piece
    // is placed by the measured width of the first, so the size given to textWidth must stay the 9
    // that the text is drawn at. Black is set again after the mark, so the last piece does not
    // depend on the colour the mark leaves behind.
    page.text(kMargin, kMargin + 58, runOn, 9);
    page.runOnMark(kMargin + page.textWidth(runOn, 9), kMargin + 51, 7, false);
    page.setGrey(0);
    page.text(kMargin + page.textWidth(runOn, 9) + 7, kMargin + 58, " where this section cuts them",
              9);
  }
  paintMap(right() - kMapWidth, kMargin, kMapWidth, kMapHeight, &s);
  const GridPlacement grid = SectionGridPlacement(model_, s, paper_);
  sectionGrid(s, grid.left, grid.top, grid.cell);
  // The list hangs from the grid's real bottom edge, so it moves with the cell size: a grid at 150
  // with 16 rows of 12 puts its heading at 150 + 192 + 24 = 366.
  sectionParts(s, grid.top + grid.cell * s.height + 24);
  endPage();
}

void InstructionsWriter::sectionGrid(const Section& s, double left, double top, double cell) const {
  cairo_t* cr = context_.get();
  const PageCanvas page = canvas();
  const std::vector<LaidBrick>& bricks = drawing_.bricks();

  // Row and column numbers count studs of the whole mosaic, from 1.
  const double labelSize = std::clamp(cell * 0.5, 4.0, 8.0);
  // In cells under 7 only multiples of 4 are numbered, plus the section's first stud whatever its
  // number. A section of 16 studs from x0 = 16 then shows 17, 20, 24, 28 and 32.
  const std::int32_t every = cell >= 7 ? 1 : 4;
  page.setGrey(0.3);
  for (std::int32_t i = 0; i < s.width; ++i) {
    if ((s.x0 + i + 1) % every != 0 && i != 0) continue;
    page.text(left + (i + 0.5) * cell, top - 4, std::to_string(s.x0 + i + 1), labelSize, false,
              PageCanvas::Align::kCentre);
  }
  for (std::int32_t j = 0; j < s.height; ++j) {
    if ((s.y0 + j + 1) % every != 0 && j != 0) continue;
    page.text(left - 3, top + (j + 0.5) * cell + labelSize * 0.35, std::to_string(s.y0 + j + 1),
              labelSize, false, PageCanvas::Align::kRight);
  }

  // sectionBrick draws bricks at their full size, also those that reach over the section's edge;
  // this clip cuts them off at the grid. It is lifted before the frame and the run-on marks,
  // because the marks lie outside the grid.
  cairo_save(cr);
  cairo_rectangle(cr, left, top, s.width * cell, s.height * cell);
  cairo_clip(cr);
  page.fillRect(left, top, s.width * cell, s.height * cell, kEmptyStud);
  // Every brick that covers a stud of the section, once, in the order of laying.
  std::vector<std::int32_t> shown;
  for (std::int32_t x = s.x0; x < s.x0 + s.width; ++x) {
    for (std::int32_t y = s.y0; y < s.y0 + s.height; ++y) {
      const std::int32_t b = drawing_.brickAt(x, y);
      if (b >= 0) shown.push_back(b);
    }
  }
  // A brick was pushed once for each of its studs in the section, a whole 2 x 4 eight times.
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());

  const double symbolSize = std::clamp(cell * 0.55, 3.0, 14.0);
  for (const std::int32_t b : shown) {
    const LaidBrick& brick = bricks[static_cast<std::size_t>(b)];
    // brickLegend runs parallel to the drawing's bricks: the same index b finds the brick and its
    // legend entry.
    const LegendEntry& entry =
        model_.legend[static_cast<std::size_t>(model_.brickLegend[static_cast<std::size_t>(b)])];
    sectionBrick(s, brick, entry, left, top, cell, symbolSize);
  }
  cairo_restore(cr);
  page.setGrey(0);
  page.strokeRect(left, top, s.width * cell, s.height * cell, 1.0);
  // A second pass, so that no brick or frame is painted over a mark. Only the section a brick
  // starts in marks it; the later ones hatch it.
  for (const std::int32_t b : shown) {
    const LaidBrick& brick = bricks[static_cast<std::size_t>(b)];
    if (brick.x0 >= s.x0 && brick.y0 >= s.y0 && RunsOn(brick, s))
      runOnMarks(s, brick, left, top, cell);
  }
}

// Paints in layers, each over the one before: fill, stud lines, hatching, symbol, outline. Relies
// on the caller's clip, as bx and by may lie outside the grid: in a section from x0 = 16, a brick
// at 14 begins two cells left of it.
void InstructionsWriter::sectionBrick(const Section& s, const LaidBrick& brick,
                                      const LegendEntry& entry, double left, double top,
                                      double cell, double symbolSize) const {
  cairo_t* cr = context_.get();
  const PageCanvas page = canvas();
  const double bx = left + (brick.x0 - s.x0) * cell;
  const double by = top + (brick.y0 - s.y0) * cell;
  const double bw = brick.ex * cell;
  const double bh = brick.ey * cell;
  if (const std::optional<Colour>& backing = drawing_.roundBacking()) {
    // A round part: the backing at its corners, the part a disc a stud wide.
    page.fillRect(bx, by, bw, bh, *backing);
    page.setColour(brick.colour);
    for (std::int32_t j = 0; j < brick.ey; ++j) {
      for (std::int32_t i = 0; i < brick.ex; ++i) {
        // Without a new sub-path cairo_arc would draw a line from the end of the previous disc to
        // the start of this one. The discs are gathered in one path and filled together.
        cairo_new_sub_path(cr);
        cairo_arc(cr, bx + (i + 0.5) * cell, by + (j + 0.5) * cell, 0.48 * cell, 0, 2 * M_PI);
      }
    }
    cairo_fill(cr);
  } else {
    page.fillRect(bx, by, bw, bh, brick.colour);
  }
  // Faint stud lines inside the brick, for counting.
  cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.35);
  cairo_set_line_width(cr, 0.3);
  // Starts at 1 because the outline draws the outer edges: a 4 x 2 brick gets three upright lines
  // and one level one, a 1 x 1 none.
  for (std::int32_t i = 1; i < brick.ex; ++i) {
    cairo_move_to(cr, bx + i * cell, by);
    cairo_line_to(cr, bx + i * cell, by + bh);
  }
  for (std::int32_t j = 1; j < brick.ey; ++j) {
    cairo_move_to(cr, bx, by + j * cell);
    cairo_line_to(cr, bx + bw, by + j * cell);
  }
  cairo_stroke(cr);
  // The visible part of the brick carries its symbol; a brick placed with an earlier section
  // is hatched here.
  const double vx0 = std::max(bx, left), vy0 = std::max(by, top);
  const double vx1 = std::min(bx + bw, left + s.width * cell);
  const double vy1 = std::min(by + bh, top + s.height * cell);
  // Two comparisons are enough: each brick passed in covers a stud of this section, so it cannot
  // start beyond the right or bottom edge.
  const bool placedHere = brick.x0 >= s.x0 && brick.y0 >= s.y0;
  if (!placedHere) {
    cairo_save(cr);
    cairo_rectangle(cr, vx0, vy0, vx1 - vx0, vy1 - vy0);
    cairo_clip(cr);
    const double hatch = DarkTextOn(brick.colour) ? 0 : 1;
    cairo_set_source_rgba(cr, hatch, hatch, hatch, 0.75);
    cairo_set_line_width(cr, 0.8);
    // Slanted lines rise from the bottom edge to the top. Starting a full height to the left lets
    // them reach the top left corner too: a part 20 wide and 10 high gets eight, from d = -10 to
    // 18.
    for (double d = -(vy1 - vy0); d < vx1 - vx0; d += 4) {
      cairo_move_to(cr, vx0 + d, vy1);
      cairo_line_to(cr, vx0 + d + (vy1 - vy0), vy0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // The symbol gets the visible part, not the whole brick, so a cut brick still shows it inside
  // the grid.
  page.symbol(vx0, vy0, vx1 - vx0, vy1 - vy0, brick.colour, entry.symbol, symbolSize);
  // Dark on light bricks, light on dark ones, so the outline shows on black as on white.
  page.setGrey(DarkTextOn(brick.colour) ? 0.15 : 0.9);
  // The outline follows the whole brick, so the clip leaves a cut brick open on the side where it
  // goes on.
  page.strokeRect(bx, by, bw, bh, std::clamp(cell * 0.06, 0.4, 1.4));
}

// Where the section cuts a part placed in it, a red line along the cut and a red triangle
// outside the grid pointing on to where the part goes on.
void InstructionsWriter::runOnMarks(const Section& s, const LaidBrick& brick, double left,
                                    double top, double cell) const {
  cairo_t* cr = context_.get();
  const PageCanvas page = canvas();
  const double side = std::clamp(cell * 0.6, 4.0, 8.0);
  const double gridRight = left + s.width * cell;
  const double gridBottom = top + s.height * cell;
  const double bx = left + (brick.x0 - s.x0) * cell;
  const double by = top + (brick.y0 - s.y0) * cell;
  // The red line ends with the visible part of the brick, even where the brick is cut on both
  // sides.
  const double bx1 = std::min(bx + brick.ex * cell, gridRight);
  const double by1 = std::min(by + brick.ey * cell, gridBottom);
  page.setColour(kMarkRed);
  cairo_set_line_width(cr, 2.0);
  // At 2 wide and 1 inside the edge, the line fills the last 2 units of the grid.
  if (brick.x0 + brick.ex > s.x0 + s.width) {
    cairo_move_to(cr, gridRight - 1, by);
    cairo_line_to(cr, gridRight - 1, by1);
    cairo_stroke(cr);
    page.runOnMark(gridRight + 2, (by + by1 - side) / 2, side, false);
  }
  // Not an else: a brick over the bottom right corner gets both marks.
  if (brick.y0 + brick.ey > s.y0 + s.height) {
    page.setColour(kMarkRed);
    cairo_move_to(cr, bx, gridBottom - 1);
    cairo_line_to(cr, bx1, gridBottom - 1);
    cairo_stroke(cr);
    page.runOnMark((bx + bx1 - side) / 2, gridBottom + 2, side, true);
  }
}

void InstructionsWriter::sectionParts(const Section& s, double top) const {
  const PageCanvas page = canvas();
  const std::size_t columns = PartColumns(size_);
  page.setGrey(0);
  page.text(kMargin, top, "Parts of this section", 10, true);
  // Down the first column, then the next.
  const std::size_t rows = std::max<std::size_t>((s.parts.size() + columns - 1) / columns, 1);
  // Ten parts in three columns make (10 + 2) / 3 = 4 rows, so part 5 stands in column 1, row 1.
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    const PartCount& part = s.parts[i];
    const LegendEntry& entry = model_.legend[static_cast<std::size_t>(part.legend)];
    const std::size_t column = i / rows;
    const std::size_t row = i % rows;
    const double x = kMargin + static_cast<double>(column) * kPartWidth;
    const double y = top + 6 + static_cast<double>(row) * kPartRow;
    page.swatch(x, y + 1, kPartRow - 2, entry.colour, entry.symbol);
    // The text keeps clear of the next column's swatch, and of the mark of parts that run on.
    const double markRoom = part.runningOn > 0 ? kPartRow : 0.0;
    const double textLeft = x + kPartRow + 2;
    page.setGrey(0);
    // The width returned places the mark right behind the text, however long the name is.
    const double reach = page.fittedText(
        textLeft, y + kPartRow - 3, kPartTextWidth - markRoom,
        std::to_string(part.count) + " x " + part.typeName + " " + entry.name, 7.5, 6.0);
    if (part.runningOn > 0) page.runOnMark(textLeft + reach + 3, y + 2.5, 7, false);
  }
  if (s.parts.empty()) {
    page.setGrey(0.3);
    std::string one = model_.kind;
    // Makes the singular by dropping the last letter, "bricks" to "brick", so kind must be a
    // plural that differs by one letter.
    one.pop_back();
    page.text(kMargin, top + 14, "No " + one + " starts in this section.", 8);
  }
}

}  // namespace tilemond::pdf
