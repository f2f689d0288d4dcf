/*
 * Works out which part of a photo fills a mosaic of studs, and maps between the photo as it stands
 * upright and as it is stored. StudAreaOf fixes the mosaic with MosaicSize and then fits an area
 * of the same aspect with CentredCrop, in upright coordinates. OrientationOf turns an EXIF value
 * into steps that Turned and StoredArea apply to sizes and areas, and that Upright applies to each
 * pixel of a stored picture.
 */
#include "imaging/photo_geometry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/base/error.h"

namespace tilemond {

namespace {

void CheckStuds(StudCount mosaic, PhotoSize photo) {
  auto inRange = [](int side) { return side >= 1 && side <= kMaxStuds; };
  if (inRange(mosaic.width) && inRange(mosaic.height)) return;
  throw Error("A photo of " + std::to_string(photo.width) + " x " + std::to_string(photo.height) +
              " pixels would become a mosaic of " + std::to_string(mosaic.width) + " x " +
              std::to_string(mosaic.height) + " studs; a mosaic has 1 to " +
              std::to_string(kMaxStuds) + " studs per side.");
}

}  // namespace

StudCount MosaicSize(PhotoSize photo, StudCount asked) {
  StudCount mosaic = asked;
  // A height of 0 asks for one that follows the photo's aspect. With a photo width of 0 the
  // division is skipped and the height stays 0, which CheckStuds refuses.
  if (mosaic.height == 0 && photo.width > 0) {
    // Nearest whole number, halves up, in integers: floor((2 W h + w) / 2 w).
    const std::int64_t w = photo.width;
    const std::int64_t h = photo.height;
    // A photo of 96 x 65 pixels at 48 studs across gives (2 * 48 * 65 + 96) / 192 = 33, so 32.5 is
    // rounded up.
    const std::int64_t height = (2 * asked.width * h + w) / (2 * w);
    // A very flat photo still gets one stud down. The upper cap keeps the cast from wrapping a
    // huge height round to a small one that CheckStuds would accept.
    mosaic.height = height < 1 ? 1 : static_cast<int>(std::min<std::int64_t>(height, INT32_MAX));
  }
  CheckStuds(mosaic, photo);
  return mosaic;
}

// Both mosaic sides must be at least 1, as they serve as divisors; StudAreaOf gets them from
// MosaicSize, which has checked them.
Area CentredCrop(PhotoSize photo, StudCount mosaic) {
  const double w = photo.width;
  const double h = photo.height;
  // Compared in integers so that an exact aspect keeps the whole photo without rounding.
  const std::int64_t across = std::int64_t(photo.width) * mosaic.height;
  const std::int64_t down = std::int64_t(photo.height) * mosaic.width;
  if (across > down) {  // the photo is wider than the mosaic: a centred band across
    // A 400 x 300 photo for 48 x 48 studs has across 19200 and down 14400, so the band is 300 wide
    // and starts at x = 50.
    const double width = h * mosaic.width / mosaic.height;
    return {(w - width) / 2, 0, width, h};
  }
  if (across < down) {
    const double height = w * mosaic.height / mosaic.width;
    return {0, (h - height) / 2, w, height};
  }
  return {0, 0, w, h};
}

StudArea StudAreaOf(const std::string& name, PhotoSize photo, StudCount asked,
                    const std::optional<PhotoCrop>& crop) {
  if (!crop) {
    const StudCount mosaic = MosaicSize(photo, asked);
    return {mosaic, CentredCrop(photo, mosaic)};
  }
  const PhotoCrop& c = *crop;
  // The sums are made in 64 bits, so a huge offset plus width cannot overflow and seem to lie
  // inside the photo.
  const bool inside = c.x >= 0 && c.y >= 0 && c.width >= 1 && c.height >= 1 &&
                      std::int64_t(c.x) + c.width <= photo.width &&
                      std::int64_t(c.y) + c.height <= photo.height;
  if (!inside) {
    throw Error("The crop " + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                std::to_string(c.width) + "," + std::to_string(c.height) +
                " (left, top, width, height) does not lie inside the photo \"" + name + "\" of " +
                std::to_string(photo.width) + " x " + std::to_string(photo.height) + " pixels.");
  }
  const PhotoSize part{c.width, c.height};
  const StudCount mosaic = MosaicSize(part, asked);
  Area area = CentredCrop(part, mosaic);
  // CentredCrop measured from the corner of the crop; adding that corner gives coordinates in the
  // whole photo.
  area.x += c.x;
  area.y += c.y;
  return {mosaic, area};
}

Orientation OrientationOf(int exifOrientation) {
  switch (exifOrientation) {
    case 2:
      return {false, true, false};  // mirrored across
    case 3:
      return {false, true, true};  // turned half a turn
    case 4:
      return {false, false, true};  // mirrored down
    case 5:
      return {true, false, false};  // mirrored along the main diagonal
    case 6:
      return {true, false, true};  // stored a quarter turn anticlockwise
    case 7:
      return {true, true, true};  // mirrored along the other diagonal
    case 8:
      return {true, true, false};  // stored a quarter turn clockwise
    default:
      return {};
  }
}

PhotoSize Turned(PhotoSize size, Orientation orientation) {
  if (orientation.transpose) std::swap(size.width, size.height);
  return size;
}

StudCount Turned(StudCount size, Orientation orientation) {
  if (orientation.transpose) std::swap(size.width, size.height);
  return size;
}

// Takes the steps in the same order as Upright: transpose first, then mirror within the stored
// size. Mirroring makes the far edge the near one, so the area's own width or height is subtracted
// too: x = 0 and width 300 in a stored width of 400 become x = 100. These are edges, not pixel
// indices, hence no - 1.
Area StoredArea(Area upright, PhotoSize stored, Orientation orientation) {
  Area area = upright;
  if (orientation.transpose) area = {upright.y, upright.x, upright.height, upright.width};
  if (orientation.mirrorX) area.x = stored.width - area.x - area.width;
  if (orientation.mirrorY) area.y = stored.height - area.y - area.height;
  return area;
}

Picture Upright(const Picture& stored, Orientation orientation) {
  const PhotoSize size = Turned(PhotoSize{stored.width(), stored.height()}, orientation);
  Picture upright(size.width, size.height);
  for (int b = 0; b < size.height; ++b) {
    for (int a = 0; a < size.width; ++a) {
      // Each upright pixel looks up its stored one. With orientation 6 a stored 4 x 3 picture
      // becomes 3 x 4, and upright (0, 0) is read from stored (0, 2), the bottom left.
      int x = orientation.transpose ? b : a;
      int y = orientation.transpose ? a : b;
      if (orientation.mirrorX) x = stored.width() - 1 - x;
      if (orientation.mirrorY) y = stored.height() - 1 - y;
      upright.setPixel(a, b, stored.pixel(x, y));
    }
  }
  return upright;
}

}  // namespace tilemond
