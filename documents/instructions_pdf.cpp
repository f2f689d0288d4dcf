/*
 * Turns the model of a mosaic's instructions into a PDF held in memory. The writer's constructor
 * opens a cairo PDF surface that streams into bytes_ and renders the mosaic once as an image; run
 * then draws the cover and each section in order, closes the surface and hands the bytes out.
 * SaveInstructions opens the target file, WriteInstructions builds the model and writes the
 * rendered bytes, and RenderInstructions makes a writer for a single run. SectionGridPlacement
 * draws nothing: it works out from the paper, map and parts list where a section's grid goes.
 */
#include "documents/instructions_pdf.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"
#include "documents/pdf_writer.h"
#include "documents/preview.h"

namespace tilemond {

namespace pdf {

namespace {

// Cairo's write callback: closure is the string given when the surface was made, and the bytes are
// copied because data belongs to cairo.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The mosaic's preview as an image, small enough to embed once and paint on every page.
Surface PreviewImage(const ResultDrawing& drawing) {
  const std::int64_t side = std::max(drawing.widthStuds(), drawing.heightStuds());
  if (side == 0) return nullptr;
  // A mosaic with more studs on its longer side than kPreviewPixels would divide to 0; the clamp
  // keeps at least one pixel per stud.
  const auto perStud =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(kPreviewPixels / side, 1, 16));
  // Empty studs as the pages show them; a brick of any colour, purple too, keeps its own.
  const StudPreview preview(drawing, perStud, kEmptyStud);
  const auto width = static_cast<int>(preview.pixelWidth());
  const auto height = static_cast<int>(preview.pixelHeight());
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  // Cairo wants a flush before its pixels are written directly, and the mark_dirty call after it,
  // or it may paint stale content.
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  std::vector<Colour> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    preview.renderRow(y, 0, width, row.data());
    // Rows are stride bytes apart, which can be more than four bytes per pixel times the width, so
    // the offset is taken in bytes before the cast.
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const Colour c = row[static_cast<std::size_t>(x)];
      // RGB24 is one native 32-bit word per pixel with red in bits 16 to 23: red 255, green 128,
      // blue 0 gives 0x00FF8000.
      out[x] = (static_cast<std::uint32_t>(RedOf(c)) << 16) |
               (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
               static_cast<std::uint32_t>(BlueOf(c));
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

}  // namespace

// In points of 1/72 inch, the unit of cairo's PDF pages.
PaperSize SizeOf(Paper paper) {
  return paper == Paper::kA4 ? PaperSize{595.276, 841.89} : PaperSize{612.0, 792.0};
}

// Never 0, since SectionGridPlacement divides by it.
std::size_t PartColumns(PaperSize size) {
  return std::max<std::size_t>(1,
                               static_cast<std::size_t>((size.width - 2 * kMargin) / kPartWidth));
}

InstructionsWriter::InstructionsWriter(const InstructionsModel& model, const ResultDrawing& drawing,
                                       Paper paper)
    : model_(model), drawing_(drawing), paper_(paper), size_(SizeOf(paper)) {
  // The surface keeps the address of bytes_, so the writer must stay where it is until the surface
  // is finished.
  surface_.reset(
      cairo_pdf_surface_create_for_stream(&AppendBytes, &bytes_, size_.width, size_.height));
  // The date of making would make every file differ; the same mosaic gives the same bytes.
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, "Building instructions");
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Tilemond");
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
  context_.reset(cairo_create(surface_.get()));
  preview_ = PreviewImage(drawing);
}

// Good for one call: it finishes the surface and moves bytes_ away. pageDone is called once for
// the cover, even when its table runs over several pages, and once per section.
InstructionsPdf InstructionsWriter::run(const std::function<void()>& pageDone) {
  const auto done = [&pageDone] {
    if (pageDone) pageDone();
  };
  cover();
  done();
  for (std::size_t s = 0; s < model_.sections.size(); ++s) {
    section(s);
    done();
  }
  // The context goes first, then finishing writes the rest of the PDF through AppendBytes. Only
  // then is bytes_ complete, and the status, which keeps an earlier error, covers the whole
  // drawing.
  context_.reset();
  cairo_surface_finish(surface_.get());
  const cairo_status_t status = cairo_surface_status(surface_.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw Error(std::string("The instructions could not be made: ") +
                cairo_status_to_string(status));
  }
  return {std::move(bytes_), pages_};
}

// The number must be drawn before cairo_show_page emits the page; pages_ counts finished pages,
// hence the + 1.
void InstructionsWriter::endPage() {
  const PageCanvas page = canvas();
  page.setGrey(0.4);
  page.text(size_.width / 2, size_.height - kMargin / 2, std::to_string(pages_ + 1), 8, false,
            PageCanvas::Align::kCentre);
  cairo_show_page(context_.get());
  ++pages_;
}

// Returns the height taken, so the caller can go on below the map. A mosaic of 100 x 50 studs in a
// box of 400 x 300 points gets min(4, 6) = 4 points per stud and returns 200.
double InstructionsWriter::paintMap(double x, double y, double maxWidth, double maxHeight,
                                    const Section* marked) const {
  if (!preview_) return 0.0;
  cairo_t* cr = context_.get();
  const double w = model_.widthStuds;
  const double h = model_.heightStuds;
  const double scale = std::min(maxWidth / w, maxHeight / h);  // points per stud
  // From image pixels to points: 100 studs at 8 pixels each and 4 points per stud give 400 / 800 =
  // 0.5.
  const double imageScale = scale * w / cairo_image_surface_get_width(preview_.get());
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The inner save confines the image's scale, so the lines below are measured in points from the
  // map's corner.
  cairo_save(cr);
  cairo_scale(cr, imageScale, imageScale);
  cairo_set_source_surface(cr, preview_.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  const PageCanvas page = canvas();
  if (model_.sections.size() > 1) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 0.5);
    for (std::int32_t c = 1; c < model_.sectionColumns; ++c) {
      cairo_move_to(cr, c * model_.sectionSide * scale, 0);
      cairo_line_to(cr, c * model_.sectionSide * scale, h * scale);
    }
    for (std::int32_t r = 1; r < model_.sectionRows; ++r) {
      cairo_move_to(cr, 0, r * model_.sectionSide * scale);
      cairo_line_to(cr, w * scale, r * model_.sectionSide * scale);
    }
    // One stroke for the whole path, so the translucent lines are not painted twice where they
    // cross.
    cairo_stroke(cr);
  }
  page.setGrey(0.2);
  page.strokeRect(0, 0, w * scale, h * scale, 0.5);
  // Drawn last, so that the section's frame lies over the lines and the outer border.
  if (marked) {
    page.setColour(kMarkRed);
    page.strokeRect(marked->x0 * scale, marked->y0 * scale, marked->width * scale,
                    marked->height * scale, 2.0);
  }
  cairo_restore(cr);
  return h * scale;
}

}  // namespace pdf

