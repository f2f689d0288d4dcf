// The documents as a module of their own, loaded by the batch tool for --instructions and
// --preview alone.
#include "batch/roads.h"
#include "core/base/version.h"
#include "documents/preview.h"

extern "C" __attribute__((visibility("default"))) const tilemond::DocumentRoad*
tilemond_document_road() {
  static const tilemond::DocumentRoad road{tilemond::kVersion, &tilemond::WriteInstructions,
                                           &tilemond::WritePreview};
  return &road;
}
