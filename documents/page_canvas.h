#pragma once

#include <cairo.h>

#include <string>

#include "core/base/colour.h"

namespace tilemond {

// Drawing helpers over one cairo context, in points, for the pages of the instructions. Text is
// set in DejaVu Sans (fontconfig finds it; cairo embeds the glyphs used).
class PageCanvas {
 public:
  enum class Align { kLeft, kCentre, kRight };

  explicit PageCanvas(cairo_t* cr) : cr_(cr) {}
  cairo_t* cr() const { return cr_; }

  void setColour(Colour colour) const;
  void setGrey(double level) const { cairo_set_source_rgb(cr_, level, level, level); }
  // Text with its baseline at y, aligned on x.
  void text(double x, double y, const std::string& text, double size, bool bold = false,
            Align align = Align::kLeft) const;
  double textWidth(const std::string& text, double size, bool bold = false) const;
  // Text with its baseline at y, aligned on x, that keeps within `width` (from x to the right,
  // or ending at x, or centred): at `size`, else at the largest size down to `smallest` at
  // which it fits, else at `smallest` with its end cut off for an ellipsis. Returns the size
  // set.
  double fittedText(double x, double y, double width, const std::string& text, double size,
                    double smallest, bool bold = false, Align align = Align::kLeft) const;
  // How far the text reaches from its origin at `size`: its advance or its ink, the farther.
  double textReach(const std::string& text, double size, bool bold = false) const;
  // The mark of a part that runs on past the edge of a section: a red triangle at (x, y)
  // pointing right (`down` false) or down, `side` long.
  void runOnMark(double x, double y, double side, bool down) const;
  void fillRect(double x, double y, double w, double h, Colour colour) const;
  void strokeRect(double x, double y, double w, double h, double lineWidth) const;
  // A square of the colour with the symbol centred on it in black or white, whichever reads.
  void swatch(double x, double y, double side, Colour colour, const std::string& symbol) const;
  // The symbol centred in the box, in the colour that reads on `colour`.
  void symbol(double x, double y, double w, double h, Colour colour, const std::string& text,
              double size) const;

 private:
  void font(double size, bool bold) const;

  cairo_t* cr_;
};

// The colour of the marks that draw the eye: the section on the map, parts that run on.
inline constexpr Colour kMarkRed = MakeColour(0xD0, 0x20, 0x20);

// Returns true iff black text reads better than white on `colour`.
bool DarkTextOn(Colour colour);

}  // namespace tilemond
