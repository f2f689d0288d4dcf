/*
 * Adds one signed step to the red, green and blue of a colour, or of each pixel of a picture in
 * place.
 */
#include "brightness.h"

namespace tilemond {

namespace {

int ShiftChannel(int channel, std::int32_t step) {
  int v = channel + step;
  // Clamping loses differences: 250 and 255 raised by 10 both become 255.
  if (v > 255) v = 255;
  if (v < 0) v = 0;
  return v;
}

}  // namespace

Colour ShiftBrightness(Colour colour, std::int32_t step) {
  return MakeColour(ShiftChannel(RedOf(colour), step), ShiftChannel(GreenOf(colour), step),
                    ShiftChannel(BlueOf(colour), step));
}

void ShiftPictureBrightness(Picture& picture, std::int32_t step) {
  for (int y = 0; y < picture.height(); ++y) {
    Colour* row = picture.row(y);
    for (int x = 0; x < picture.width(); ++x) row[x] = ShiftBrightness(row[x], step);
  }
}

}  // namespace tilemond
