#include "core/export/ldraw.h"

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

// "00" to "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `value` in decimal at `at` (room for 20 characters needed) and returns its end. A model
// has hundreds of thousands of numbers, nearly all below 10^6: those take a short road, which
// std::to_chars for 64 bits does not.
char* PutNumber(char* at, std::int64_t value) {
  if (value < 0 || value >= 1000000) return std::to_chars(at, at + 20, value).ptr;
  auto v = static_cast<std::uint32_t>(value);
  const int length = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : v < 10000 ? 4 : v < 100000 ? 5 : 6;
  char* at2 = at + length;
  while (v >= 100) {
    at2 -= 2;
    std::memcpy(at2, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    std::memcpy(at2 - 2, kDigitPairs + 2 * v, 2);
  } else {
    at2[-1] = static_cast<char>('0' + v);
  }
  return at + length;
}

// Writes `text` at `at`, where there are kTextRoom characters of room, and returns its end. A
// fixed-size copy is a few moves, not a call.
constexpr std::size_t kTextRoom = 24;
template <std::size_t N>
char* PutFixed(char* at, const char (&text)[N]) {
  static_assert(N - 1 <= kTextRoom);
  std::memcpy(at, text, N - 1);
  return at + (N - 1);
}

char* PutText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// "1 k X 0 -Z", the line up to its rotation: the colour code k and the centre of the brick.
char* PutPosition(char* at, std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                  std::int32_t ey) {
  const std::int64_t X = 20LL * x0 + 10LL * ex - 10;
  const std::int64_t Z = 20LL * y0 + 10LL * ey - 10;
  at = PutFixed(at, "1 ");
  at = PutNumber(at, k);
  at = PutFixed(at, " ");
  at = PutNumber(at, X);
  at = PutFixed(at, " 0 -");
  return PutNumber(at, Z);
}

// The rotation matrices of orientations 1 and 2, between spaces.
constexpr char kUnturned[] = " 1 0 0 0 1 0 0 0 1 ";
constexpr char kTurned[] = " 0 0 1 0 1 0 -1 0 0 ";
std::string_view Rotation(std::int32_t o) { return o == 1 ? kUnturned : kTurned; }

// The longest line but its part number: three numbers of at most 20 characters and 31 others.
constexpr std::size_t kMostWithoutPart = 3 * 20 + 31;

// Writes the line at `at`, where there is room for kMostWithoutPart + P.size() characters, and
// returns its end.
char* PutBrickLine(char* at, std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                   std::int32_t ey, std::int32_t o, const std::string& P) {
  at = PutPosition(at, k, x0, y0, ex, ey);
  at = o == 1 ? PutFixed(at, kUnturned) : PutFixed(at, kTurned);
  at = PutText(at, P);
  return PutFixed(at, ".dat");
}

// Copies `size` characters in whole blocks of 8, so by a few moves instead of a call; up to 7
// characters past them are overwritten.
constexpr std::size_t kBlock = 8;
char* PutBlocks(char* at, const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; i += kBlock) std::memcpy(at + i, text + i, kBlock);
  return at + size;
}

}  // namespace

std::size_t LDrawLineMost(const std::string& P) {
  // The longer rotation, the part number, ".dat" and the whole blocks past it, then CR LF.
  return kMostWithoutPart + (sizeof kTurned - 1) + P.size() + 4 + kBlock + 2;
}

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
