#pragma once

#include <optional>
#include <string>

#include "core/base/picture.h"
#include "core/base/size_limits.h"
#include "imaging/byte_view.h"

namespace tilemond {

// Photos of more than this many pixels per side (16383 x 16383 = 268,402,689 pixels) are
// refused from their header, before any pixel is decoded. Photos whose loader holds the whole
// frame are refused from their header above a pixel count of their own (imaging/photo_limits.h).
inline constexpr int kMaxPhotoSide = 16383;
// What "Load photo..." offers as the width of the mosaic.
inline constexpr int kDefaultStudWidth = 48;
// The side of one stud in millimetres, for telling the size of a mosaic.
inline constexpr int kStudMillimetres = 8;

// The size of a photo as it stands upright (its EXIF orientation applied).
struct PhotoSize {
  int width = 0;
  int height = 0;
};

// The version of libvips, the photo road's reader, as it reports itself: "8.14.1".
std::string PhotoLibraryVersion();

// Reads the header of the photo at `path` alone. Throws PictureRefused when it is larger than
// kMaxPhotoSide per side or than the limit of its kind (imaging/photo_limits.h), Error when it
// is no photo the road reads.
PhotoSize ReadPhotoSize(const std::string& path);

// Loads the photo at `path` whatever its name (the content decides the format: JPEG, PNG, WebP,
// TIFF, GIF's first frame, HEIF/AVIF, BMP), stands it upright, lays a transparent one on white
// and scales it to `studs` (StudArea: the whole photo or `crop`): each pixel of the result is
// the area average, in linear light, of the part of the photo that its stud covers. Pixels are
// streamed, never held whole, except where the format's loader must (GIF, WebP, HEIF/AVIF,
// progressive JPEG, interlaced PNG, and BMP, which our own reader decodes in memory); those are
// refused above the pixel count that keeps the memory bound (imaging/photo_limits.h), and a
// tiled TIFF above the row of tiles that does. Throws PictureRefused for a photo too large,
// Error for one that cannot be read, with a message naming the file and the cause, also for a
// crop that does not lie inside the photo.
Picture LoadPhoto(const std::string& path, StudCount studs,
                  const std::optional<PhotoCrop>& crop = std::nullopt);

// LoadPhoto on bytes already read; `name` names the file in messages.
Picture DecodePhoto(const std::string& name, Bytes bytes, StudCount studs,
                    const std::optional<PhotoCrop>& crop = std::nullopt);

}  // namespace tilemond
