#pragma once

#include <memory>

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

}  // namespace tilemond::test
