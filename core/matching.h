#pragma once

#include <cstdint>
#include <vector>

#include "catalogue.h"
#include "lab.h"
#include "picture.h"
#include "reduction.h"

namespace tilemond {

// How a pixel finds its brick colour: by plain RGB distance (NearestColour) or by the CIEDE2000
// difference the eye sees.
enum class Matching { kRgb, kPerceptual };

// The enabled colours of a catalogue in L*a*b*, in catalogue order, for many look-ups.
class PerceptualPalette {
 public:
  explicit PerceptualPalette(const Catalogue& catalogue);

  // Index of the enabled colour with the smallest CIEDE2000 difference to `pixel`; of two at
  // the same difference the lower index wins. kNoColour when none is enabled. `hint` names a
  // colour likely to win (the last pixel's, say); it changes only how fast the answer comes.
  std::int32_t nearest(const Lab& pixel, std::int32_t hint = kNoColour) const;

 private:
  struct Entry {
    std::int32_t index;
    Lab lab;
  };
  std::vector<Entry> entries_;
};

// Index of the enabled colour nearest to `colour` (bits 24-31 ignored) by CIEDE2000; ties go to
// the lower index. kNoColour when none is enabled.
std::int32_t NearestColourPerceptual(const Catalogue& catalogue, Colour colour);

// The nearest enabled colour of each 24-bit colour by one matching, found once per distinct
// colour and remembered: photos repeat colours a lot.
class ColourMatcher {
 public:
  ColourMatcher(const Catalogue& catalogue, Matching matching);

  // Index of the enabled colour nearest to `colour` (bits 24-31 ignored); kNoColour when none
  // is enabled.
  std::int32_t nearest(Colour colour);

  // The same for a colour in linear light. Inside the colour cube it is the nearest of the
  // stored colour it rounds to; outside (an error-diffused colour can be), RGB matching
  // measures on the extended sRGB scale and perceptual matching in L*a*b* of the colour itself.
  std::int32_t nearest(const LinearRgb& colour);

 private:
  std::int32_t lookUp(Colour colour);

  const Catalogue& catalogue_;
  Matching matching_;
  PerceptualPalette perceptual_;
  std::vector<std::uint8_t> known_;  // index + 1 per colour; 0: not looked up yet
  std::int32_t last_ = kNoColour;     // the last colour looked up
};

// Throws Error unless some colour of `catalogue` is enabled: a picture reduced to no colour could
// hold no brick.
void RequireEnabledColour(const Catalogue& catalogue);

// The reduced picture by CIEDE2000: every pixel of `source` replaced by the Value of its
// perceptually nearest enabled colour. Throws Error when no colour is enabled.
Picture ReducePicturePerceptual(const Catalogue& catalogue, const Picture& source);

}  // namespace tilemond
