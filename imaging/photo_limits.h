#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tilemond {

// The memory the photo road may give the pixels of a photo whose loader holds the whole frame
// (or all of its coefficients) at once. With the rest of the program this keeps the peak
// resident memory of reading any photo under 300 MB (docs/limits.md has the measurements).
// Photos that are streamed (baseline JPEG, PNG without interlacing, TIFF) are bounded by
// kMaxPhotoSide alone.
inline constexpr std::int64_t kWholeFrameBytes = 200'000'000;

// What holding a photo's frame costs: the kind of photo, as the refusal names it ("a GIF
// photo"), and the bytes per pixel its loader holds at its peak.
struct FrameCost {
  std::string kind;
  double bytesPerPixel = 0;
};

// The costs of the loaders that decode whole, measured with /usr/bin/time (docs/limits.md) and
// rounded up. `bands` and `bytesPerSample` are those of the decoded picture (3 or 4 bands for
// RGB and RGBA, 1 or 2 bytes a sample).
FrameCost GifCost();
FrameCost WebpCost();
FrameCost HeifCost(int bands, int bytesPerSample);
FrameCost InterlacedPngCost(int bands, int bytesPerSample);
FrameCost ProgressiveJpegCost(int components);
// Our BMP reader holds the file and the decoded picture (4 bytes a pixel).
FrameCost BmpCost(int bitsPerPixel);
// A tiled TIFF is streamed a row of tiles at a time; the cost is per pixel of that row.
FrameCost TiffTileRowCost(int bands, int bytesPerSample);

// What the photo road's loader `loader` (libvips' name of it, e.g. "VipsForeignLoadNsgifSource")
// holds of a photo of `bands` bands of `bytesPerSample` bytes, `interlaced` as its header says
// (a progressive JPEG, an interlaced PNG), or nothing where it streams the rows: JPEG in one
// scan, PNG without interlacing, TIFF (whose rows of tiles CheckTileRowMemory bounds). A loader
// not known here is taken to hold the whole frame at HEIF's cost, and named by `description`.
std::optional<FrameCost> LoaderFrameCost(const std::string& loader, const std::string& description,
                                         int bands, int bytesPerSample, bool interlaced);

// True iff `loader` is libvips' TIFF loader.
bool IsTiffLoader(const std::string& loader);

// The most pixels a photo of that cost may have.
std::int64_t FramePixelLimit(const FrameCost& cost);

// Throws PictureRefused (ErrorKind::kPictureTooLarge) when a photo of `width` x `height`
// pixels would hold more than kWholeFrameBytes, with a message that names its size and the
// limit for photos of its kind.
void CheckFrameMemory(const FrameCost& cost, std::int64_t width, std::int64_t height);

// The same for a photo of `width` x `height` pixels stored in tiles of `tileWidth` x
// `tileHeight`: a whole row of tiles (the width rounded up to whole tiles) must keep within
// kWholeFrameBytes at `cost`.
void CheckTileRowMemory(const FrameCost& cost, std::int64_t width, std::int64_t height,
                        std::int64_t tileWidth, std::int64_t tileHeight);

}  // namespace tilemond
