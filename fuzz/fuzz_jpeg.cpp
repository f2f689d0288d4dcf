// libFuzzer target: the JPEG route of the loader through libjpeg and our error manager. Every
// input must end in a picture or a clean Error; libjpeg must never exit or print.
#include <cstddef>
#include <cstdint>

#include "core/base/error.h"
#include "imaging/load_route.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tilemond::DecodePictureFile("fuzz.jpg", tilemond::Bytes(data, size));
  } catch (const tilemond::Error&) {
  }
  return 0;
}
