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

// Works down the page with y as the running text baseline. The page is left open here: coverTable
// continues below the map and ends it, since the table decides how many pages the cover takes.
void InstructionsWriter::cover() {
  const PageCanvas page = canvas();
  double y = kMargin + 18;
  page.setGrey(0);
  page.text(kMargin, y, "Building instructions", 20, true);
  y += 20;
  // Dividing the length in millimetres by 10 gives the centimetres shown.
  const std::string size = std::to_string(model_.widthStuds) + " x " +
                           std::to_string(model_.heightStuds) + " studs (" +
                           Decimal(model_.widthStuds * kStudMillimetres / 10.0) + " x " +
                           Decimal(model_.heightStuds * kStudMillimetres / 10.0) + " cm), " +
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
  // The map may take up to 36% of the page height. paintMap returns the height it really used, 0
  // without a preview, so the table moves up under a low mosaic. The null pointer means that no
  // section is outlined.
  const double mapHeight = paintMap(kMargin, y, right() - kMargin, size_.height * 0.36, nullptr);
  coverTable(y + mapHeight + 24);
}

// The legend and the parts list in one table: a row per colour (swatch and symbol, name,
// BrickLink id), a column per brick type with its part number, and the colour's total.
void InstructionsWriter::coverTable(double top) {
  // The canvas holds just the context pointer, so it stays usable across endPage; the next page is
  // drawn through the same context.
  const PageCanvas page = canvas();
  std::vector<std::string> typeNames, partNumbers;
  for (const PartCount& part : model_.parts) {
    // A column is identified by its type name, here and wherever a part is matched to a column
    // below. Both vectors grow together, so one index serves the name and its part number.
    if (std::find(typeNames.begin(), typeNames.end(), part.typeName) == typeNames.end()) {
      typeNames.push_back(part.typeName);
      partNumbers.push_back(part.partNumber);
    }
  }
  // Type columns follow catalogue order, as the parts are sorted within each colour.
  std::vector<std::size_t> order(typeNames.size());
  // Indices are sorted instead of the names, which keeps typeNames and partNumbers paired.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<std::int32_t> rank(typeNames.size(), 0);
  for (std::size_t i = 0; i < typeNames.size(); ++i) {
    for (const PartCount& part : model_.parts) {
      // An unknown size has type -1 and would sort first. Adding its position to kTableCapacity
      // puts it behind the catalogue types, in order of first appearance.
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
  // On A4 the types start at 176 and 347 points remain beside the totals, which gives 347 / 38 = 9
  // columns. The minimum of 1 keeps the loop below advancing.
  const auto perTable = std::max<std::size_t>(
      1, static_cast<std::size_t>((right() - typesLeft - kCountWidth) / kTypeWidth));

  double y = top;
  page.setGrey(0);
  page.text(kMargin, y, "Colours and parts", 12, true);
  y += 10;
  // Types that do not fit side by side go into further tables, each repeating the colours: 20
  // types at 9 per table give 9, 9 and 2. The test for first == 0 still draws one table when there
  // are no parts.
  for (std::size_t first = 0; first == 0 || first < order.size(); first += perTable) {
    const std::size_t last = std::min(order.size(), first + perTable);
    // Totals stand in the last table, where their column follows the final type.
    const bool withTotal = last == order.size();
    // Captures y by reference and moves it down 16 points, so rows start below the header both at
    // the top of a table and after a page break.
    const auto header = [&] {
      page.setGrey(0);
      y += 12;
      page.text(tableLeft + kRow + 6, y, "Colour", 8, true);
      page.text(tableLeft + kRow + 6 + kNameWidth, y, "BrickLink", 8, true);
      for (std::size_t k = first; k < last; ++k) {
        // This is the column's right edge, as the text is right aligned: with first = 9 and k = 11
        // it lies 3 x 38 points right of typesLeft.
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
      // Checked before the row is drawn, so a row is not split. The spare 12 points leave room for
      // the totals: after the last row y is at most bottom() - 12, which puts their baseline at
      // bottom() - 2 or higher.
      if (y + kRow > bottom() - 12) {
        endPage();
        y = kMargin + 12;
        page.setGrey(0);
        page.text(kMargin, y, "Colours and parts (continued)", 12, true);
        y += 10;
        header();
      }
      page.swatch(tableLeft, y + 1, kRow - 2, entry.colour, entry.symbol);
      // The swatch leaves its symbol's black or white as the source colour, so black is set again
      // for the text.
      page.setGrey(0);
      const double base = y + kRow - 4;
      page.text(tableLeft + kRow + 6, base, entry.name, 8);
      page.text(tableLeft + kRow + 6 + kNameWidth, base, entry.brickLinkId, 8);
      for (const PartCount& part : model_.parts) {
        if (part.legend != static_cast<std::int32_t>(l)) continue;
        for (std::size_t k = first; k < last; ++k) {
          // Parts whose column belongs to another table match nothing here, and a type this colour
          // lacks leaves its cell blank.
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
      // Summed over the whole parts list, so the total covers all colours even when the rows ran
      // over several pages.
      std::int64_t total = 0;
      for (const PartCount& part : model_.parts) {
        if (part.typeName == typeNames[order[k]]) total += part.count;
      }
      page.text(typesLeft + (k - first + 1) * kTypeWidth, base, std::to_string(total), 8, true,
                PageCanvas::Align::kRight);
    }
    if (withTotal) {
      // Equals the sum of the type totals, because BuildInstructions adds each brick to exactly
      // one part.
      page.text(typesLeft + (last - first) * kTypeWidth + kCountWidth, base,
                std::to_string(model_.brickCount), 8, true, PageCanvas::Align::kRight);
    }
    y += kRow + 10;
  }
  // Closes the page holding the end of the table, so the first section starts on a fresh one.
  endPage();
}

}  // namespace tilemond::pdf
