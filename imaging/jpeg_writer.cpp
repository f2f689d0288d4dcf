/*
 * Streams a picture row by row into a JPEG, using the libjpeg layer for compression and an
 * AtomicFileWriter for the output. WriteJpeg checks size and quality, pulls one row at a time from
 * the RowSource, repacks it as RGB bytes and hands it to the encoder, whose compressed bytes come
 * back through FileSink::Write. A failure crosses the C layer as false and becomes an exception
 * again on the C++ side. WriteJpeg leaves the commit to its caller; SaveJpeg does both.
 */
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"
#include "imaging/jpeg_glue.h"
#include "imaging/picture_files.h"

namespace tilemond {

namespace {

// libjpeg handles no picture wider or higher than this.
constexpr std::int64_t kMaxJpegSide = 65500;

// Collects the compressed bytes into the temporary file. A write failure is kept here, as the
// sink must not throw through libjpeg, and rethrown after the encoder has returned.
struct FileSink {
  AtomicFileWriter& writer;
  // Null until a write fails; once set, it takes precedence over the encoder's own message.
  std::exception_ptr failure;

  static bool Write(void* context, const unsigned char* data, std::size_t size) {
    auto* sink = static_cast<FileSink*>(context);
    try {
      sink->writer.write(data, size);
      return true;
    } catch (...) {
      sink->failure = std::current_exception();
      return false;
    }
  }
};

struct EncoderDeleter {
  void operator()(jpeg::Encoder* e) const { jpeg::DestroyEncoder(e); }
};

}  // namespace

void WriteJpeg(AtomicFileWriter& writer, std::int64_t width, std::int64_t height, int quality,
               const RowSource& rows) {
  const std::string& path = writer.path();
  if (width < 0 || height < 0 || width > kMaxJpegSide || height > kMaxJpegSide) {
    throw Error(ErrorKind::kWrite, path,
                "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels cannot be a JPEG file (65500 per side at most)");
  }
  if (!kJpegQuality.contains(quality)) {
    throw Error(ErrorKind::kWrite, path,
                "the JPEG quality " + std::to_string(quality) + " is not between " +
                    std::to_string(kJpegQuality.low) + " and " + std::to_string(kJpegQuality.high));
  }
  // libjpeg refuses an empty image, so one without pixels writes no bytes at all; SaveJpeg still
  // commits the writer.
  if (width == 0 || height == 0) return;
  // Declared before the encoder, which keeps a pointer to it: locals are destroyed in reverse
  // order, so the sink outlives the encoder.
  FileSink sink{writer, {}};
  std::unique_ptr<jpeg::Encoder, EncoderDeleter> encoder(
      jpeg::CreateEncoder(FileSink::Write, &sink));
  if (!encoder) throw Error(ErrorKind::kWrite, path, "out of memory");
  auto check = [&](bool ok) {
    if (ok) return;
    if (sink.failure) std::rethrow_exception(sink.failure);
    throw Error(ErrorKind::kWriteJpeg, path, jpeg::EncoderMessage(encoder.get()));
  };
  check(jpeg::StartEncoding(encoder.get(), static_cast<int>(width), static_cast<int>(height),
                            quality));
  std::vector<Colour> colours(static_cast<std::size_t>(width));
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * 3);
  for (std::int64_t y = 0; y < height; ++y) {
    rows(y, colours.data());
    for (std::int64_t x = 0; x < width; ++x) {
      rgb[3 * x] = static_cast<unsigned char>(RedOf(colours[x]));
      rgb[3 * x + 1] = static_cast<unsigned char>(GreenOf(colours[x]));
      rgb[3 * x + 2] = static_cast<unsigned char>(BlueOf(colours[x]));
    }
    check(jpeg::EncodeRow(encoder.get(), rgb.data()));
  }
  check(jpeg::FinishEncoding(encoder.get()));
}

void SaveJpeg(const std::string& path, std::int64_t width, std::int64_t height, int quality,
              const RowSource& rows) {
  AtomicFileWriter writer(path);
  WriteJpeg(writer, width, height, quality, rows);
  // Reached only if WriteJpeg returned normally; an exception leaves the writer uncommitted.
  writer.commit();
}

}  // namespace tilemond
