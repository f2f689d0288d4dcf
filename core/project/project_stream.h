#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/project/file_value.h"

namespace tilemond {

// Streams the JSON of a project file into `input` (see file_value.h), checking the limits of
// ProjectLimits on every value as it passes. Returns false with `fault` set when the bytes are
// no JSON or break a limit; the first such fault in the bytes is the one told. No value is
// checked against what a project allows here: that is the reader's, once the stream is whole.
bool StreamProject(std::span<const std::uint8_t> bytes, ProjectInput& input, std::string& fault);

}  // namespace tilemond
