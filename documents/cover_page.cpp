// The cover of the instructions: what the mosaic is, and the legend with the parts list.

#include <algorithm>
#include <string>
#include <vector>

#include "documents/pdf_writer.h"
#include "imaging/photo.h"

namespace tilemond::pdf {

namespace {

// Gives one digit after the point, so 38.44 becomes "38.4". snprintf cuts text that would not fit
// the buffer instead of writing past it.
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

void InstructionsWriter::cover() {
  const PageCanvas page = canvas();
  double y = kMargin + 18;
  page.setGrey(0);
  page.text(kMargin, y, "Building instructions", 20, true);
  y += 20;
  const std::string size = std::to_string(model_.widthStuds) + " x " +
                           std::to_string(model_.heightStuds) + " studs (" +
                           Decimal(model_.widthStuds * kStudMillimetres / 10.0) + " x " +
                           Decimal(model_.heightStuds * kStudMillimetres / 10.0) + " cm), " +
                           std::to_string(model_.brickCount) + " " + model_.kind + " in " +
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

namespace {

constexpr double kRow = 14.0;
constexpr double kNameWidth = 80.0, kIdWidth = 40.0, kCountWidth = 36.0, kTypeWidth = 38.0;
// A table's head: the line of type names above the line of the column heads.
constexpr double kHeadHeight = 16.0;
constexpr double kTitleHeight = 10.0;

// The word that begins a sentence or heads a column: "plates" -> "Plates".
std::string Capitalised(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
  return word;
}

}  // namespace

std::vector<CoverColumn> InstructionsWriter::coverColumns() const {
  std::vector<CoverColumn> columns;
  for (const PartCount& part : model_.parts) {
    const auto same = [&](const CoverColumn& c) { return c.typeName == part.typeName; };
    if (std::find_if(columns.begin(), columns.end(), same) == columns.end()) {
      columns.push_back({part.typeName, part.partNumber, 0});
    }
  }
  // Type columns follow catalogue order, as the parts are sorted within each colour.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    for (const PartCount& part : model_.parts) {
      if (part.typeName == columns[i].typeName)
        columns[i].rank = part.type < 0 ? kMaxTypes + static_cast<std::int32_t>(i) : part.type;
    }
  }
  std::stable_sort(columns.begin(), columns.end(),
                   [](const CoverColumn& a, const CoverColumn& b) { return a.rank < b.rank; });
  return columns;
}

// The legend and the parts list in one table: a row per colour (swatch and symbol, name,
// BrickLink id), a column per type with its part number, and the colour's total. Where the
// types do not fit across, the table comes in parts, each with its head. A head never stands
// without a row below it on its page, nor a table's last row without its totals.
void InstructionsWriter::coverTable(double top) {
  const PageCanvas page = canvas();
  const std::vector<CoverColumn> columns = coverColumns();
  const double typesLeft = kMargin + kRow + 6 + kNameWidth + kIdWidth;
  const auto perTable = std::max<std::size_t>(
      1, static_cast<std::size_t>((right() - typesLeft - kCountWidth) / kTypeWidth));
  const double limit = bottom() - 12;

  double y = top;
  // Starts the next page when `needed` points do not fit below y; true when it did.
  const auto room = [&](double needed, const char* title) {
    if (y + needed <= limit) return false;
    endPage();
    y = kMargin + 12;
    page.setGrey(0);
    page.text(kMargin, y, title, 12, true);
    y += kTitleHeight;
    return true;
  };
  if (!room(kTitleHeight + kHeadHeight + kRow, "Colours and parts")) {
    page.setGrey(0);
    page.text(kMargin, y, "Colours and parts", 12, true);
    y += kTitleHeight;
  }
  const std::size_t rows = model_.legend.size();
  for (std::size_t first = 0; first == 0 || first < columns.size(); first += perTable) {
    const CoverSlice slice{first, std::min(columns.size(), first + perTable), typesLeft};
    const bool withTotal = slice.last == columns.size();
    if (first > 0) room(kHeadHeight + kRow * (rows > 0 ? 2 : 1), "Colours and parts (continued)");
    coverHead(columns, slice, withTotal, y);
    for (std::size_t l = 0; l < rows; ++l) {
      // The last row keeps its totals' row with it.
      if (room(kRow * (l + 1 == rows ? 2 : 1), "Colours and parts (continued)")) {
        coverHead(columns, slice, withTotal, y);
      }
      coverRow(columns, slice, withTotal, l, y);
      y += kRow;
    }
    coverTotals(columns, slice, withTotal, y);
    y += kRow + 10;
  }
  endPage();
}

void InstructionsWriter::coverHead(const std::vector<CoverColumn>& columns, const CoverSlice& slice,
                                   bool withTotal, double& y) const {
  const PageCanvas page = canvas();
  page.setGrey(0);
  y += 12;
  page.text(kMargin + kRow + 6, y, "Colour", 8, true);
  page.fittedText(kMargin + kRow + 6 + kNameWidth, y, kIdWidth - 3, "BrickLink", 8, 6.0, true);
  for (std::size_t k = slice.first; k < slice.last; ++k) {
    const double x = slice.typesLeft + (k - slice.first + 1) * kTypeWidth;
    page.fittedText(x, y - 9, kTypeWidth - 3, columns[k].typeName, 6.5, 5.0, true,
                    PageCanvas::Align::kRight);
    page.fittedText(x, y, kTypeWidth - 3, columns[k].partNumber, 6.5, 5.0, false,
                    PageCanvas::Align::kRight);
  }
  if (withTotal) {
    page.fittedText(slice.typesLeft + (slice.last - slice.first) * kTypeWidth + kCountWidth, y,
                    kCountWidth - 3, Capitalised(model_.kind), 8, 6.0, true,
                    PageCanvas::Align::kRight);
  }
  y += 4;
}

void InstructionsWriter::coverRow(const std::vector<CoverColumn>& columns, const CoverSlice& slice,
                                  bool withTotal, std::size_t l, double y) const {
  const PageCanvas page = canvas();
  const LegendEntry& entry = model_.legend[l];
  page.swatch(kMargin, y + 1, kRow - 2, entry.colour, entry.symbol);
  page.setGrey(0);
  const double base = y + kRow - 4;
  page.fittedText(kMargin + kRow + 6, base, kNameWidth - 4, entry.name, 8, 6.0);
  page.fittedText(kMargin + kRow + 6 + kNameWidth, base, kIdWidth - 4, entry.brickLinkId, 8, 6.0);
  for (const PartCount& part : model_.parts) {
    if (part.legend != static_cast<std::int32_t>(l)) continue;
    for (std::size_t k = slice.first; k < slice.last; ++k) {
      if (columns[k].typeName != part.typeName) continue;
      page.text(slice.typesLeft + (k - slice.first + 1) * kTypeWidth, base,
                std::to_string(part.count), 8, false, PageCanvas::Align::kRight);
    }
  }
  if (withTotal) {
    page.text(slice.typesLeft + (slice.last - slice.first) * kTypeWidth + kCountWidth, base,
              std::to_string(entry.count), 8, true, PageCanvas::Align::kRight);
  }
  cairo_set_source_rgb(context_.get(), 0.8, 0.8, 0.8);
  cairo_set_line_width(context_.get(), 0.3);
  cairo_move_to(context_.get(), kMargin, y + kRow + 0.5);
  cairo_line_to(context_.get(), right(), y + kRow + 0.5);
  cairo_stroke(context_.get());
}

// The parts list's totals: parts of each type, and all parts.
void InstructionsWriter::coverTotals(const std::vector<CoverColumn>& columns,
                                     const CoverSlice& slice, bool withTotal, double y) const {
  const PageCanvas page = canvas();
  page.setGrey(0);
  const double base = y + kRow - 4;
  page.text(kMargin + kRow + 6, base, "All colours", 8, true);
  for (std::size_t k = slice.first; k < slice.last; ++k) {
    std::int64_t total = 0;
    for (const PartCount& part : model_.parts) {
      if (part.typeName == columns[k].typeName) total += part.count;
    }
    page.text(slice.typesLeft + (k - slice.first + 1) * kTypeWidth, base, std::to_string(total), 8,
              true, PageCanvas::Align::kRight);
  }
  if (withTotal) {
    page.text(slice.typesLeft + (slice.last - slice.first) * kTypeWidth + kCountWidth, base,
              std::to_string(model_.brickCount), 8, true, PageCanvas::Align::kRight);
  }
}

}  // namespace tilemond::pdf
