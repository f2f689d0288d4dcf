// libFuzzer target: the photo road, from the bytes through libvips (or our BMP reader), the
// orientation and the linear-light scaling. Every input must end in a picture of the asked
// width or a clean Error; nothing may crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/base/error.h"
#include "imaging/photo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const tilemond::Picture picture =
        tilemond::DecodePhoto("fuzz", tilemond::Bytes(data, size), {16, 0});
    if (picture.width() != 16) std::abort();
  } catch (const tilemond::Error&) {
  }
  return 0;
}
