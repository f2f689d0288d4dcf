#pragma once

#include <cstdint>

namespace tilemond {

// A 24-bit colour laid out as 0x00BBGGRR: red in the low byte, blue in bits 16-23.
using Colour = std::int32_t;

// Written over every covered cell of the work picture and the background of the result drawing.
inline constexpr Colour kUsedMarker = 0x800080;  // clPurple
inline constexpr Colour kSilver = 0xC0C0C0;      // outline of every drawn brick
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
// What a read outside a picture returns: it has bits above 24 set, so it equals no 24-bit colour.
inline constexpr Colour kOutsideColour = -1;

constexpr int RedOf(Colour c) { return c & 0xFF; }
constexpr int GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Colour c) { return (c >> 16) & 0xFF; }
constexpr Colour MakeColour(int red, int green, int blue) {
  return static_cast<Colour>((blue << 16) | (green << 8) | red);
}

}  // namespace tilemond
