#pragma once

#include <initializer_list>

#include "core/catalogue/catalogue.h"
#include "tests/support/classic_catalogue.h"

namespace tilemond {

// The built-in catalogue with exactly the colours `enabled` enabled.
inline Catalogue CatalogueEnabling(std::initializer_list<int> enabled) {
  Catalogue cat = test::Classic();
  for (int c : enabled) cat.Palette[c].Enabled = 1;
  return cat;
}

inline Catalogue AllEnabled() { return test::ClassicAllEnabled(); }

}  // namespace tilemond
