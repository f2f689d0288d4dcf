#pragma once

#include <string>

namespace tilemond {

// The versions of the libraries the documents are made with, as they report themselves at run
// time, for the About box: "1.16.0".
std::string CairoVersion();
std::string ZlibVersion();

}  // namespace tilemond
