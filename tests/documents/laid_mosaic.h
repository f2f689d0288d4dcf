#pragma once

#include <memory>
#include <vector>

#include "core/layout/drawing.h"
#include "core/layout/workspace.h"

namespace tilemond::test {

// A mosaic laid by the layout run with the full catalogue: the workspace holds its counts.
struct LaidMosaic {
  std::unique_ptr<Workspace> ws;
  ResultDrawing drawing;
};

// Bands and blocks of six palette colours with single studs scattered over them, so that every
// brick type is laid and bricks run across section boundaries.
LaidMosaic LayMosaic(int widthStuds, int heightStuds);
// The same pattern in six colours of `catalogue` (`colours`, indices into its palette) with the
// seventh's studs scattered over it, laid with every type of `catalogue`.
LaidMosaic LayMosaic(int widthStuds, int heightStuds, const Catalogue& catalogue,
                     const std::vector<int>& colours);

}  // namespace tilemond::test