GridPlacement SectionGridPlacement(const InstructionsModel& model, const Section& section,
                                   Paper paper) {
  using namespace pdf;
  const PaperSize size = SizeOf(paper);
  // The map keeps the mosaic's proportions inside its box.
  const double mapHeight = model.widthStuds > 0 && model.heightStuds > 0
                               ? model.heightStuds * std::min(kMapWidth / model.widthStuds,
                                                              kMapHeight / model.heightStuds)
                               : 0.0;
  // A part row begun counts whole: 7 parts in 3 columns take 3 rows.
  const double partRows =
      std::ceil(static_cast<double>(section.parts.size()) / static_cast<double>(PartColumns(size)));
  const double partsHeight = 30 + partRows * kPartRow;
  GridPlacement grid;
  grid.left = kMargin + kLabels;
  // At least 50 points are kept above the grid, however low the map is.
  grid.top = kMargin + std::max(mapHeight, 50.0) + 12 + kLabels;
  const double availableWidth = size.width - kMargin - grid.left;
  const double availableHeight = size.height - kMargin - 14 - partsHeight - grid.top;
  // The tighter direction decides: 500 x 480 points for 16 x 16 studs give min(31.25, 30, 40) =
  // 30. The floor of 1 holds even when a long parts list leaves no height.
  grid.cell = std::max(
      1.0, std::min({availableWidth / section.width, availableHeight / section.height, 40.0}));
  return grid;
}

InstructionsPdf RenderInstructions(const InstructionsModel& model, const ResultDrawing& drawing,
                                   Paper paper, const std::function<void()>& pageDone) {
  return pdf::InstructionsWriter(model, drawing, paper).run(pageDone);
}

void WriteInstructions(AtomicFileWriter& writer, const Catalogue& catalogue,
                       const ResultDrawing& drawing, std::int32_t sectionSide, Paper paper,
                       const StepCounter& progress) {
  // Throws for a section side out of range before anything is written.
  const InstructionsModel model = BuildInstructions(catalogue, drawing, sectionSide);
  std::function<void()> pageDone;
  // The steps announced match run's calls: one per section and one for the cover. Without
  // progress, pageDone stays empty and run skips it.
  if (progress) pageDone = progress(static_cast<std::int64_t>(model.sections.size()) + 1);
  writer.write(RenderInstructions(model, drawing, paper, pageDone).bytes);
}

void SaveInstructions(const std::string& path, const Catalogue& catalogue,
                      const ResultDrawing& drawing, std::int32_t sectionSide, Paper paper,
                      const StepCounter& progress) {
  AtomicFileWriter writer(path);
  WriteInstructions(writer, catalogue, drawing, sectionSide, paper, progress);
  // Reached only when building, rendering and writing have not thrown.
  writer.commit();
}

}  // namespace tilemond
