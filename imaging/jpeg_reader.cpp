#include "imaging/jpeg_reader.h"

#include <string>
#include <utility>

#include "core/base/error.h"
#include "imaging/jpeg_glue.h"

namespace tilemond {

namespace {

[[noreturn]] void Refuse(Bytes bytes, const jpeg::DecodeJob& job) {
  const std::string kind = KindOfContent(bytes);
  if (!kind.empty() && kind != "a JPEG picture") {
    throw Error(ErrorKind::kMalformed, {}, "the file holds " + kind + ", not a JPEG picture.");
  }
  throw Error(ErrorKind::kMalformed, {}, std::string(job.message) + ".");
}

jpeg::DecodeJob HeaderOf(Bytes bytes) {
  jpeg::DecodeJob job;
  if (bytes.empty()) throw Error(ErrorKind::kMalformed, {}, "the file is empty.");
  job.data = bytes.data();
  job.size = bytes.size();
  if (!jpeg::ReadHeader(job)) Refuse(bytes, job);
  return job;
}

// Adobe's inverted CMYK stores 255 - ink; plain CMYK stores the ink. Either way a channel is
// (1 - ink) * (1 - black) of full intensity.
int FromInk(int channel, int black, bool inverted) {
  if (!inverted) channel = 255 - channel, black = 255 - black;
  return (channel * black + 127) / 255;
}

}  // namespace

PictureSize ReadJpegSize(Bytes bytes) {
  const jpeg::DecodeJob job = HeaderOf(bytes);
  return {job.width, job.height};
}

Picture DecodeJpeg(Bytes bytes, int maxSide, const RowsLoaded& loaded) {
  if (bytes.empty()) throw Error(ErrorKind::kMalformed, {}, "the file is empty.");
  // The picture is made once the size is known, and each row goes into it as it is decoded.
  jpeg::DecodeJob job;
  struct Target {
    Picture picture;
    const jpeg::DecodeJob* job;
    const RowsLoaded* loaded;
    bool told;  // whether rows were told
  } target{Picture(), &job, loaded ? &loaded : nullptr, false};
  job.data = bytes.data();
  job.size = bytes.size();
  job.maxSide = maxSide;
  job.context = &target;
  job.start = [](void* context, const jpeg::DecodeJob& header) noexcept {
    try {
      static_cast<Target*>(context)->picture = Picture(header.width, header.height);
      return true;
    } catch (...) {
      return false;
    }
  };
  job.place = [](void* context, int y) {
    return reinterpret_cast<unsigned char*>(static_cast<Target*>(context)->picture.row(y));
  };
  job.row = [](void* context, int y, const unsigned char* in) {
    auto& [picture, decoding, rowsLoaded, told] = *static_cast<Target*>(context);
    Colour* out = picture.row(y);
    const int width = picture.width();
    if (decoding->padded) {
      // Decoded in place: only the fourth byte is no part of the colour.
      for (int x = 0; x < width; ++x) out[x] &= 0x00FFFFFF;
    } else if (decoding->components == 3) {
      for (int x = 0; x < width; ++x, in += 3) out[x] = MakeColour(in[0], in[1], in[2]);
    } else {
      const bool inverted = decoding->adobeCmyk;
      for (int x = 0; x < width; ++x, in += 4) {
        out[x] = MakeColour(FromInk(in[0], in[3], inverted), FromInk(in[1], in[3], inverted),
                            FromInk(in[2], in[3], inverted));
      }
    }
    // Told every few rows: each telling wakes whoever works on them.
    constexpr int kRowsTold = 16;
    if (rowsLoaded && ((y + 1) % kRowsTold == 0 || y + 1 == picture.height())) {
      (*rowsLoaded)(picture, y + 1);
      told = true;
    }
  };
  const bool decoded = jpeg::Decode(job);
  // The rows told go with the picture when the load fails.
  if (!decoded && target.told) (*target.loaded)(target.picture, kRowsLost);
  if (job.tooLarge) {
    throw Error(ErrorKind::kPictureTooLarge, {},
                "the picture is " + std::to_string(job.width) + " x " + std::to_string(job.height) +
                    " pixels, more than " + std::to_string(maxSide) + " per side.");
  }
  if (!decoded) Refuse(bytes, job);
  return std::move(target.picture);
}

}  // namespace tilemond
