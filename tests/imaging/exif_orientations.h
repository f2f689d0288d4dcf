#pragma once

namespace tilemond::test {

// The stored picture
//   A B C
//   D E F
// and what each EXIF orientation 1..8 shows of it, row by row, as the EXIF standard draws them:
// the upright width (the height is the other side) and the letters read row after row.
struct UprightLetters {
  int exif;
  int width;
  const char* upright;
};

inline constexpr UprightLetters kExifUpright[] = {
    {1, 3, "ABCDEF"}, {2, 3, "CBAFED"}, {3, 3, "FEDCBA"}, {4, 3, "DEFABC"},
    {5, 2, "ADBECF"}, {6, 2, "DAEBFC"}, {7, 2, "FCEBDA"}, {8, 2, "CFBEAD"},
};

}  // namespace tilemond::test
