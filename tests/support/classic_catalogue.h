#pragma once

#include "core/catalogue/catalogue.h"

namespace tilemond::test {

// The classic catalogue, as FillCatalogue makes it.
inline Catalogue Classic() {
  Catalogue catalogue;
  FillCatalogue(catalogue);
  return catalogue;
}

}  // namespace tilemond::test
