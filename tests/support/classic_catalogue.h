#pragma once

#include "core/catalogue/catalogue.h"

namespace tilemond::test {

// The classic catalogue, as FillCatalogue makes it.
inline Catalogue Classic() {
  Catalogue catalogue;
  FillCatalogue(catalogue);
  return catalogue;
}

// The classic catalogue with every colour enabled.
inline Catalogue ClassicAllEnabled() {
  Catalogue catalogue = Classic();
  for (PaletteColour& colour : catalogue.Palette) colour.Enabled = 1;
  return catalogue;
}

}  // namespace tilemond::test
