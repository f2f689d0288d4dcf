// Photos whose loader holds the whole frame (or a whole row of tiles) are refused from their
// headers above the pixel count that keeps the memory bound, with their size and the limit;
// streamed photos only above kMaxPhotoSide. The peak memory itself is measured by
// scripts/photo-memory, not here.
#include "imaging/photo_limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "core/base/error.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"
#include "photo_fixture.h"
#include "tests/support/temp_dir.h"

namespace tilemond {
namespace {

using Bytes8 = std::vector<std::uint8_t>;

const std::string kData = TILEMOND_IMAGING_DATA;

// The refusal of `read`, or "" when it throws none; any other error fails the test.
template <typename Read>
std::string RefusalOf(Read read) {
  try {
    read();
  } catch (const PictureRefused& e) {
    EXPECT_EQ(e.caption(), "Image too large!");
    return e.what();
  } catch (const Error&) {
    return "";
  }
  return "";
}

// A lossy WebP of 16 x 16 whose canvas (VP8X) and VP8 frame header state `width` x `height`.
Bytes8 WebpOfSize(std::uint16_t width, std::uint16_t height) {
  Bytes8 webp = test::EncodePhoto(Picture(16, 16, 0x336699), ".webp[Q=50]");
  const std::string bytes(webp.begin(), webp.end());
  const std::size_t canvas = bytes.find("VP8X");
  if (canvas != std::string::npos) {
    // After the chunk's size and 4 bytes of flags: the sides less one, 24 bits each.
    for (int i = 0; i < 3; ++i) {
      webp[canvas + 12 + i] = static_cast<std::uint8_t>((width - 1) >> (8 * i));
      webp[canvas + 15 + i] = static_cast<std::uint8_t>((height - 1) >> (8 * i));
    }
  }
  const std::size_t frame = bytes.find("VP8 ");
  EXPECT_NE(frame, std::string::npos);
  // After the chunk's size, the frame tag (3 bytes) and the start code (3): the 14-bit sides.
  webp[frame + 14] = width & 0xFF, webp[frame + 15] = static_cast<std::uint8_t>(width >> 8);
  webp[frame + 16] = height & 0xFF, webp[frame + 17] = static_cast<std::uint8_t>(height >> 8);
  return webp;
}

// An AVIF of 16 x 16 whose image spatial extents ("ispe") state `width` x `height`.
Bytes8 AvifOfSize(std::uint32_t width, std::uint32_t height) {
  Bytes8 avif = test::EncodePhoto(Picture(16, 16, 0x336699), ".avif[compression=av1,effort=0]");
  const std::string bytes(avif.begin(), avif.end());
  const std::size_t ispe = bytes.find("ispe");
  EXPECT_NE(ispe, std::string::npos);
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) avif[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put(ispe + 8, width);  // after the version and flags
  put(ispe + 12, height);
  return avif;
}

TEST(PhotoMemory, TheHostileGifsAreRefusedFromTheirHeaders) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"slow-gif.gif",
       "The photo is 12928 x 12594 pixels (162.9 million), but a GIF photo is decoded whole and "
       "is read up to 40.0 million pixels.\nPlease try a smaller photo."},
      {"slow-gif-16383.gif",
       "The photo is 16383 x 16383 pixels (268.5 million), but a GIF photo is decoded whole and "
       "is read up to 40.0 million pixels.\nPlease try a smaller photo."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = kData + "/" + c.file;
    EXPECT_EQ(RefusalOf([&] { LoadPhoto(path, {48, 0}); }), c.message);
    EXPECT_EQ(RefusalOf([&] { ReadPhotoSize(path); }), c.message);
    EXPECT_EQ(RefusalOf([&] { DecodePhoto("gif", test::ReadAll(path), {48, 0}); }), c.message);
  }
}

