/*
 * Copies the version text each library reports into a new string.
 */
#include "documents/library_versions.h"

#include <cairo.h>
#include <zlib.h>

namespace tilemond {

std::string CairoVersion() { return cairo_version_string(); }
std::string ZlibVersion() { return zlibVersion(); }

}  // namespace tilemond
