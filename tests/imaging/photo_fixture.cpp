#include "photo_fixture.h"

#include <vips/vips.h>

#include <memory>
#include <stdexcept>

namespace tilemond::test {

namespace {

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
using ImageRef = std::unique_ptr<VipsImage, Unref>;

void Start() {
  if (vips_init("tilemond-tests")) throw std::runtime_error("libvips did not start");
}

[[noreturn]] void Fail() {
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
  g_free(data);
  return file;
}

ImageRef FromSamples(int width, int height, int bands, const std::vector<std::uint8_t>& samples) {
  Start();
  VipsImage* image = vips_image_new_from_memory_copy(samples.data(), samples.size(), width, height,
                                                     bands, VIPS_FORMAT_UCHAR);
  if (!image) Fail();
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
  vips_image_set_int(image.get(), VIPS_META_PAGE_HEIGHT, height);
  return Save(image.get(), ".gif");
}

}  // namespace tilemond::test
