// libFuzzer target: the BMP route of the loader, from header checks to decoded pixels. Every
// input must end in a picture or a clean Error.
#include <cstddef>
#include <cstdint>

#include "core/base/error.h"
#include "imaging/load_route.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tilemond::DecodePictureFile("fuzz.bmp", tilemond::Bytes(data, size));
  } catch (const tilemond::Error&) {
  }
  return 0;
}
