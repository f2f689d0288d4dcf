#pragma once

#include "core/base/picture.h"
#include "imaging/byte_view.h"
#include "imaging/picture_files.h"

namespace tilemond {

struct PictureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// Reads the size of a JPEG picture from its markers alone. Throws Error whose message says what
// is wrong, as a phrase to follow "cannot be read: ".
PictureSize ReadJpegSize(Bytes bytes);

// Decodes a whole JPEG picture (baseline, progressive or arithmetic-coded; greyscale, colour,
// CMYK or YCCK) to 0x00BBGGRR colours. A width or height above `maxSide` is refused before any
// pixel memory is allocated (ErrorKind::kPictureTooLarge). The markers are read once. Data lost to
// a cut-short or damaged file is refused, not filled in. `loaded`, where given, is told of the rows
// as they are decoded (see RowsLoaded).
Picture DecodeJpeg(Bytes bytes, int maxSide, const RowsLoaded& loaded = {});

}  // namespace tilemond
