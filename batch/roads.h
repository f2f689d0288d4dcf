#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/files.h"
#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/layout/drawing.h"
#include "core/tiling/fewest_cover.h"
#include "documents/instructions_pdf.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"

namespace tilemond {

// The batch tool's roads that need large libraries: the photo road (libvips and the many codecs
// behind it), the documents (cairo, fonts) and the exact solver of the fewest-bricks layout
// (COIN-OR Clp and the linear algebra under it). Each lives in a module of its own, loaded only by
// a run that asks for it, so that a run on a BMP or JPEG starts without them. A module sits
// beside the tool in the build tree and in lib/tilemond/ under the prefix once installed.
//
// A module's entry point returns its table. `version` is the program version the module was
// built with: a module of another build is refused rather than called.
struct PhotoRoad {
  const char* version;
  Picture (*load)(const std::string& path, StudCount studs, const std::optional<PhotoCrop>& crop);
};

struct DocumentRoad {
  const char* version;
  void (*instructions)(AtomicFileWriter& writer, const Catalogue& catalogue,
                       const ResultDrawing& drawing, std::int32_t sectionSide, Paper paper,
                       const StepCounter& progress);
  void (*preview)(AtomicFileWriter& writer, const ResultDrawing& drawing,
                  std::int32_t pixelsPerStud, const RowWrapper& wrap);
};

struct ExactRoad {
  const char* version;
  std::optional<std::vector<std::int32_t>> (*solve)(const CoverProblem& problem);
};

// The file names of the modules and of their entry points.
inline constexpr char kPhotoRoadModule[] = "libtilemond-photo.so";
inline constexpr char kPhotoRoadEntry[] = "tilemond_photo_road";
inline constexpr char kDocumentRoadModule[] = "libtilemond-documents.so";
inline constexpr char kDocumentRoadEntry[] = "tilemond_document_road";
inline constexpr char kExactRoadModule[] = "libtilemond-exact.so";
inline constexpr char kExactRoadEntry[] = "tilemond_exact_road";

// The loaded tables; the module is loaded on the first call and stays. Throw Error, naming the
// module and the cause, when it cannot be found or loaded or is of another build.
const PhotoRoad& LoadedPhotoRoad();
const DocumentRoad& LoadedDocumentRoad();
const ExactRoad& LoadedExactRoad();

}  // namespace tilemond
