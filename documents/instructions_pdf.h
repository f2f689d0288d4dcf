#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/base/files.h"
#include "core/catalogue/catalogue.h"
#include "core/export/output_choices.h"
#include "core/layout/drawing.h"
#include "documents/instructions.h"
#include "imaging/picture_files.h"

namespace tilemond {

struct InstructionsPdf {
  std::string bytes;
  std::int32_t pageCount = 0;
};

// The building instructions as a PDF: a cover (the preview, the size in studs and centimetres,
// the number of bricks, the legend with each colour's count and the parts by type; it runs on
// to further pages only when the table does not fit), then one page per section in reading
// order with a map of the whole mosaic, the section's grid of bricks marked with their legend
// symbols, row and column numbers, and the section's parts. Fonts are embedded. Throws Error.
// `pageDone`, when given, is called after the cover and after each section's page (so
// model.sections.size() + 1 times); it may throw to stop the making.
InstructionsPdf RenderInstructions(const InstructionsModel& model, const ResultDrawing& drawing,
                                   Paper paper, const std::function<void()>& pageDone = {});

// Where a section's page puts the section's grid: its top left corner and the side of a stud,
// in points from the top left corner of the page.
struct GridPlacement {
  double left = 0;
  double top = 0;
  double cell = 0;
};
GridPlacement SectionGridPlacement(const InstructionsModel& model, const Section& section,
                                   Paper paper);

// BuildInstructions and RenderInstructions, written to `path` through the project's file
// writer. `progress`, when given, counts the pages as RenderInstructions' `pageDone` does; when
// it throws, the writer leaves no file and an earlier one of that name as it was. Throws Error
// naming the file.
void SaveInstructions(const std::string& path, const Catalogue& catalogue,
                      const ResultDrawing& drawing, std::int32_t sectionSide, Paper paper,
                      const StepCounter& progress = {});
// The same into a writer the caller commits.
void WriteInstructions(AtomicFileWriter& writer, const Catalogue& catalogue,
                       const ResultDrawing& drawing, std::int32_t sectionSide, Paper paper,
                       const StepCounter& progress);

}  // namespace tilemond
