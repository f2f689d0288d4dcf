/*
 * Builds a raster filled with one colour and repaints it whole; reading and writing single pixels
 * is inline in the header.
 */
#include "core/base/picture.h"

#include <algorithm>
#include <string>

#include "core/base/error.h"

namespace tilemond {

Picture::Picture(int width, int height, Colour fill) : width_(width), height_(height) {
  if (width < 0 || height < 0) {
    throw Error("Invalid picture size " + std::to_string(width) + " x " + std::to_string(height) +
                ".");
  }
  // Each side is widened first, so the product is not formed in int.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void Picture::fill(Colour c) { std::fill(pixels_.begin(), pixels_.end(), c); }

}  // namespace tilemond
