#include "documents/instructions_pdf.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "documents/page_canvas.h"
#include "documents/preview.h"

namespace tilemond {

namespace {

constexpr double kMargin = 36.0;
constexpr Colour kMarkRed = MakeColour(0xD0, 0x20, 0x20);
constexpr Colour kEmptyStud = kWhite;
// A section page: the map's box at the top right, the parts list in columns below the grid.
constexpr double kMapWidth = 120.0;
constexpr double kMapHeight = 90.0;
constexpr double kPartRow = 12.0;
constexpr double kPartWidth = 130.0;
constexpr double kLabels = 16.0;  // room for the row and column numbers
// The cover's preview picture is made at most this many pixels on its longer side.
constexpr std::int64_t kPreviewPixels = 1400;

struct PaperSize {
  double width;
  double height;
};

PaperSize SizeOf(Paper paper) {
  return paper == Paper::kA4 ? PaperSize{595.276, 841.89} : PaperSize{612.0, 792.0};
}

std::size_t PartColumns(PaperSize size) {
  return std::max<std::size_t>(1,
                               static_cast<std::size_t>((size.width - 2 * kMargin) / kPartWidth));
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Range(std::int32_t first, std::int32_t count) {
  return std::to_string(first + 1) + "-" + std::to_string(first + count);
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The mosaic's preview as an image, small enough to embed once and paint on every page.
Surface PreviewImage(const ResultDrawing& drawing) {
  const std::int64_t side = std::max(drawing.widthStuds(), drawing.heightStuds());
  if (side == 0) return nullptr;
  const auto perStud =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(kPreviewPixels / side, 1, 16));
  const StudPreview preview(drawing, perStud);
  const auto width = static_cast<int>(preview.pixelWidth());
  const auto height = static_cast<int>(preview.pixelHeight());
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  std::vector<Colour> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    preview.renderRow(y, 0, width, row.data());
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const Colour c = row[static_cast<std::size_t>(x)] == kUsedMarker
                           ? kEmptyStud
                           : row[static_cast<std::size_t>(x)];
      out[x] = (static_cast<std::uint32_t>(RedOf(c)) << 16) |
               (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
               static_cast<std::uint32_t>(BlueOf(c));
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

class Writer {
 public:
  Writer(const InstructionsModel& model, const ResultDrawing& drawing, Paper paper)
      : model_(model), drawing_(drawing), paper_(paper), size_(SizeOf(paper)) {
    surface_.reset(
        cairo_pdf_surface_create_for_stream(&AppendBytes, &bytes_, size_.width, size_.height));
    // The date of making would make every file differ; the same mosaic gives the same bytes.
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE,
                                   "Building instructions");
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Tilemond");
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    context_.reset(cairo_create(surface_.get()));
    preview_ = PreviewImage(drawing);
  }

  InstructionsPdf run() {
    cover();
    for (std::size_t s = 0; s < model_.sections.size(); ++s) section(s);
    context_.reset();
    cairo_surface_finish(surface_.get());
    const cairo_status_t status = cairo_surface_status(surface_.get());
    if (status != CAIRO_STATUS_SUCCESS) {
      throw Error(std::string("The instructions could not be made: ") +
                  cairo_status_to_string(status));
    }
    return {std::move(bytes_), pages_};
  }

 private:
  PageCanvas canvas() const { return PageCanvas(context_.get()); }
  double right() const { return size_.width - kMargin; }
  double bottom() const { return size_.height - kMargin; }

  void endPage() {
    const PageCanvas page = canvas();
    page.setGrey(0.4);
    page.text(size_.width / 2, size_.height - kMargin / 2, std::to_string(pages_ + 1), 8, false,
              PageCanvas::Align::kCentre);
    cairo_show_page(context_.get());
    ++pages_;
  }

  // The preview fitted into the box, with the section boundaries over it; returns its height.
  double paintMap(double x, double y, double maxWidth, double maxHeight,
                  const Section* marked) const;
  void cover();
  void coverTable(double top);
  void section(std::size_t index);
  void sectionGrid(const Section& s, double left, double top, double cell) const;
  void sectionParts(const Section& s, double top) const;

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

double Writer::paintMap(double x, double y, double maxWidth, double maxHeight,
                        const Section* marked) const {
  if (!preview_) return 0.0;
  cairo_t* cr = context_.get();
  const double w = model_.widthStuds;
  const double h = model_.heightStuds;
  const double scale = std::min(maxWidth / w, maxHeight / h);  // points per stud
  const double imageScale = scale * w / cairo_image_surface_get_width(preview_.get());
  cairo_save(cr);
  cairo_translate(cr, x, y);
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
    cairo_stroke(cr);
  }
  page.setGrey(0.2);
  page.strokeRect(0, 0, w * scale, h * scale, 0.5);
  if (marked) {
    page.setColour(kMarkRed);
    page.strokeRect(marked->x0 * scale, marked->y0 * scale, marked->width * scale,
                    marked->height * scale, 2.0);
  }
  cairo_restore(cr);
  return h * scale;
}

void Writer::cover() {
  const PageCanvas page = canvas();
  double y = kMargin + 18;
  page.setGrey(0);
  page.text(kMargin, y, "Building instructions", 20, true);
  y += 20;
  const std::string size = std::to_string(model_.widthStuds) + " x " +
                           std::to_string(model_.heightStuds) + " studs (" +
                           Decimal(model_.widthStuds * kStudMillimetres / 10) + " x " +
                           Decimal(model_.heightStuds * kStudMillimetres / 10) + " cm), " +
                           std::to_string(model_.brickCount) + " bricks in " +
                           std::to_string(model_.legend.size()) + " colours";
  page.text(kMargin, y, size, 11);
  y += 15;
  page.text(kMargin, y,
            std::to_string(model_.sections.size()) + " sections of up to " +
                std::to_string(model_.sectionSide) + " x " + std::to_string(model_.sectionSide) +
                " studs, one per page, left to right and top to bottom",
            9);
  y += 12;
  const double mapHeight = paintMap(kMargin, y, right() - kMargin, size_.height * 0.36, nullptr);
  coverTable(y + mapHeight + 24);
}

// The legend and the parts list in one table: a row per colour (swatch and symbol, name,
// BrickLink id), a column per brick type with its part number, and the colour's total.
void Writer::coverTable(double top) {
  const PageCanvas page = canvas();
  std::vector<std::string> typeNames, partNumbers;
  for (const PartCount& part : model_.parts) {
    if (std::find(typeNames.begin(), typeNames.end(), part.typeName) == typeNames.end()) {
      typeNames.push_back(part.typeName);
      partNumbers.push_back(part.partNumber);
    }
  }
  // Type columns follow catalogue order, as the parts are sorted within each colour.
  std::vector<std::size_t> order(typeNames.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<std::int32_t> rank(typeNames.size(), 0);
  for (std::size_t i = 0; i < typeNames.size(); ++i) {
    for (const PartCount& part : model_.parts) {
      if (part.typeName == typeNames[i])
        rank[i] = part.type < 0 ? kTableCapacity + static_cast<std::int32_t>(i) : part.type;
    }
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });

  constexpr double kRow = 14.0;
  constexpr double kNameWidth = 80.0, kIdWidth = 40.0, kCountWidth = 36.0, kTypeWidth = 38.0;
  const double tableLeft = kMargin;
  const double typesLeft = tableLeft + kRow + 6 + kNameWidth + kIdWidth;
  const auto perTable = std::max<std::size_t>(
      1, static_cast<std::size_t>((right() - typesLeft - kCountWidth) / kTypeWidth));

  double y = top;
  page.setGrey(0);
  page.text(kMargin, y, "Colours and parts", 12, true);
  y += 10;
  for (std::size_t first = 0; first == 0 || first < order.size(); first += perTable) {
    const std::size_t last = std::min(order.size(), first + perTable);
    const bool withTotal = last == order.size();
    const auto header = [&] {
      page.setGrey(0);
      y += 12;
      page.text(tableLeft + kRow + 6, y, "Colour", 8, true);
      page.text(tableLeft + kRow + 6 + kNameWidth, y, "BrickLink", 8, true);
      for (std::size_t k = first; k < last; ++k) {
        const double x = typesLeft + (k - first + 1) * kTypeWidth;
        page.text(x, y - 9, typeNames[order[k]], 6.5, true, PageCanvas::Align::kRight);
        page.text(x, y, partNumbers[order[k]], 6.5, false, PageCanvas::Align::kRight);
      }
      if (withTotal) {
        page.text(typesLeft + (last - first) * kTypeWidth + kCountWidth, y, "Bricks", 8, true,
                  PageCanvas::Align::kRight);
      }
      y += 4;
    };
    header();
    for (std::size_t l = 0; l < model_.legend.size(); ++l) {
      const LegendEntry& entry = model_.legend[l];
      if (y + kRow > bottom() - 12) {
        endPage();
        y = kMargin + 12;
        page.setGrey(0);
        page.text(kMargin, y, "Colours and parts (continued)", 12, true);
        y += 10;
        header();
      }
      page.swatch(tableLeft, y + 1, kRow - 2, entry.colour, entry.symbol);
      page.setGrey(0);
      const double base = y + kRow - 4;
      page.text(tableLeft + kRow + 6, base, entry.name, 8);
      page.text(tableLeft + kRow + 6 + kNameWidth, base, entry.brickLinkId, 8);
      for (const PartCount& part : model_.parts) {
        if (part.legend != static_cast<std::int32_t>(l)) continue;
        for (std::size_t k = first; k < last; ++k) {
          if (typeNames[order[k]] != part.typeName) continue;
          page.text(typesLeft + (k - first + 1) * kTypeWidth, base, std::to_string(part.count), 8,
                    false, PageCanvas::Align::kRight);
        }
      }
      if (withTotal) {
        page.text(typesLeft + (last - first) * kTypeWidth + kCountWidth, base,
                  std::to_string(entry.count), 8, true, PageCanvas::Align::kRight);
      }
      cairo_set_source_rgb(context_.get(), 0.8, 0.8, 0.8);
      cairo_set_line_width(context_.get(), 0.3);
      cairo_move_to(context_.get(), tableLeft, y + kRow + 0.5);
      cairo_line_to(context_.get(), right(), y + kRow + 0.5);
      cairo_stroke(context_.get());
      y += kRow;
    }
    // The parts list's totals: bricks of each type, and all bricks.
    page.setGrey(0);
    const double base = y + kRow - 4;
    page.text(tableLeft + kRow + 6, base, "All colours", 8, true);
    for (std::size_t k = first; k < last; ++k) {
      std::int64_t total = 0;
      for (const PartCount& part : model_.parts) {
        if (part.typeName == typeNames[order[k]]) total += part.count;
      }
      page.text(typesLeft + (k - first + 1) * kTypeWidth, base, std::to_string(total), 8, true,
                PageCanvas::Align::kRight);
    }
    if (withTotal) {
      page.text(typesLeft + (last - first) * kTypeWidth + kCountWidth, base,
                std::to_string(model_.brickCount), 8, true, PageCanvas::Align::kRight);
    }
    y += kRow + 10;
  }
  endPage();
}

void Writer::section(std::size_t index) {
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
            std::to_string(s.brickCount) +
                " bricks start here; hatched ones belong to an earlier section",
            9);
  paintMap(right() - kMapWidth, kMargin, kMapWidth, kMapHeight, &s);
  const GridPlacement grid = SectionGridPlacement(model_, s, paper_);
  sectionGrid(s, grid.left, grid.top, grid.cell);
  sectionParts(s, grid.top + grid.cell * s.height + 24);
  endPage();
}

void Writer::sectionGrid(const Section& s, double left, double top, double cell) const {
  cairo_t* cr = context_.get();
  const PageCanvas page = canvas();
  const std::vector<LaidBrick>& bricks = drawing_.bricks();

  // Row and column numbers count studs of the whole mosaic, from 1.
  const double labelSize = std::clamp(cell * 0.5, 4.0, 8.0);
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
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());

  const double symbolSize = std::clamp(cell * 0.55, 3.0, 14.0);
  for (const std::int32_t b : shown) {
    const LaidBrick& brick = bricks[static_cast<std::size_t>(b)];
    const LegendEntry& entry =
        model_.legend[static_cast<std::size_t>(model_.brickLegend[static_cast<std::size_t>(b)])];
    const double bx = left + (brick.x0 - s.x0) * cell;
    const double by = top + (brick.y0 - s.y0) * cell;
    const double bw = brick.ex * cell;
    const double bh = brick.ey * cell;
    page.fillRect(bx, by, bw, bh, brick.colour);
    // Faint stud lines inside the brick, for counting.
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.35);
    cairo_set_line_width(cr, 0.3);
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
    const bool placedHere = brick.x0 >= s.x0 && brick.y0 >= s.y0;
    if (!placedHere) {
      cairo_save(cr);
      cairo_rectangle(cr, vx0, vy0, vx1 - vx0, vy1 - vy0);
      cairo_clip(cr);
      cairo_set_source_rgba(cr, DarkTextOn(brick.colour) ? 0 : 1, DarkTextOn(brick.colour) ? 0 : 1,
                            DarkTextOn(brick.colour) ? 0 : 1, 0.45);
      cairo_set_line_width(cr, 0.6);
      for (double d = -(vy1 - vy0); d < vx1 - vx0; d += 4) {
        cairo_move_to(cr, vx0 + d, vy1);
        cairo_line_to(cr, vx0 + d + (vy1 - vy0), vy0);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    page.symbol(vx0, vy0, vx1 - vx0, vy1 - vy0, brick.colour, entry.symbol, symbolSize);
    page.setGrey(0.15);
    page.strokeRect(bx, by, bw, bh, std::clamp(cell * 0.06, 0.4, 1.4));
  }
  cairo_restore(cr);
  page.setGrey(0);
  page.strokeRect(left, top, s.width * cell, s.height * cell, 1.0);
}

void Writer::sectionParts(const Section& s, double top) const {
  const PageCanvas page = canvas();
  const std::size_t columns = PartColumns(size_);
  page.setGrey(0);
  page.text(kMargin, top, "Parts of this section", 10, true);
  const std::size_t rows = (s.parts.size() + columns - 1) / columns;
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    const PartCount& part = s.parts[i];
    const LegendEntry& entry = model_.legend[static_cast<std::size_t>(part.legend)];
    const double x = kMargin + static_cast<double>(i / std::max<std::size_t>(rows, 1)) * kPartWidth;
    const double y = top + 6 + static_cast<double>(i % std::max<std::size_t>(rows, 1)) * kPartRow;
    page.swatch(x, y + 1, kPartRow - 2, entry.colour, entry.symbol);
    page.setGrey(0);
    page.text(x + kPartRow + 2, y + kPartRow - 3,
              std::to_string(part.count) + " x " + part.typeName + " " + entry.name, 7.5);
  }
  if (s.parts.empty()) {
    page.setGrey(0.3);
    page.text(kMargin, top + 14, "No brick starts in this section.", 8);
  }
}

}  // namespace

GridPlacement SectionGridPlacement(const InstructionsModel& model, const Section& section,
                                   Paper paper) {
  const PaperSize size = SizeOf(paper);
  // The map keeps the mosaic's proportions inside its box.
  const double mapHeight = model.widthStuds > 0 && model.heightStuds > 0
                               ? model.heightStuds * std::min(kMapWidth / model.widthStuds,
                                                              kMapHeight / model.heightStuds)
                               : 0.0;
  const double partRows =
      std::ceil(static_cast<double>(section.parts.size()) / static_cast<double>(PartColumns(size)));
  const double partsHeight = 30 + partRows * kPartRow;
  GridPlacement grid;
  grid.left = kMargin + kLabels;
  grid.top = kMargin + std::max(mapHeight, 50.0) + 12 + kLabels;
  const double availableWidth = size.width - kMargin - grid.left;
  const double availableHeight = size.height - kMargin - 14 - partsHeight - grid.top;
  grid.cell = std::max(
      1.0, std::min({availableWidth / section.width, availableHeight / section.height, 40.0}));
  return grid;
}

InstructionsPdf RenderInstructions(const InstructionsModel& model, const ResultDrawing& drawing,
                                   Paper paper) {
  return Writer(model, drawing, paper).run();
}

void WriteInstructions(AtomicFileWriter& writer, const Catalogue& catalogue,
                       const ResultDrawing& drawing, std::int32_t sectionSide, Paper paper) {
  const InstructionsModel model = BuildInstructions(catalogue, drawing, sectionSide);
  writer.write(RenderInstructions(model, drawing, paper).bytes);
}

void SaveInstructions(const std::string& path, const Catalogue& catalogue,
                      const ResultDrawing& drawing, std::int32_t sectionSide, Paper paper) {
  AtomicFileWriter writer(path);
  WriteInstructions(writer, catalogue, drawing, sectionSide, paper);
  writer.commit();
}

}  // namespace tilemond
