#pragma once

#include <cstdint>
#include <memory>

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/nearest.h"

namespace tilemond {

// Index of the enabled palette colour nearest to `colour` (bits 24-31 ignored) by Euclidean
// distance in RGB; of two at the same distance the lower index wins. kNoColour when none is
// enabled.
std::int32_t NearestColour(const Catalogue& catalogue, Colour colour);

// The reduced picture: every pixel of `source` replaced by the Value of its nearest enabled
// colour. Throws Error when no colour is enabled, since no pixel could then become a brick
// colour; the caller's pictures stay as they were.
Picture ReducePicture(const Catalogue& catalogue, const Picture& source);
// The same, reduced in the place of a source that is no longer needed. When it throws, `source`
// is as it was.
Picture ReducePicture(const Catalogue& catalogue, Picture&& source);

// ReducePicture a row at a time, in place, for a picture that comes a few rows at a time (from
// a decoder): each row comes out as ReducePicture makes it. Made for one catalogue, whose
// colours must not change while it is used; throws Error as ReducePicture when none is enabled.
class RowReduction {
 public:
  explicit RowReduction(const Catalogue& catalogue);
  ~RowReduction();
  RowReduction(const RowReduction&) = delete;
  RowReduction& operator=(const RowReduction&) = delete;

  // Writes to `out` the Value of the nearest enabled colour of each of the `width` pixels of
  // `in`; `out` may be `in`.
  void reduce(const Colour* in, Colour* out, int width);

 private:
  struct Nearest;
  std::unique_ptr<Nearest> nearest_;
};

}  // namespace tilemond
