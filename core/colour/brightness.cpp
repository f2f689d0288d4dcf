/*
 * Adds a step to the red, green and blue of a colour, a row or a picture, each larger unit working
 * through the smaller one.
 */
#include "core/colour/brightness.h"

namespace tilemond {

namespace {

// Clamping loses information: 250 with step 10 gives 255, and step -10 then gives 245, not 250.
int ShiftChannel(int channel, std::int32_t step) {
  int v = channel + step;
  if (v > 255) v = 255;
  if (v < 0) v = 0;
  return v;
}

}  // namespace

Colour ShiftBrightness(Colour colour, std::int32_t step) {
  return MakeColour(ShiftChannel(RedOf(colour), step), ShiftChannel(GreenOf(colour), step),
                    ShiftChannel(BlueOf(colour), step));
}

void ShiftRowBrightness(Colour* row, int width, std::int32_t step) {
  for (int x = 0; x < width; ++x) row[x] = ShiftBrightness(row[x], step);
}

void ShiftPictureBrightness(Picture& picture, std::int32_t step) {
  for (int y = 0; y < picture.height(); ++y)
    ShiftRowBrightness(picture.row(y), picture.width(), step);
}

}  // namespace tilemond
