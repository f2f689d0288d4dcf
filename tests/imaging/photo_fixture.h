#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/picture.h"

namespace tilemond::test {

// A picture of pseudo-random colours, the same for the same `seed`.
Picture Noise(int width, int height, std::uint32_t seed);

// Test photos made with libvips' own writers. `suffix` chooses the format and its options as
// libvips spells them, e.g. ".png", ".jpg[Q=95]", ".webp[lossless]". An `orientation` of 1..8
// is stored as the file's EXIF (or TIFF) orientation; 0 stores none.
std::vector<std::uint8_t> EncodePhoto(const Picture& picture, const std::string& suffix,
                                      int orientation = 0);

// The same from raw 8-bit samples: `bands` of 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA).
std::vector<std::uint8_t> EncodeSamples(int width, int height, int bands,
                                        const std::vector<std::uint8_t>& samples,
                                        const std::string& suffix);

// An animated GIF of `frames` frames of `width` x `height`, frame k filled with colour k % 2 ?
// `odd` : `even`.
std::vector<std::uint8_t> EncodeAnimatedGif(int width, int height, int frames, Colour even,
                                            Colour odd);

// `png` with the width and height of its IHDR chunk changed (and the chunk's CRC made anew).
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height);

// `jpeg` with the height and width of its frame header (SOF0 or SOF2) changed.
std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                       std::uint16_t height);

}  // namespace tilemond::test
