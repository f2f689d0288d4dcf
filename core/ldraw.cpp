#include "ldraw.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace tilemond {

std::string LDrawHeader() {
  return "0 Tilemond\n"
         "0 Name: name.ldr\n"
         "0 Author: Tilemond by Orvandel\n"
         "0 Unofficial Model\n"
         "0 ROTATION CENTER 0 0 0 1 \"Custom\"\n"
         "0 ROTATION CONFIG 0 0";
}

namespace {

// Writes `value` in decimal at `at` (room for 20 characters needed) and returns its end.
char* PutNumber(char* at, std::int64_t value) { return std::to_chars(at, at + 20, value).ptr; }

char* PutText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// "1 k X 0 -Z", the line up to its rotation: the colour code k and the centre of the brick.
char* PutPosition(char* at, std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                  std::int32_t ey) {
  const std::int64_t X = 20LL * x0 + 10LL * ex - 10;
  const std::int64_t Z = 20LL * y0 + 10LL * ey - 10;
  at = PutText(at, "1 ");
  at = PutNumber(at, k);
  at = PutText(at, " ");
  at = PutNumber(at, X);
  at = PutText(at, " 0 -");
  return PutNumber(at, Z);
}

// The rotation matrix of orientation o, between spaces.
std::string_view Rotation(std::int32_t o) {
  return o == 1 ? " 1 0 0 0 1 0 0 0 1 " : " 0 0 1 0 1 0 -1 0 0 ";
}

// The longest line but its part number: three numbers of at most 20 characters and 31 others.
constexpr std::size_t kMostWithoutPart = 3 * 20 + 31;

// Writes the line at `at`, where there is room for kMostWithoutPart + P.size() characters, and
// returns its end.
char* PutBrickLine(char* at, std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                   std::int32_t ey, std::int32_t o, const std::string& P) {
  at = PutPosition(at, k, x0, y0, ex, ey);
  at = PutText(at, Rotation(o));
  at = PutText(at, P);
  return PutText(at, ".dat");
}

// Copies `size` characters in whole blocks of 8, so by a few moves instead of a call; up to 7
// characters past them are overwritten.
constexpr std::size_t kBlock = 8;
char* PutBlocks(char* at, const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; i += kBlock) std::memcpy(at + i, text + i, kBlock);
  return at + size;
}

}  // namespace

LDrawBrickLines::LDrawBrickLines(std::int32_t o, const std::string& P)
    : tail_(std::string(Rotation(o)) + P + ".dat"), tailSize_(tail_.size()) {
  // Whole blocks are read.
  tail_.append(kBlock, ' ');
}

void LDrawBrickLines::add(TextLines& model, std::int32_t k, std::int32_t x0, std::int32_t y0,
                          std::int32_t ex, std::int32_t ey) const {
  model.append(kMostWithoutPart + tail_.size(), [&](char* at) {
    return PutBlocks(PutPosition(at, k, x0, y0, ex, ey), tail_.data(), tailSize_);
  });
}

std::string LDrawBrickLine(std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                           std::int32_t ey, std::int32_t o, const std::string& P) {
  std::string line(kMostWithoutPart + P.size(), ' ');
  line.resize(
      static_cast<std::size_t>(PutBrickLine(line.data(), k, x0, y0, ex, ey, o, P) - line.data()));
  return line;
}

void AddLDrawBrickLine(TextLines& model, std::int32_t k, std::int32_t x0, std::int32_t y0,
                       std::int32_t ex, std::int32_t ey, std::int32_t o, const std::string& P) {
  model.append(kMostWithoutPart + P.size(),
               [&](char* at) { return PutBrickLine(at, k, x0, y0, ex, ey, o, P); });
}

}  // namespace tilemond
