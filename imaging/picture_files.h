#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/base/colour.h"
#include "core/base/error.h"
#include "core/base/picture.h"
#include "core/base/size_limits.h"

namespace tilemond {

// Pictures of more than this many pixels per side are refused on load.
inline constexpr int kMaxLoadSide = kMaxPictureSide;

// A load that the program refuses with a message box of its own (not the standard error
// display): the size refusal (kPictureTooLarge) and the unknown extension (kUnknownExtension).
// Reader failures are plain Error.
class PictureRefused : public Error {
 public:
  PictureRefused(ErrorKind kind, const std::string& sentence) : Error(kind, {}, sentence) {}
  // The older spelling by caption: "Image too large!" is the size refusal, any other caption
  // the unknown extension.
  PictureRefused(const std::string& sentence, const std::string& caption)
      : PictureRefused(caption == "Image too large!" ? ErrorKind::kPictureTooLarge
                                                     : ErrorKind::kUnknownExtension,
                       sentence) {}
  // The caption of the box the windows show it in: "Image too large!" or "Error".
  std::string caption() const;
};

// Told on the loading thread, as a load goes, that the rows of `picture` from the top down to
// `rows` are complete and stay as they are: for a JPEG every few rows as they are decoded, for a
// BMP once, when it is whole. `picture` is the one the load returns, and its rows stay where they
// are when it is returned, so work on them can go on meanwhile (on another thread, for which the
// call is the moment the rows are handed over). A load that fails after some rows were told
// tells kRowsLost before those rows are freed: work on them must have ended when that call
// returns. Then it throws as any other. Must not throw.
using RowsLoaded = std::function<void(Picture& picture, int rows)>;
inline constexpr int kRowsLost = -1;

// Loads the picture at `path` through the route its own name selects (.jpg/.jpeg in any case:
// JPEG; .bmp in any case or no extension: BMP; anything else refused). The file is read once;
// the size is checked from the header before any pixel is decoded. Throws PictureRefused or
// Error; on any failure nothing but the exception comes back. `loaded`, where given, is told of
// the rows as they come.
Picture LoadPicture(const std::string& path, const RowsLoaded& loaded = {});

class AtomicFileWriter;

// Fills `row` with the `width` colours of row `y` (0 is the top row).
using RowSource = std::function<void(std::int64_t y, Colour* row)>;

// Wraps the rows of a picture of `height` rows on their way into its file, for a save whose rows
// are made inside it (e.g. to report how far the writing is).
using RowWrapper = std::function<RowSource(std::int64_t height, RowSource rows)>;

// Told how many steps a long making takes once it knows (e.g. a document's pages); returns the
// function to call as each step is done, which may throw to stop the making.
using StepCounter = std::function<std::function<void()>(std::int64_t steps)>;

// 24-bit bottom-up BMP, rows taken one at a time from `rows`; written through a temporary file
// beside `path`, so a failure leaves an earlier file of that name as it was. A picture of zero
// width or height gives a file of zero bytes.
void SaveBmp(const std::string& path, std::int64_t width, std::int64_t height,
             const RowSource& rows);
void SaveBmp(const std::string& path, const Picture& picture);

// The rows of `picture`, for the writers; the picture must outlive the source.
RowSource PictureRows(const Picture& picture);

// The content of SaveBmp and SaveJpeg into a writer the caller commits: the making half of a
// save that puts several files in place together. On failure the writer is left to be dropped.
void WriteBmp(AtomicFileWriter& writer, std::int64_t width, std::int64_t height,
              const RowSource& rows);
void WriteJpeg(AtomicFileWriter& writer, std::int64_t width, std::int64_t height, int quality,
               const RowSource& rows);

// Sequential colour JPEG at `quality` (1..100, handed to libjpeg unchanged, baseline tables
// forced), rows taken one at a time. Same file handling and zero-size rule as SaveBmp.
void SaveJpeg(const std::string& path, std::int64_t width, std::int64_t height, int quality,
              const RowSource& rows);

// The JPEG library the program was built with, as "libjpeg-turbo 2.1.5".
std::string JpegLibraryVersion();

}  // namespace tilemond
