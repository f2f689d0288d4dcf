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

}  // namespace

std::string LDrawBrickLine(std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                           std::int32_t ey, std::int32_t o, const std::string& P) {
  const std::int64_t X = 20LL * x0 + 10LL * ex - 10;
  const std::int64_t Z = 20LL * y0 + 10LL * ey - 10;
  // The line up to the part number, built in place: three numbers of at most 20 characters and
  // 34 fixed ones. The line is then made with a single allocation.
  char text[128];
  char* at = PutText(text, "1 ");
  at = PutNumber(at, k);
  at = PutText(at, " ");
  at = PutNumber(at, X);
  at = PutText(at, " 0 -");
  at = PutNumber(at, Z);
  at = PutText(at, o == 1 ? " 1 0 0 0 1 0 0 0 1 " : " 0 0 1 0 1 0 -1 0 0 ");
  const auto head = static_cast<std::size_t>(at - text);
  std::string line(head + P.size() + 4, ' ');
  std::memcpy(line.data(), text, head);
  std::memcpy(line.data() + head, P.data(), P.size());
  std::memcpy(line.data() + head + P.size(), ".dat", 4);
  return line;
}

void StartModel(std::vector<std::string>& lines) {
  lines.clear();
  lines.push_back(LDrawHeader());
}

}  // namespace tilemond
