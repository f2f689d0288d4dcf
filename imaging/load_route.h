#pragma once

#include <string>

#include "core/base/picture.h"
#include "imaging/byte_view.h"
#include "imaging/picture_files.h"

namespace tilemond {

enum class PictureRoute { kJpeg, kBmp, kRefused };

// The route that the extension of the file's own name selects, in any letter case: ".jpg" and
// ".jpeg" JPEG, ".bmp" and no extension at all BMP, anything else refused. Dots in folder names
// play no part.
PictureRoute RouteOf(const std::string& path);

// LoadPicture on bytes already read: `path` chooses the route and names the file in messages.
Picture DecodePictureFile(const std::string& path, Bytes bytes, const RowsLoaded& loaded = {});

}  // namespace tilemond
