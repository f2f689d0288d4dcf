#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/base/colour.h"
#include "core/catalogue/catalogue.h"

namespace tilemond {

// The palette index of a colour value: the first slot of the catalogue whose Value equals it,
// as every reader of a reduced picture finds its cells' colours. The values are kept in a table
// open by their hash, so a value is found in a probe or two, however long the palette. Made
// for one catalogue; its colours must not change while it is used.
class PaletteIndex {
 public:
  // Returned for a value no palette colour has.
  static constexpr std::uint8_t kNoSlot = 0xFF;
  static_assert(kMaxColours <= kNoSlot, "a palette index never reads as no slot");

  explicit PaletteIndex(const Catalogue& catalogue) {
    for (std::int32_t k = 0; k < catalogue.ColourCount; ++k) {
      const Colour value = catalogue.Palette[k].Value;
      std::size_t i = Hash(value);
      while (entries_[i].slot != kNoSlot && entries_[i].value != value) i = (i + 1) % kSize;
      if (entries_[i].slot == kNoSlot) entries_[i] = {value, static_cast<std::uint8_t>(k)};
    }
  }

  // The slot of `value` in a byte, kNoSlot for none.
  std::uint8_t slot(Colour value) const {
    for (std::size_t i = Hash(value);; i = (i + 1) % kSize) {
      if (entries_[i].slot == kNoSlot || entries_[i].value == value) return entries_[i].slot;
    }
  }

  // The slot of `value`, -1 for none.
  std::int32_t index(Colour value) const {
    const std::uint8_t s = slot(value);
    return s == kNoSlot ? -1 : std::int32_t{s};
  }

 private:
  static constexpr int kBits = 9;
  static constexpr std::size_t kSize = std::size_t{1} << kBits;  // at least twice kMaxColours
  static std::size_t Hash(Colour value) {
    return (static_cast<std::uint32_t>(value) * 0x9E3779B1u) >> (32 - kBits);
  }
  struct Entry {
    Colour value = 0;
    std::uint8_t slot = kNoSlot;
  };
  std::array<Entry, kSize> entries_{};
};

}  // namespace tilemond
