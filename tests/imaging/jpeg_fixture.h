#pragma once

#include <cstdint>
#include <vector>

namespace tilemond::test {

// How a test JPEG is made with libjpeg itself, so every kind of file the reader must know can
// be produced at test time from known samples.
struct JpegOptions {
  enum class Colours { kRgb, kGrey, kCmyk, kYcck };
  Colours colours = Colours::kRgb;
  bool adobeMarker = true;   // CMYK and YCCK only
  int lumaH = 2, lumaV = 2;  // sampling of the first component; the others are 1 x 1
  bool progressive = false;
  bool arithmetic = false;
  int restartRows = 0;
  bool manyScans = false;  // a valid progressive script of 576 scans (three components)
  int quality = 100;
};

// `samples` holds width * height pixels of 1 (grey), 3 (RGB) or 4 (CMYK, YCCK input as CMYK)
// bytes each, rows from the top.
std::vector<std::uint8_t> EncodeJpeg(int width, int height,
                                     const std::vector<std::uint8_t>& samples,
                                     const JpegOptions& options);

// Offset of the first marker 0xFF `code` in a JPEG file, or npos.
std::size_t FindMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code);

}  // namespace tilemond::test
