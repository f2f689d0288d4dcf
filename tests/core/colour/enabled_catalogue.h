#pragma once

#include <initializer_list>

#include "core/catalogue/catalogue.h"

namespace tilemond {

// The built-in catalogue with exactly the colours `enabled` enabled.
inline Catalogue CatalogueEnabling(std::initializer_list<int> enabled) {
  Catalogue cat;
  FillCatalogue(cat);
  for (int c : enabled) cat.Palette[c].Enabled = 1;
  return cat;
}

inline Catalogue AllEnabled() {
  return CatalogueEnabling({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

}  // namespace tilemond
