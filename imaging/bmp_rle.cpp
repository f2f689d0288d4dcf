#include <algorithm>
#include <string>

#include "core/base/error.h"
#include "imaging/bmp_pixels.h"

namespace tilemond {

namespace {

// Writes decoded indices at a cursor that counts rows in the order they are stored: from the
// bottom, or from the top in a top-down file. Such files are invalid by the format, but Qt and
// ImageMagick read them in that order, and so do we. Pixels past the end of a row or past the
// last row are dropped: runs are clipped, not wrapped.
class RleCursor {
 public:
  RleCursor(Picture& picture, const std::vector<Colour>& palette, bool topDown)
      : picture_(picture), palette_(palette), topDown_(topDown) {}

  void put(int index) {
    if (x_ < picture_.width() && row_ < picture_.height()) {
      const std::int64_t y = topDown_ ? row_ : picture_.height() - 1 - row_;
      picture_.row(static_cast<int>(y))[x_] = palette_[index];
    }
    ++x_;
  }
  void endLine() { x_ = 0, ++row_; }
  void move(int dx, int dy) { x_ += dx, row_ += dy; }
  std::int64_t row() const { return row_; }
  // True once every row has been reached: the last row is full or a code has moved past it.
  bool complete() const {
    return row_ >= picture_.height() || (row_ == picture_.height() - 1 && x_ >= picture_.width());
  }

 private:
  Picture& picture_;
  const std::vector<Colour>& palette_;
  bool topDown_;
  std::int64_t x_ = 0;
  std::int64_t row_ = 0;
};

// The pixels of an encoded run: `count` times the index `value` (RLE4: its two nibbles in turn).
void PutRun(RleCursor& cursor, int count, int value, bool four) {
  for (int i = 0; i < count; ++i) cursor.put(four ? (i % 2 ? value & 0xF : value >> 4) : value);
}

// A delta code's two bytes at `at` (moves right and up); returns where the next code starts.
std::size_t Delta(Bytes bytes, std::size_t at, std::size_t end, RleCursor& cursor) {
  if (at + 2 > end) {
    throw Error(ErrorKind::kMalformed, {}, "the compressed pixels are cut short in a delta code.");
  }
  cursor.move(bytes[at], bytes[at + 1]);
  return at + 2;
}

// A literal run of `count` indices at `at`; returns where the next code starts.
std::size_t Literal(Bytes bytes, std::size_t at, std::size_t end, int count, bool four,
                    RleCursor& cursor) {
  const std::size_t length = four ? (count + 1) / 2 : count;
  if (at + length > end) {
    throw Error(ErrorKind::kMalformed, {}, "the compressed pixels are cut short in a literal run.");
  }
  for (int i = 0; i < count; ++i) {
    cursor.put(four ? (i % 2 ? bytes[at + i / 2] & 0xF : bytes[at + i / 2] >> 4) : bytes[at + i]);
  }
  return at + length + (length & 1);  // literal runs are padded to an even number of bytes
}

// Where the compressed pixels end: the file's end, or before it the header's image size.
std::size_t EndOfPixels(const BmpHeader& header, Bytes bytes) {
  if (header.pixelOffset >= bytes.size()) {
    throw Error(ErrorKind::kMalformed, {},
                "the file is cut short: its compressed pixels would start at byte " +
                    std::to_string(header.pixelOffset) + ", but the file ends at byte " +
                    std::to_string(bytes.size()) + ".");
  }
  std::size_t end = bytes.size();
  if (header.imageSize > 0) end = std::min<std::size_t>(end, header.pixelOffset + header.imageSize);
  return end;
}

}  // namespace

void DecodeBmpRle(const BmpHeader& header, Bytes bytes, const std::vector<Colour>& palette,
                  Picture& picture) {
  const bool four = header.compression == BmpCompression::kRle4;
  const std::size_t end = EndOfPixels(header, bytes);
  std::size_t at = header.pixelOffset;
  RleCursor cursor(picture, palette, header.topDown);
  // Each code moves the cursor forward or ends the loop; nothing past the last row is drawn.
  while (at + 2 <= end && cursor.row() < header.height) {
    const int count = bytes[at];
    const int value = bytes[at + 1];
    at += 2;
    if (count > 0) {
      PutRun(cursor, count, value, four);
    } else if (value == 0) {
      cursor.endLine();
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      at = Delta(bytes, at, end, cursor);
    } else {
      at = Literal(bytes, at, end, value, four, cursor);
    }
  }
  if (!cursor.complete()) {
    throw Error(ErrorKind::kMalformed, {},
                "the compressed pixels end in row " + std::to_string(cursor.row() + 1) + " of " +
                    std::to_string(header.height) +
                    (header.topDown ? " (counted from the top)" : " (counted from the bottom)") +
                    " without an "
                    "end-of-bitmap code: the file is cut short.");
  }
}

}  // namespace tilemond
