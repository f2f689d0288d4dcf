#pragma once

namespace tilemond {

// A whole-number setting the user chooses: its lowest and highest allowed value and the value it
// starts with. The windows' controls, the batch tool's options, its help text and the writers
// all take their ranges from the constants below, so they cannot disagree.
struct Limit {
  int low;
  int high;
  int initial;

  constexpr bool contains(int value) const { return value >= low && value <= high; }
};

// Pixels per stud of the result drawing ("Bricksize").
inline constexpr Limit kStudSize{5, 30, 10};
// The quality handed to the JPEG encoder when the drawing is saved as JPEG.
inline constexpr Limit kJpegQuality{1, 100, 80};
// Studs between two lines of the dotted grid, across and down alike.
inline constexpr Limit kGridStep{2, 100, 4};
// Pictures with more pixels than this on either side are refused on load.
inline constexpr int kMaxPictureSide = 999;
// A mosaic made from a photo has 1 to this many studs per side.
inline constexpr int kMaxStuds = 999;
// The side of a section of the building instructions, in studs.
inline constexpr Limit kSectionSide{4, 64, 16};
// Pixels per stud of the preview picture.
inline constexpr Limit kPreviewStud{4, 64, 16};

// The size of the mosaic asked for: `width` studs across, and `height` studs down, or 0 for the
// height that follows from the photo's aspect.
struct StudCount {
  int width = 0;
  int height = 0;
  friend bool operator==(const StudCount&, const StudCount&) = default;
};

// A rectangle of the upright photo (its EXIF orientation applied), in whole pixels: the part
// that becomes the mosaic.
struct PhotoCrop {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PhotoCrop&, const PhotoCrop&) = default;
};

// The most bytes a file is read into memory: room for the largest photo the program takes as an
// uncompressed BMP, and an end for a pipe that never stops.
inline constexpr unsigned long long kMaxReadBytes = 2ULL << 30;

}  // namespace tilemond
