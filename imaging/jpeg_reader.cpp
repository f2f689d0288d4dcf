#include "imaging/jpeg_reader.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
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

Picture DecodeJpeg(Bytes bytes, int maxSide) {
  if (bytes.empty()) throw Error(ErrorKind::kMalformed, {}, "the file is empty.");
  jpeg::DecodeJob job;
  job.data = bytes.data();
  job.size = bytes.size();
  job.maxSide = maxSide;
  const bool decoded = jpeg::Decode(job);
  const std::unique_ptr<unsigned char, void (*)(void*)> pixels(job.pixels, std::free);
  if (job.tooLarge) {
    throw Error(ErrorKind::kPictureTooLarge, {},
                "the picture is " + std::to_string(job.width) + " x " + std::to_string(job.height) +
                    " pixels, more than " + std::to_string(maxSide) + " per side.");
  }
  if (!decoded) Refuse(bytes, job);

  Picture picture(job.width, job.height);
  const unsigned char* in = pixels.get();
  for (int y = 0; y < job.height; ++y) {
    Colour* out = picture.row(y);
    for (int x = 0; x < job.width; ++x, in += job.components) {
      if (job.components == 3) {
        out[x] = MakeColour(in[0], in[1], in[2]);
      } else {
        out[x] =
            MakeColour(FromInk(in[0], in[3], job.adobeCmyk), FromInk(in[1], in[3], job.adobeCmyk),
                       FromInk(in[2], in[3], job.adobeCmyk));
      }
    }
  }
  return picture;
}

}  // namespace tilemond
