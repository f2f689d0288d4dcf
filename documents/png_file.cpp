/*
 * Encodes a picture as PNG while holding one row of it at a time. WritePng writes the signature
 * and header, then asks the source for the rows from top to bottom, filters each and hands it to
 * ImageData, which compresses it and writes a chunk whenever its buffer fills. The last row closes
 * the compressed stream, and the end chunk must come after that. Bytes go to the writer in the
 * order they are made, so no step can move.
 */
#include "documents/png_file.h"

#include <zlib.h>

#include <array>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"

namespace tilemond {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkSize = 1 << 16;

// Most significant byte first, as PNG wants its integers: 300 becomes 00 00 01 2C.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Writes one chunk: length, type, data, CRC over type and data.
void WriteChunk(AtomicFileWriter& file, const char (&type)[5], const std::uint8_t* data,
                std::size_t size) {
  std::vector<std::uint8_t> head;
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  // Four of the five characters: the terminating zero is not part of the chunk type.
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0L, head.data() + 4, 4);
  // The end chunk passes a null pointer, for which crc32 returns its starting value and would lose
  // the sum over the type.
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<std::uint8_t> tail;
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  file.write(head.data(), head.size());
  if (size > 0) file.write(data, size);
  file.write(tail.data(), tail.size());
}

// A zlib stream of filtered rows, written out as IDAT chunks whenever a chunk is full.
class ImageData {
 public:
  ImageData(AtomicFileWriter& file) : file_(file), chunk_(kChunkSize) {
    if (deflateInit(&stream_, 6) != Z_OK)
      throw Error("Cannot write \"" + file.path() + "\": out of memory.");
  }
  ~ImageData() { deflateEnd(&stream_); }
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // Takes in all of `data` before returning, so the caller may reuse its buffer for the next row.
  // `last` must be true for the final row only, since it ends the stream.
  void add(const std::uint8_t* data, std::size_t size, bool last) {
    stream_.next_in = const_cast<Bytef*>(data);  // zlib's API predates const
    stream_.avail_in = static_cast<uInt>(size);
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    while (true) {
      stream_.next_out = chunk_.data() + used_;
      stream_.avail_out = static_cast<uInt>(chunk_.size() - used_);
      const int status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR)
        throw Error("Cannot write \"" + file_.path() + "\": compression failed.");
      used_ = chunk_.size() - stream_.avail_out;
      if (used_ == chunk_.size()) {
        WriteChunk(file_, "IDAT", chunk_.data(), used_);
        used_ = 0;
        // A full buffer may mean that zlib holds more output, so it is called again even when no
        // input is left. If nothing was pending it reports Z_BUF_ERROR, which is harmless here.
        continue;
      }
      if (last ? status == Z_STREAM_END : stream_.avail_in == 0) break;
    }
    if (last && used_ > 0) WriteChunk(file_, "IDAT", chunk_.data(), used_);
  }

 private:
  AtomicFileWriter& file_;
  z_stream stream_{};
  std::vector<std::uint8_t> chunk_;
  // Bytes waiting in chunk_; they stay there between rows, so one chunk can span many rows.
  std::size_t used_ = 0;
};

}  // namespace

void WritePng(AtomicFileWriter& file, std::int64_t width, std::int64_t height,
              const RowSource& rows) {
  const std::string& path = file.path();
  constexpr std::int64_t kMaxSide = 0x7FFFFFFF;
  // A height of at least one also guarantees a last row, without which the stream would never be
  // finished.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    throw Error("Cannot write \"" + path + "\": a PNG picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels is not possible.");
  }
  file.write(kSignature.data(), kSignature.size());

  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive, no interlace
  WriteChunk(file, "IHDR", header.data(), header.size());

  ImageData data(file);
  const auto w = static_cast<std::size_t>(width);
  std::vector<Colour> row(w);
  // Filter "Sub": each byte minus the one a pixel to its left; studs and bricks are runs of
  // slowly changing colour, which this turns into runs of small numbers.
  std::vector<std::uint8_t> line(1 + 3 * w);
  // The filter type that leads each row; set once, as the loop overwrites only the bytes after it.
  line[0] = 1;
  for (std::int64_t y = 0; y < height; ++y) {
    rows(y, row.data());
    // Starts again at zero for every row, so the first pixel is stored as it is.
    std::uint8_t previous[3] = {0, 0, 0};
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(RedOf(row[x])),
                                   static_cast<std::uint8_t>(GreenOf(row[x])),
                                   static_cast<std::uint8_t>(BlueOf(row[x]))};
      for (int k = 0; k < 3; ++k) {
        // The difference wraps modulo 256: going from 250 to 4 stores 10, and a reader adding 10
        // to 250 gets 4 again.
        line[1 + 3 * x + k] = static_cast<std::uint8_t>(rgb[k] - previous[k]);
        previous[k] = rgb[k];
      }
    }
    data.add(line.data(), line.size(), y + 1 == height);
  }
  WriteChunk(file, "IEND", nullptr, 0);
}

void SavePng(const std::string& path, std::int64_t width, std::int64_t height,
             const RowSource& rows) {
  AtomicFileWriter file(path);
  WritePng(file, width, height, rows);
  file.commit();
}

}  // namespace tilemond
