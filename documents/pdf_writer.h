#pragma once

// The PDF writer of the instructions, shared by the files that draw its pages. Not for use
// outside documents/: RenderInstructions is the interface.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/instructions_pdf.h"
#include "documents/page_canvas.h"

namespace tilemond::pdf {

inline constexpr double kMargin = 36.0;
inline constexpr Colour kEmptyStud = kWhite;
// A section page: the map's box at the top right, the parts list in columns below the grid.
inline constexpr double kMapWidth = 120.0;
inline constexpr double kMapHeight = 90.0;
inline constexpr double kPartRow = 12.0;
inline constexpr double kPartWidth = 130.0;
// The room for the text of a part beside its swatch, clear of the next column's swatch.
inline constexpr double kPartTextWidth = kPartWidth - kPartRow - 2 - 4;
inline constexpr double kLabels = 16.0;  // room for the row and column numbers
// The cover's preview picture is made at most this many pixels on its longer side.
inline constexpr std::int64_t kPreviewPixels = 1400;

struct PaperSize {
  double width;
  double height;
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

PaperSize SizeOf(Paper paper);
std::size_t PartColumns(PaperSize size);

// A type's column of the cover's table, and the columns of one part of the table.
struct CoverColumn {
  std::string typeName;
  std::string partNumber;
  std::int32_t rank = 0;  // catalogue order; sizes the catalogue does not hold after
};
struct CoverSlice {
  std::size_t first = 0;  // columns first..last-1
  std::size_t last = 0;
  double typesLeft = 0;  // where the first type column begins
};

// Draws the pages one after another into one PDF held in memory; run() once.
class InstructionsWriter {
 public:
  InstructionsWriter(const InstructionsModel& model, const ResultDrawing& drawing, Paper paper);
  InstructionsPdf run(const std::function<void()>& pageDone);

 private:
  PageCanvas canvas() const { return PageCanvas(context_.get()); }
  double right() const { return size_.width - kMargin; }
  double bottom() const { return size_.height - kMargin; }

  // Puts the page number at the foot of the page and starts the next page.
  void endPage();

  // The preview fitted into the box, with the section boundaries over it; returns its height.
  double paintMap(double x, double y, double maxWidth, double maxHeight,
                  const Section* marked) const;
  void cover();
  void coverTable(double top);
  std::vector<CoverColumn> coverColumns() const;
  // The head of a part of the table below y, which it moves past the head.
  void coverHead(const std::vector<CoverColumn>& columns, const CoverSlice& slice, bool withTotal,
                 double& y) const;
  void coverRow(const std::vector<CoverColumn>& columns, const CoverSlice& slice, bool withTotal,
                std::size_t legend, double y) const;
  void coverTotals(const std::vector<CoverColumn>& columns, const CoverSlice& slice, bool withTotal,
                   double y) const;
  void section(std::size_t index);
  void sectionGrid(const Section& s, double left, double top, double cell) const;
  // One brick of the section's grid: its colour (a round part on its backing), its stud lines,
  // the hatching of a brick placed with an earlier section, its symbol and its outline.
  void sectionBrick(const Section& s, const LaidBrick& brick, const LegendEntry& entry, double left,
                    double top, double cell, double symbolSize) const;
  void sectionParts(const Section& s, double top) const;
  void runOnMarks(const Section& s, const LaidBrick& brick, double left, double top,
                  double cell) const;

  const InstructionsModel& model_;
  const ResultDrawing& drawing_;
  Paper paper_;
  PaperSize size_;
  std::string bytes_;
  Surface surface_;
  Context context_;
  Surface preview_;
  std::int32_t pages_ = 0;
};

}  // namespace tilemond::pdf
