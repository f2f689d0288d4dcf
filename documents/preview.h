#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/files.h"
#include "core/base/size_limits.h"
#include "core/layout/drawing.h"
#include "imaging/picture_files.h"

namespace tilemond {

// The mosaic as it would look built and photographed from above, rendered from the drawing's
// description at its own pixels per stud: every stud a round knob lit from the top left with its
// shadow to the bottom right, every brick's edges a fine seam. Empty studs are painted flat in
// a colour of their own, kUsedMarker unless the caller chooses another.
// Like the drawing itself it is never held as a raster: any row comes from one small tile of
// shading factors per stud, so a 999 x 999 mosaic at 64 pixels per stud renders in rows.
// Below kMinStudPixels pixels per stud there is no room for a knob and only the seams are drawn,
// below 3 not even those. A drawing of round parts (roundBacking()) is drawn as round tiles on
// the backing instead: each stud a smooth disc lit at its rim, the backing at its corners, no
// seams.
class StudPreview {
 public:
  static constexpr std::int32_t kMinStudPixels = 4;

  // `drawing` must outlive the preview. `pixelsPerStud` is at least 1.
  StudPreview(const ResultDrawing& drawing, std::int32_t pixelsPerStud,
              Colour emptyStud = kUsedMarker);

  std::int32_t pixelsPerStud() const { return p_; }
  std::int64_t pixelWidth() const { return std::int64_t{drawing_.widthStuds()} * p_; }
  std::int64_t pixelHeight() const { return std::int64_t{drawing_.heightStuds()} * p_; }

  // Writes `count` pixels of row `y` from column `x` into `out`; outside the preview
  // kOutsideColour. Keeps the shaded studs of each colour it meets for the rows after, so one
  // preview is used by one thread at a time.
  void renderRow(std::int64_t y, std::int64_t x, std::int64_t count, Colour* out) const;

 private:
  // How the light changes a brick's colour at one pixel of a stud: channel * mul + add.
  struct Shade {
    float mul = 1.0F;
    float add = 0.0F;
  };

  Colour shaded(Colour colour, const Shade& shade) const;
  // The pixels of a stud of `colour`, p * p row by row, three times over: plain, with the light
  // seam, with the dark seam. Shaded when the colour is first met, then kept.
  const Colour* studTiles(Colour colour) const;

  const ResultDrawing& drawing_;
  std::int32_t p_;
  Colour empty_;
  // A round tile's pixel: its disc's cover of the pixel (0..1), the light on the tile there,
  // and on the backing beside it (the tile's shadow).
  struct RoundShade {
    float cover = 0.0F;
    Shade tile;
    Shade backing;
  };
  void makeRoundTile();
  Colour roundPixel(Colour colour, const RoundShade& shade) const;

  std::vector<Shade> tile_;                                 // p * p, row by row
  std::vector<RoundShade> round_;                           // the same, for round parts
  mutable std::unordered_map<Colour, std::size_t> tileOf_;  // where a colour's tiles start
  mutable std::vector<Colour> shadedTiles_;
};

inline constexpr std::int32_t kMinPreviewStud = kPreviewStud.low;
inline constexpr std::int32_t kMaxPreviewStud = kPreviewStud.high;
inline constexpr std::int32_t kDefaultPreviewStud = kPreviewStud.initial;

// The preview of `drawing` at `pixelsPerStud` (kMinPreviewStud..kMaxPreviewStud) as a PNG file,
// written row by row through the project's file writer; with `wrap` the rows pass through it.
// Throws Error.
void SavePreview(const std::string& path, const ResultDrawing& drawing, std::int32_t pixelsPerStud,
                 const RowWrapper& wrap = {});
// The same into a writer the caller commits.
void WritePreview(AtomicFileWriter& file, const ResultDrawing& drawing, std::int32_t pixelsPerStud,
                  const RowWrapper& wrap = {});

}  // namespace tilemond
