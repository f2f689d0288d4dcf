#pragma once

#include <cstdint>
#include <functional>

namespace tilemond {

// Random access to a photo's bytes, as libtiff reads them: read(buffer, count) gives the bytes
// read (0 at the end, -1 on failure), seek(offset, whence) the new position or -1.
struct TiffInput {
  std::function<std::int64_t(void*, std::int64_t)> read;
  std::function<std::int64_t(std::int64_t, int)> seek;
  std::int64_t length = 0;
};

// The tiles of the first image of a TIFF file; 0 x 0 when it is stored in strips or its
// directory cannot be read (the photo's own reader then says what is wrong).
struct TiffTiles {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// Reads the first directory of the TIFF file in `input` with libtiff, silently.
TiffTiles ReadTiffTiles(const TiffInput& input);

}  // namespace tilemond