TEST(PhotoMemory, EachKindReadWholeIsRefusedAboveItsLimitWithItsSizeAndTheLimit) {
  const Picture small(16, 16, 0x336699);
  std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
  const struct {
    const char* what;
    Bytes8 bytes;
    const char* message;
  } cases[] = {
      {"progressive JPEG, 3 components",
       test::WithJpegSize(test::EncodePhoto(small, ".jpg[interlace]"), 6000, 6000),
       "The photo is 6000 x 6000 pixels (36.0 million), but a progressive JPEG photo is decoded "
       "whole and is read up to 29.6 million pixels."},
      {"interlaced PNG, RGB",
       test::WithPngSize(test::EncodePhoto(small, ".png[interlace]"), 8000, 8000),
       "The photo is 8000 x 8000 pixels (64.0 million), but an interlaced PNG photo is decoded "
       "whole and is read up to 53.3 million pixels."},
      {"interlaced PNG, RGBA: four bands cost more than three",
       test::WithPngSize(test::EncodeSamples(16, 16, 4, rgba, ".png[interlace]"), 7000, 7000),
       "The photo is 7000 x 7000 pixels (49.0 million), but an interlaced PNG photo is decoded "
       "whole and is read up to 40.0 million pixels."},
      {"WebP", WebpOfSize(6000, 6000),
       "The photo is 6000 x 6000 pixels (36.0 million), but a WebP photo is decoded whole and is "
       "read up to 25.0 million pixels."},
      {"AVIF", AvifOfSize(6000, 6000),
       "The photo is 6000 x 6000 pixels (36.0 million), but a HEIF or AVIF photo is decoded whole "
       "and is read up to 24.2 million pixels."},
      {"BMP of 24 bits, headers only", test::BuildBmp({.width = 5300, .height = 5300}),
       "The photo is 5300 x 5300 pixels (28.1 million), but a BMP photo is decoded whole and is "
       "read up to 27.5 million pixels."},
      {"BMP of 8 bits: a smaller file, a higher limit",
       test::BuildBmp({.width = 7000, .height = -7000, .bitsPerPixel = 8, .palette = {0}}),
       "The photo is 7000 x 7000 pixels (49.0 million), but a BMP photo is decoded whole and is "
       "read up to 38.0 million pixels."},
      {"TIFF in tiles of 4096 x 4096",
       test::EncodePhoto(Picture(7000, 16),
                         ".tif[tile,tile-width=4096,tile-height=4096,compression=deflate]"),
       "The photo is 7000 x 16 pixels in tiles of 4096 x 4096, but a tiled TIFF photo is decoded a "
       "row of tiles at a time (here 8192 x 4096 pixels, 33.6 million) and is read up to 26.6 "
       "million pixels a row."},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = std::string(c.message) + "\nPlease try a smaller photo.";
    EXPECT_EQ(RefusalOf([&] { DecodePhoto("photo", c.bytes, {48, 0}); }), message);
    // From a file the refusal comes before the pixels are read (the BMPs hold none).
    test::WriteAll(dir.file("photo"), c.bytes);
    EXPECT_EQ(RefusalOf([&] { LoadPhoto(dir.file("photo"), {48, 0}); }), message);
  }
}

TEST(PhotoMemory, StreamedPhotosAreBoundedByTheirSidesAlone) {
  const Picture small(16, 16, 0x336699);
  const struct {
    const char* what;
    Bytes8 bytes;
  } cases[] = {
      {"baseline JPEG", test::WithJpegSize(test::EncodePhoto(small, ".jpg"), 16383, 16383)},
      {"PNG", test::WithPngSize(test::EncodePhoto(small, ".png"), 16383, 16383)},
      {"TIFF in tiles of 256 x 256",
       test::EncodePhoto(Picture(16383, 16), ".tif[tile,tile-width=256,tile-height=256]")},
      {"BMP at its limit, headers only", test::BuildBmp({.width = 5252, .height = 5252})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Damaged data past the headers may fail to decode, but not for the size.
    EXPECT_EQ(RefusalOf([&] { DecodePhoto("photo", c.bytes, {16, 0}); }), "");
  }
}

// Which loaders stream and which hold the whole frame; a loader another libvips build may bring
// is taken to hold it, and named.
TEST(PhotoMemory, EveryLoaderNotKnownToStreamHoldsTheWholeFrame) {
  const struct {
    const char* loader;
    bool interlaced;
    const char* kind;  // "" where the rows are streamed
  } cases[] = {
      {"VipsForeignLoadJpegSource", false, ""},
      {"VipsForeignLoadJpegSource", true, "a progressive JPEG photo"},
      {"VipsForeignLoadPngSource", false, ""},
      {"VipsForeignLoadPngSource", true, "an interlaced PNG photo"},
      {"VipsForeignLoadTiffSource", false, ""},
      {"VipsForeignLoadNsgifSource", false, "a GIF photo"},
      {"VipsForeignLoadNsgifSource", true, "a GIF photo"},
      {"VipsForeignLoadWebpSource", false, "a WebP photo"},
      {"VipsForeignLoadHeifSource", false, "a HEIF or AVIF photo"},
      {"VipsForeignLoadJxlSource", false, "a photo of its kind (JPEG-XL image)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.loader) + (c.interlaced ? ", interlaced" : ""));
    const std::optional<FrameCost> cost =
        LoaderFrameCost(c.loader, "JPEG-XL image", 3, 1, c.interlaced);
    EXPECT_EQ(cost ? cost->kind : "", c.kind);
  }
}

// A count just over a limit never reads as the limit: the size is rounded up, the limit down.
TEST(PhotoMemory, TheLimitAcceptsItsOwnCountAndNoPixelMore) {
  for (const FrameCost& cost : {GifCost(), WebpCost(), HeifCost(4, 2), InterlacedPngCost(3, 1),
                                ProgressiveJpegCost(4), BmpCost(1), TiffTileRowCost(3, 1)}) {
    SCOPED_TRACE(cost.kind);
    const std::int64_t limit = FramePixelLimit(cost);
    EXPECT_LE(limit * cost.bytesPerPixel, kWholeFrameBytes);
    EXPECT_NO_THROW(CheckFrameMemory(cost, limit, 1));
    EXPECT_THROW(CheckFrameMemory(cost, limit + 1, 1), PictureRefused);
  }
  EXPECT_EQ(RefusalOf([] { CheckFrameMemory(GifCost(), 40'000'001, 1); }),
            "The photo is 40000001 x 1 pixels (40.1 million), but a GIF photo is decoded whole "
            "and is read up to 40.0 million pixels.\nPlease try a smaller photo.");
}

}  // namespace
}  // namespace tilemond
