/*
 * Makes photo files in memory for the tests. Pictures and raw samples pass through FromSamples,
 * which starts libvips and wraps the bytes as an image, then through Save, which encodes them in
 * the format the suffix names. WithPngSize and WithJpegSize work on finished files instead: they
 * overwrite the stated size and leave the pixel data alone, so a tiny file can claim a huge
 * picture. Failures are thrown as std::runtime_error.
 */
#include "photo_fixture.h"

#include <vips/vips.h>

#include <memory>
#include <stdexcept>

namespace tilemond::test {

namespace {

// A VipsImage is a GObject, so it is released by dropping a reference, not by delete.
struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
using ImageRef = std::unique_ptr<VipsImage, Unref>;

void Start() {
  if (vips_init("tilemond-tests")) throw std::runtime_error("libvips did not start");
}

[[noreturn]] void Fail() {
  // The text is copied first because the buffer belongs to libvips and the next call empties it.
  const std::string cause = vips_error_buffer();
  vips_error_clear();
  throw std::runtime_error("libvips: " + cause);
}

std::vector<std::uint8_t> Save(VipsImage* image, const std::string& suffix) {
  void* data = nullptr;
  std::size_t size = 0;
  if (vips_image_write_to_buffer(image, suffix.c_str(), &data, &size, nullptr)) Fail();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> file(bytes, bytes + size);
  // The encoded bytes were allocated by libvips through GLib, so g_free must release them once
  // they are copied.
  g_free(data);
  return file;
}

ImageRef FromSamples(int width, int height, int bands, const std::vector<std::uint8_t>& samples) {
  Start();
  // The image gets its own copy of the samples, because callers pass temporaries such as the
  // result of RgbOf that are gone before the image is saved.
  VipsImage* image = vips_image_new_from_memory_copy(samples.data(), samples.size(), width, height,
                                                     bands, VIPS_FORMAT_UCHAR);
  if (!image) Fail();
  // Two bands are grey with alpha, so colour starts at three.
  image->Type = bands >= 3 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W;
  return ImageRef(image);
}

std::vector<std::uint8_t> RgbOf(const Picture& picture) {
  std::vector<std::uint8_t> samples;
  for (const Colour c : picture.pixels()) {
    samples.insert(samples.end(),
                   {static_cast<std::uint8_t>(RedOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                    static_cast<std::uint8_t>(BlueOf(c))});
  }
  return samples;
}

}  // namespace

std::vector<std::uint8_t> EncodePhoto(const Picture& picture, const std::string& suffix,
                                      int orientation) {
  ImageRef image = FromSamples(picture.width(), picture.height(), 3, RgbOf(picture));
  if (orientation != 0) vips_image_set_int(image.get(), VIPS_META_ORIENTATION, orientation);
  return Save(image.get(), suffix);
}

std::vector<std::uint8_t> EncodeSamples(int width, int height, int bands,
                                        const std::vector<std::uint8_t>& samples,
                                        const std::string& suffix) {
  ImageRef image = FromSamples(width, height, bands, samples);
  return Save(image.get(), suffix);
}

std::vector<std::uint8_t> EncodeAnimatedGif(int width, int height, int frames, Colour even,
                                            Colour odd) {
  Picture strip(width, height * frames);
  for (int k = 0; k < frames; ++k) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) strip.setPixel(x, k * height + y, k % 2 ? odd : even);
    }
  }
  ImageRef image = FromSamples(strip.width(), strip.height(), 3, RgbOf(strip));
  // The page height cuts the tall strip into frames: 3 frames of 4 x 2 make a 4 x 6 strip, with
  // frame 1 in rows 2 and 3.
  vips_image_set_int(image.get(), VIPS_META_PAGE_HEIGHT, height);
  return Save(image.get(), ".gif");
}

std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height) {
  // IHDR data starts at byte 16; its CRC (over type and data) follows the 13 data bytes.
  auto put = [&](std::size_t at, std::uint32_t v) {
    // PNG numbers are big-endian: 8000 is stored as 00 00 1F 40.
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= png[i];
    // Negating the lowest bit gives a mask of all ones or zero, so the polynomial is applied only
    // when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  put(29, ~crc);
  return png;
}

std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                       std::uint16_t height) {
  // Markers from byte 2: FF, code, 2-byte length; a frame header holds the precision, then the
  // height and the width.
  std::size_t at = 2;
  // The bound keeps the size fields, up to at + 8, inside the file.
  while (at + 9 < jpeg.size() && jpeg[at] == 0xFF) {
    const int code = jpeg[at + 1];
    if (code == 0xC0 || code == 0xC2) {
      jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8), jpeg[at + 6] = height & 0xFF;
      jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8), jpeg[at + 8] = width & 0xFF;
      return jpeg;
    }
    // The length includes its own two bytes but not the marker's: a segment of length 16 moves at
    // by 18.
    at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
  }
  throw std::runtime_error("no frame header");
}

Picture Noise(int width, int height, std::uint32_t seed) {
  Picture picture(width, height);
  std::uint32_t state = seed;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      // The state wraps modulo 2^32, and its low 8 bits are dropped because they repeat soonest in
      // such a generator.
      picture.setPixel(x, y, static_cast<Colour>(state >> 8) & 0xFFFFFF);
    }
  }
  return picture;
}

}  // namespace tilemond::test
