#pragma once

#include "core/base/picture.h"
#include "core/catalogue/catalogue.h"

namespace tilemond {

// Round parts on a backing. A 1x1 round tile covers a disc of its stud's width, pi/4 of the
// stud; at its corners the backing shows. From a step back the eye mixes the two, in linear
// light, so a catalogue of round parts is matched with each colour as it is seen there.

// The share of a stud that a round 1x1 part covers.
inline constexpr double kRoundCover = 0.78539816339744830962;

// The colour a round part of colour `part` shows on a backing of colour `backing`: kRoundCover
// of the part and the rest of the backing, mixed in linear light, stored as 8-bit sRGB.
Colour SeenOnBacking(Colour part, Colour backing);

// `catalogue` with every colour's Value (and its bytes) as SeenOnBacking makes it. Throws Error
// naming them when two colours are seen alike, since the reduced picture could not tell them
// apart.
Catalogue SeenCatalogue(const Catalogue& catalogue, Colour backing);

// The reduced picture `seen`, made with `seenCatalogue` (SeenCatalogue of `catalogue`), in the
// colours of `catalogue`: each pixel the Value of the colour it is seen as. A pixel that is no
// seen colour stays as it is.
Picture PartsOfSeen(const Catalogue& catalogue, const Catalogue& seenCatalogue, Picture seen);

}  // namespace tilemond
