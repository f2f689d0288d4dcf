/*
 * Refuses photos whose decoding would need too much memory at once. The cost functions estimate
 * the bytes per pixel for a kind of photo, and FramePixelLimit divides the budget kWholeFrameBytes
 * by that to get a pixel limit. LoaderFrameCost picks the cost from the name of the libvips
 * loader. CheckFrameMemory holds the whole frame against the limit, CheckTileRowMemory one row of
 * tiles, and both throw PictureRefused above it.
 */
#include "imaging/photo_limits.h"

#include <cmath>

#include "imaging/picture_files.h"

namespace tilemond {

namespace {

// Millions of pixels with one decimal, rounded up (a count) or down (a limit), so that a photo
// over its limit never reads as the limit itself.
std::string Millions(std::int64_t pixels, bool up) {
  // A count of 100,000,001 pixels rounds up to 1001 tenths and reads "100.1", while a limit of
  // 100,099,999 rounds down to "100.0".
  const std::int64_t tenths = up ? (pixels + 99'999) / 100'000 : pixels / 100'000;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

FrameCost GifCost() { return {"a GIF photo", 5}; }

FrameCost WebpCost() { return {"a WebP photo", 8}; }

FrameCost HeifCost(int bands, int bytesPerSample) {
  return {"a HEIF or AVIF photo", 2.75 * bands * bytesPerSample};
}

FrameCost InterlacedPngCost(int bands, int bytesPerSample) {
  return {"an interlaced PNG photo", 1.25 * bands * bytesPerSample};
}

FrameCost ProgressiveJpegCost(int components) {
  // libjpeg keeps every coefficient of a multi-scan JPEG, 2 bytes each, until the last scan;
  // without chroma subsampling that is 2 bytes per component and pixel.
  return {"a progressive JPEG photo", 2.25 * components};
}

// At 24 bits per pixel this is 4 + 3 + 0.25 = 7.25 bytes. Dividing by 8.0 keeps the fraction for
// depths below 8 bits, which integer division would drop to 0.
FrameCost BmpCost(int bitsPerPixel) { return {"a BMP photo", 4 + bitsPerPixel / 8.0 + 0.25}; }

FrameCost TiffTileRowCost(int bands, int bytesPerSample) {
  return {"a tiled TIFF photo", 2.5 * bands * bytesPerSample};
}

namespace {

// Matches a prefix because libvips has separate loader classes for files and buffers, such as
// VipsForeignLoadJpegFile and VipsForeignLoadJpegBuffer.
bool IsLoader(const std::string& loader, const char* kind) {
  return loader.starts_with(std::string("VipsForeignLoad") + kind);
}

}  // namespace

bool IsTiffLoader(const std::string& loader) { return IsLoader(loader, "Tiff"); }

// An empty result means that no whole-frame limit applies, as for a JPEG or PNG that is not
// interlaced. For JPEG, `interlaced` stands for progressive.
std::optional<FrameCost> LoaderFrameCost(const std::string& loader, const std::string& description,
                                         int bands, int bytesPerSample, bool interlaced) {
  if (IsLoader(loader, "Jpeg")) {
    if (interlaced) return ProgressiveJpegCost(bands);
    return std::nullopt;
  }
  if (IsLoader(loader, "Png")) {
    if (interlaced) return InterlacedPngCost(bands, bytesPerSample);
    return std::nullopt;
  }
  // A tiled TIFF is bounded by its row of tiles instead, through TiffTileRowCost and
  // CheckTileRowMemory.
  if (IsTiffLoader(loader)) return std::nullopt;
  if (IsLoader(loader, "Nsgif") || IsLoader(loader, "Gif")) return GifCost();
  if (IsLoader(loader, "Webp")) return WebpCost();
  if (IsLoader(loader, "Heif")) return HeifCost(bands, bytesPerSample);
  // An unknown loader is assumed to hold the whole frame and is charged like HEIF, which has the
  // largest factor per sample here; only the wording of the kind differs.
  FrameCost cost = HeifCost(bands, bytesPerSample);
  cost.kind = "a photo of its kind (" + description + ")";
  return cost;
}

// Rounded down so that the limit itself stays within the budget. The cost must be above 0, so
// bands and bytes per sample must be too.
std::int64_t FramePixelLimit(const FrameCost& cost) {
  return static_cast<std::int64_t>(std::floor(double(kWholeFrameBytes) / cost.bytesPerPixel));
}

void CheckFrameMemory(const FrameCost& cost, std::int64_t width, std::int64_t height) {
  const std::int64_t pixels = width * height;
  const std::int64_t limit = FramePixelLimit(cost);
  if (pixels <= limit) return;
  throw PictureRefused(ErrorKind::kPictureTooLarge,
                       "The photo is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels (" + Millions(pixels, true) + " million), but " + cost.kind +
                           " is decoded whole and is read up to " + Millions(limit, false) +
                           " million pixels.\nPlease try a smaller photo.");
}

void CheckTileRowMemory(const FrameCost& cost, std::int64_t width, std::int64_t height,
                        std::int64_t tileWidth, std::int64_t tileHeight) {
  // Tiles are decoded whole, so the width is rounded up to full tiles: 1000 pixels in tiles of 256
  // count as 4 * 256 = 1024. The tile width must not be 0.
  const std::int64_t rowWidth = (width + tileWidth - 1) / tileWidth * tileWidth;
  const std::int64_t pixels = rowWidth * tileHeight;
  const std::int64_t limit = FramePixelLimit(cost);
  if (pixels <= limit) return;
  throw PictureRefused(
      ErrorKind::kPictureTooLarge,
      "The photo is " + std::to_string(width) + " x " + std::to_string(height) +
          " pixels in tiles of " + std::to_string(tileWidth) + " x " + std::to_string(tileHeight) +
          ", but " + cost.kind + " is decoded a row of tiles at a time (here " +
          std::to_string(rowWidth) + " x " + std::to_string(tileHeight) + " pixels, " +
          Millions(pixels, true) + " million) and is read up to " + Millions(limit, false) +
          " million pixels a row.\nPlease try a smaller photo.");
}

}  // namespace tilemond
