#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/picture.h"

namespace tilemond::test {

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

}  // namespace tilemond::test
