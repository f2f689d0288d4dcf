#pragma once

#include <cstdint>

#include "core/base/picture.h"
#include "core/base/tables.h"
#include "core/catalogue/catalogue.h"
#include "core/colour/colour_choice.h"
#include "core/colour/transport.h"

namespace tilemond {

// How many studs each colour may cover, [colour]: the colours within stock.
using ColourLimits = IndexLine<std::int64_t>;

// The studs the enabled colours may cover together.
std::int64_t LimitedStuds(const Catalogue& catalogue, const ColourLimits& limits);

// Throws Error, saying how many studs the enabled colours cover and how many the picture has,
// unless the enabled colours' limits cover `studs` studs.
void RequireLimitsCover(const Catalogue& catalogue, const ColourLimits& limits, std::int64_t studs);

// The transportation problem of reducing `source` within `limits`: one source per distinct
// colour of the picture (in ascending order of value) with its pixel count, one sink per enabled
// colour with a limit above 0 (in catalogue order, listed in `sinks`), the cost of a pixel in a
// colour its difference by `matching` (the RGB distance of ReducePicture or CIEDE2000).
TransportProblem LimitedProblem(const Catalogue& catalogue, const Picture& source,
                                Matching matching, const ColourLimits& limits,
                                std::vector<std::int32_t>& sinks);

// The reduced picture of least total difference by `matching` in which no colour covers more
// studs than its limit: the optimum of LimitedProblem (SolveTransport). Where the limits allow,
// every pixel takes its nearest colour, so with limits of the picture's size or more this is
// ReducePicture (or ReducePicturePerceptual). Where the pixels of one colour are shared among
// several brick colours, each takes a share of them evenly spread over the picture (in the order
// of a two-dimensional low-discrepancy sequence of the pixel positions), so that a shortage in a
// flat area shows as an even mix rather than a band. Throws Error as RequireLimitsCover, or when
// no colour is enabled.
Picture ReducePictureWithinLimits(const Catalogue& catalogue, const Picture& source,
                                  Matching matching, const ColourLimits& limits);

// The optimum of ReducePictureWithinLimits with what the dithering within limits needs of it:
// the enabled colours with a limit above 0 (the problem's sinks, in catalogue order) and the
// price of each (SolveTransport's). Throws Error as ReducePictureWithinLimits.
struct LimitedOptimum {
  Picture reduced;
  std::vector<std::int32_t> sinks;
  std::vector<double> prices;
};
LimitedOptimum SolveLimited(const Catalogue& catalogue, const Picture& source, Matching matching,
                            const ColourLimits& limits);

// Floyd-Steinberg error diffusion (serpentine, in linear light, as ReducePictureDithered) with
// the limits in force. Each pixel, with the error carried to it, takes the colour of least
// difference plus price: the exact reduction's price of each colour's limit (SolveTransport),
// plus a pace term that makes a colour dearer while more of it is used than the exact optimum
// uses on the pixels reduced so far, and cheaper while less. So a shortage is spread over the
// picture rather than a colour used up in its first rows. A colour whose limit is used up is not
// chosen again; a pixel in a brick colour that is clearly its best keeps it. Throws Error as
// ReducePictureWithinLimits.
Picture ReducePictureDitheredWithinLimits(const Catalogue& catalogue, const Picture& source,
                                          Matching matching, const ColourLimits& limits);

// ReducePictureWithinLimits, or ReducePictureDitheredWithinLimits when `choice` dithers.
Picture ReducePictureWithinLimitsAs(const Catalogue& catalogue, const Picture& source,
                                    const ColourChoice& choice, const ColourLimits& limits);

}  // namespace tilemond
