#include "laid_mosaic.h"

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/layout/layout.h"

namespace tilemond::test {

LaidMosaic LayMosaic(int widthStuds, int heightStuds) {
  LaidMosaic mosaic{std::make_unique<Workspace>(), {}};
  Workspace& ws = *mosaic.ws;
  FillCatalogue(ws);
  const int colours[] = {0, 1, 3, 4, 5, 12};
  Picture reduced(widthStuds, heightStuds);
  for (int y = 0; y < heightStuds; ++y) {
    for (int x = 0; x < widthStuds; ++x) {
      int c = colours[(x / 7 + y / 5) % 6];
      if ((x * 7 + y * 13) % 23 == 0) c = 7;  // Brown studs here and there
      reduced.setPixel(x, y, ws.Palette[c].Value);
    }
  }
  RunLayout(ws, reduced, 10, MatrixTicks{}, mosaic.drawing);
  return mosaic;
}

}  // namespace tilemond::test
