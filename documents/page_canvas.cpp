/*
 * Sets text and draws simple shapes on a cairo context that it borrows and does not destroy. The
 * helpers leave the colour, font and line width they set on that context, so text and strokeRect
 * draw in whichever colour was set last. Measuring and drawing select the font in the same way, so
 * a measured width holds for the drawn text.
 */
#include "documents/page_canvas.h"

#include <algorithm>

namespace tilemond {

bool DarkTextOn(Colour colour) {
  // Relative luminance with the sRGB weights, on the 0..255 scale.
  const double luminance =
      0.2126 * RedOf(colour) + 0.7152 * GreenOf(colour) + 0.0722 * BlueOf(colour);
  // Pure green gives 0.7152 * 255 = 182.4 and takes black text; pure red gives 54.2 and takes
  // white.
  return luminance > 140.0;
}

void PageCanvas::setColour(Colour colour) const {
  cairo_set_source_rgb(cr_, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

void PageCanvas::font(double size, bool bold) const {
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
}

double PageCanvas::textWidth(const std::string& text, double size, bool bold) const {
  font(size, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  return extents.x_advance;
}

double PageCanvas::textReach(const std::string& text, double size, bool bold) const {
  font(size, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  // The ink of a last glyph can stick out past its advance, so the advance alone could let text
  // cross its limit.
  return std::max(extents.x_advance, extents.x_bearing + extents.width);
}

double PageCanvas::fittedText(double x, double y, double width, const std::string& text,
                              double size, double smallest, bool bold, Align align) const {
  // Sizes fall by quarter points: from 8 down to 7 they are 8, 7.75, 7.5, 7.25 and 7. The
  // tolerance keeps rounding from skipping the last one.
  constexpr double kStep = 0.25;
  double set = size;
  while (set - kStep >= smallest - 1e-9 && textReach(text, set, bold) > width) set -= kStep;
  std::string shown = text;
  if (textReach(shown, set, bold) > width) {
    // Whole UTF-8 sequences come off the end until the rest and the ellipsis fit.
    const std::string ellipsis = "\u2026";
    // When not even one character fits, the text ends up empty and the ellipsis is drawn alone,
    // however narrow the width.
    while (!shown.empty() && textReach(shown + ellipsis, set, bold) > width) {
      // Bytes of the form 10xxxxxx continue a character: for C3 A9 the loop steps back from A9 to
      // C3 and both go.
      std::size_t last = shown.size() - 1;
      while (last > 0 && (static_cast<unsigned char>(shown[last]) & 0xC0) == 0x80) --last;
      shown.erase(last);
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    shown += ellipsis;
  }
  this->text(x, y, shown, set, bold, align);
  return textReach(shown, set, bold);
}

void PageCanvas::runOnMark(double x, double y, double side, bool down) const {
  setColour(kMarkRed);
  cairo_move_to(cr_, x, y);
  if (down) {
    cairo_line_to(cr_, x + side, y);
    cairo_line_to(cr_, x + side / 2, y + side * 0.8);
  } else {
    cairo_line_to(cr_, x, y + side);
    cairo_line_to(cr_, x + side * 0.8, y + side / 2);
  }
  cairo_close_path(cr_);
  cairo_fill(cr_);
}

void PageCanvas::text(double x, double y, const std::string& text, double size, bool bold,
                      Align align) const {
  const double width = align == Align::kLeft ? 0.0 : textWidth(text, size, bold);
  // Needed even after textWidth, which is skipped for left-aligned text.
  font(size, bold);
  cairo_move_to(cr_, align == Align::kCentre ? x - width / 2 : x - width, y);
  cairo_show_text(cr_, text.c_str());
}

void PageCanvas::fillRect(double x, double y, double w, double h, Colour colour) const {
  setColour(colour);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void PageCanvas::strokeRect(double x, double y, double w, double h, double lineWidth) const {
  cairo_set_line_width(cr_, lineWidth);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_stroke(cr_);
}

void PageCanvas::symbol(double x, double y, double w, double h, Colour colour,
                        const std::string& text, double size) const {
  font(size, true);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  setGrey(DarkTextOn(colour) ? 0.0 : 1.0);
  // Centres the ink, not the advance: in a box 20 wide, ink 8 wide with a bearing of 1 puts the
  // origin at x + 5 and the ink from x + 6 to x + 14.
  cairo_move_to(cr_, x + (w - extents.width) / 2 - extents.x_bearing,
                y + (h - extents.height) / 2 - extents.y_bearing);
  cairo_show_text(cr_, text.c_str());
}

void PageCanvas::swatch(double x, double y, double side, Colour colour,
                        const std::string& text) const {
  fillRect(x, y, side, side, colour);
  // strokeRect sets no colour, so without this the outline would vanish into the fill.
  setGrey(0.2);
  strokeRect(x, y, side, side, 0.5);
  symbol(x, y, side, side, colour, text, side * 0.6);
}

}  // namespace tilemond
