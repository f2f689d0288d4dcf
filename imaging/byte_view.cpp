/*
 * Recognises common picture formats by their first bytes, so that a reader can name what it was
 * given instead.
 */
#include "imaging/byte_view.h"

#include <cstring>

namespace tilemond {

const char* KindOfContent(Bytes bytes) {
  auto startsWith = [&](const char* magic, std::size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
  };
  if (startsWith("\xFF\xD8\xFF", 3)) return "a JPEG picture";
  if (startsWith("\x89PNG", 4)) return "a PNG picture";
  if (startsWith("GIF8", 4)) return "a GIF picture";
  if (startsWith("BM", 2)) return "a BMP picture";
  // These signatures contain a zero byte, so lengths are passed rather than measured.
  if (startsWith("II*\0", 4) || startsWith("MM\0*", 4)) return "a TIFF picture";
  if (startsWith("RIFF", 4)) return "a RIFF file (WebP or another kind)";
  return "";
}

}  // namespace tilemond
