#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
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
  std::string failure;

  static bool Write(void* context, const unsigned char* data, std::size_t size) {
    auto* sink = static_cast<FileSink*>(context);
    try {
      sink->writer.write(data, size);
      return true;
    } catch (const std::exception& e) {
      sink->failure = e.what();
      return false;
    }
  }
};

struct EncoderDeleter {
  void operator()(jpeg::Encoder* e) const { jpeg::DestroyEncoder(e); }
};

}  // namespace

void SaveJpeg(const std::string& path, std::int64_t width, std::int64_t height, int quality,
              const RowSource& rows) {
  const std::string name = "\"" + path + "\"";
  if (width < 0 || height < 0 || width > kMaxJpegSide || height > kMaxJpegSide) {
    throw Error("Cannot write " + name + ": a picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels cannot be a JPEG file (65500 per side at most).");
  }
  if (quality < 1 || quality > 100) {
    throw Error("Cannot write " + name + ": the JPEG quality " + std::to_string(quality) +
                " is not between 1 and 100.");
  }
  AtomicFileWriter writer(path);
  if (width == 0 || height == 0) {
    writer.commit();
    return;
  }
  FileSink sink{writer, {}};
  std::unique_ptr<jpeg::Encoder, EncoderDeleter> encoder(
      jpeg::CreateEncoder(FileSink::Write, &sink));
  if (!encoder) throw Error("Cannot write " + name + ": out of memory.");
  auto check = [&](bool ok) {
    if (ok) return;
    if (!sink.failure.empty()) throw Error(sink.failure);
    throw Error("Cannot write " + name + " as JPEG: " + jpeg::EncoderMessage(encoder.get()) + ".");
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
  writer.commit();
}

}  // namespace tilemond
