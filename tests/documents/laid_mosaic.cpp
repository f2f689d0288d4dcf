/*
 * Paints a test picture with one pixel per stud and runs the layout on it; the drawing and the
 * workspace with its counts come back together.
 */
#include "laid_mosaic.h"

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/layout/layout.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond::test {

LaidMosaic LayMosaic(int widthStuds, int heightStuds) {
  Catalogue classic = test::Classic();
  return LayMosaic(widthStuds, heightStuds, classic, {0, 1, 3, 4, 5, 12, 7});
}

LaidMosaic LayMosaic(int widthStuds, int heightStuds, const Catalogue& catalogue,
                     const std::vector<int>& colours) {
  LaidMosaic mosaic{std::make_unique<Workspace>(), {}};
  Workspace& ws = *mosaic.ws;
  // Fills the workspace's catalogue part, which must precede the palette lookups below.
  static_cast<Catalogue&>(ws) = catalogue;
  Picture reduced(widthStuds, heightStuds);
  for (int y = 0; y < heightStuds; ++y) {
    for (int x = 0; x < widthStuds; ++x) {
      // The remainder leaves colours[6] to the scattered studs, so `colours` needs seven entries.
      int c = colours[(x / 7 + y / 5) % 6];
      if ((x * 7 + y * 13) % 23 == 0) c = colours[6];  // studs here and there
      reduced.setPixel(x, y, ws.Palette[c].Value);
    }
  }
  RunLayout(ws, reduced, 10, MatrixTicks{}, mosaic.drawing);
  return mosaic;
}

}  // namespace tilemond::test
