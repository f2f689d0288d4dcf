#pragma once

#include <optional>
#include <string>

#include "imaging/photo.h"

namespace tilemond {

// A rectangle of a picture in pixel units, not necessarily on whole pixels.
struct Area {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// The mosaic a photo of `photo` upright pixels becomes: `asked` as it is when both sides are
// given; otherwise asked.width across and asked.width x height / width down, rounded to the
// nearest whole stud (halves up), at least 1. Throws Error when a side falls outside
// 1..kMaxStuds.
StudCount MosaicSize(PhotoSize photo, StudCount asked);

// The largest centred part of a `photo` that has the aspect of `mosaic` (both sides given): the
// whole photo across and a centred band down, or the other way round.
Area CentredCrop(PhotoSize photo, StudCount mosaic);

// What the studs of a photo are made from: the mosaic (MosaicSize of the crop's size) and the
// part of the upright photo averaged into it (the CentredCrop of the crop, placed in the photo).
// Without a crop the whole photo is taken. Throws Error, naming the photo `name`, when the crop
// does not lie inside the photo or has no pixels.
struct StudArea {
  StudCount mosaic;
  Area area;
};
StudArea StudAreaOf(const std::string& name, PhotoSize photo, StudCount asked,
                    const std::optional<PhotoCrop>& crop);

// An EXIF orientation (1..8) as the steps that carry a point (a, b) of the upright picture to
// the stored one: first swap a and b (`transpose`), then mirror across (`mirrorX`) and down
// (`mirrorY`) within the stored picture. Values outside 1..8 count as 1, as viewers read them.
struct Orientation {
  bool transpose = false;
  bool mirrorX = false;
  bool mirrorY = false;
};
Orientation OrientationOf(int exifOrientation);

// A size turned between the upright and the stored picture, either way: the sides swap when
// the orientation transposes.
PhotoSize Turned(PhotoSize size, Orientation orientation);
StudCount Turned(StudCount size, Orientation orientation);

// The area of a stored picture of `stored` pixels that shows as `upright` in the upright one.
Area StoredArea(Area upright, PhotoSize stored, Orientation orientation);

// The upright picture of a stored one.
Picture Upright(const Picture& stored, Orientation orientation);

}  // namespace tilemond
