// Only this file knows libtiff; it reads no pixel.
#include "imaging/tiff_tiles.h"

#include <tiffio.h>

#include <cstdarg>
#include <memory>

namespace tilemond {

namespace {

// libtiff's messages about a damaged file stay here: libvips reads the file next and reports.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

const TiffInput& InputOf(thandle_t handle) { return *static_cast<const TiffInput*>(handle); }

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
  tmsize_t done = 0;
  while (done < size) {
    const std::int64_t got = InputOf(handle).read(static_cast<char*>(buffer) + done, size - done);
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  const std::int64_t at = InputOf(handle).seek(static_cast<std::int64_t>(offset), whence);
  return at < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(at);
}

int Close(thandle_t) { return 0; }

toff_t Size(thandle_t handle) { return static_cast<toff_t>(InputOf(handle).length); }

int Map(thandle_t, void**, toff_t*) { return 0; }

void Unmap(thandle_t, void*, toff_t) {}

struct CloseTiff {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

struct FreeOptions {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// The most libtiff may allocate at once while it reads a directory.
constexpr tmsize_t kMaxDirectoryAllocation = 16 << 20;

}  // namespace

TiffTiles ReadTiffTiles(const TiffInput& input) {
  const std::unique_ptr<TIFFOpenOptions, FreeOptions> options(TIFFOpenOptionsAlloc());
  if (!options) return {};
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxDirectoryAllocation);
  // "m": read, never map, the file.
  const std::unique_ptr<TIFF, CloseTiff> tiff(
      TIFFClientOpenExt("photo", "rm", const_cast<TiffInput*>(&input), Read, Write, Seek, Close,
                        Size, Map, Unmap, options.get()));
  if (!tiff || !TIFFIsTiled(tiff.get())) return {};
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &height)) {
    return {};
  }
  return {width, height};
}

}  // namespace tilemond
