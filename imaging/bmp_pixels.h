#pragma once

#include <vector>

#include "core/base/picture.h"
#include "imaging/bmp_reader.h"

namespace tilemond {

// The colour table as 0x00BBGGRR values, always 2^bits long for up to 8 bits per pixel: indices
// past the entries the file holds read as black, as Windows shows them.
std::vector<Colour> BmpPalette(const BmpHeader& header, Bytes bytes);

// Decodes uncompressed and bit-field pixel rows into `picture` (already of the header's size).
void DecodeBmpRows(const BmpHeader& header, Bytes bytes, const std::vector<Colour>& palette,
                   Picture& picture);

// Decodes RLE8 or RLE4 pixel data into `picture`, which the caller has filled with the colour of
// index 0: pixels that delta, end-of-line and end-of-bitmap codes skip keep it, as in the
// readers of Qt and ImageMagick.
void DecodeBmpRle(const BmpHeader& header, Bytes bytes, const std::vector<Colour>& palette,
                  Picture& picture);

}  // namespace tilemond
