/*
 * Writes a picture as an uncompressed 24-bit BMP, pulling its pixels one row at a time from a
 * callback so that only a single row is held here. WriteBmp checks the size, writes the headers
 * and then the rows from the bottom up. The SaveBmp overloads wrap it for a path, committing the
 * file only once WriteBmp has returned without throwing.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"
#include "imaging/picture_files.h"

namespace tilemond {

namespace {

// The file header and the 40-byte picture header; with no colour table, the pixels start right
// behind them.
constexpr std::int64_t kHeadersSize = 14 + 40;

void PutU16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
void PutU32(std::uint8_t* at, std::uint32_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

}  // namespace

void WriteBmp(AtomicFileWriter& writer, std::int64_t width, std::int64_t height,
              const RowSource& rows) {
  const std::string& path = writer.path();
  if (width < 0 || height < 0) {
    throw Error(ErrorKind::kWrite, path,
                "the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is invalid");
  }
  // The file size field has 32 bits, the width and height fields signed 32 bits.
  constexpr std::int64_t kMaxFileSize = std::numeric_limits<std::uint32_t>::max();
  constexpr std::int64_t kMaxSide = std::numeric_limits<std::int32_t>::max();
  // Three bytes per pixel rounded up to a multiple of 4: width 5 gives 15, then 16. A width beyond
  // the limit gets 0 and is refused just below.
  const std::int64_t stride = width <= kMaxSide ? (width * 3 + 3) / 4 * 4 : 0;
  // Dividing the limit by the height avoids a product that could overflow; the height test keeps 0
  // out of the divisor.
  if (width > kMaxSide || height > kMaxSide ||
      (height > 0 && stride > (kMaxFileSize - kHeadersSize) / height)) {
    throw Error(ErrorKind::kWrite, path,
                "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels does not fit in a BMP file (4 GB at most)");
  }
  const std::int64_t fileSize = kHeadersSize + stride * height;
  // An empty picture writes no bytes at all, not even headers.
  if (width == 0 || height == 0) return;
  // Bytes not set below stay 0, which for the compression field means none.
  std::uint8_t header[kHeadersSize] = {'B', 'M'};
  PutU32(header + 2, static_cast<std::uint32_t>(fileSize));
  PutU32(header + 10, kHeadersSize);
  PutU32(header + 14, 40);
  PutU32(header + 18, static_cast<std::uint32_t>(width));
  PutU32(header + 22, static_cast<std::uint32_t>(height));  // positive: bottom row first
  PutU16(header + 26, 1);                                   // planes
  PutU16(header + 28, 24);                                  // bits per pixel
  PutU32(header + 34, static_cast<std::uint32_t>(stride * height));
  writer.write(header, sizeof header);

  std::vector<Colour> colours(static_cast<std::size_t>(width));
  // The padding bytes at the end stay 0, as the loop below overwrites only the first 3 * width.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride), 0);
  // The row source is asked for the last row first, so it must be able to deliver rows in
  // descending order.
  for (std::int64_t y = height - 1; y >= 0; --y) {
    rows(y, colours.data());
    for (std::int64_t x = 0; x < width; ++x) {
      const Colour c = colours[x];
      bytes[3 * x] = static_cast<std::uint8_t>(BlueOf(c));
      bytes[3 * x + 1] = static_cast<std::uint8_t>(GreenOf(c));
      bytes[3 * x + 2] = static_cast<std::uint8_t>(RedOf(c));
    }
    writer.write(bytes.data(), bytes.size());
  }
}

void SaveBmp(const std::string& path, std::int64_t width, std::int64_t height,
             const RowSource& rows) {
  AtomicFileWriter writer(path);
  WriteBmp(writer, width, height, rows);
  writer.commit();
}

RowSource PictureRows(const Picture& picture) {
  // Captures by reference: the picture must outlive the returned source.
  return [&picture](std::int64_t y, Colour* row) {
    const Colour* from = picture.row(static_cast<int>(y));
    std::copy(from, from + picture.width(), row);
  };
}

void SaveBmp(const std::string& path, const Picture& picture) {
  SaveBmp(path, picture.width(), picture.height(), PictureRows(picture));
}

}  // namespace tilemond
