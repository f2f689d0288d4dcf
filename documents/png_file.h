#pragma once

#include <cstdint>
#include <string>

#include "imaging/picture_files.h"

namespace tilemond {

// 8-bit RGB PNG, rows taken one at a time from `rows` and compressed as they come, so the
// picture is never held whole; written through a temporary file beside `path`, so a failure
// leaves an earlier file of that name as it was. Throws Error for a width or height of zero or
// above the format's 2^31 - 1, and when the file cannot be written.
void SavePng(const std::string& path, std::int64_t width, std::int64_t height,
             const RowSource& rows);
// The same into a writer the caller commits.
void WritePng(AtomicFileWriter& file, std::int64_t width, std::int64_t height,
              const RowSource& rows);

}  // namespace tilemond
