#include "ldraw.h"

namespace tilemond {

std::string LDrawHeader() {
  return "0 Tilemond\n"
         "0 Name: name.ldr\n"
         "0 Author: Tilemond by Orvandel\n"
         "0 Unofficial Model\n"
         "0 ROTATION CENTER 0 0 0 1 \"Custom\"\n"
         "0 ROTATION CONFIG 0 0";
}

std::string LDrawBrickLine(std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                           std::int32_t ey, std::int32_t o, const std::string& P) {
  const std::int64_t X = 20LL * x0 + 10LL * ex - 10;
  const std::int64_t Z = 20LL * y0 + 10LL * ey - 10;
  std::string line = "1 ";
  line += std::to_string(k);
  line += ' ';
  line += std::to_string(X);
  line += " 0 -";
  line += std::to_string(Z);
  line += ' ';
  line += o == 1 ? "1 0 0 0 1 0 0 0 1 " : "0 0 1 0 1 0 -1 0 0 ";
  line += P;
  line += ".dat";
  return line;
}

void StartModel(std::vector<std::string>& lines) {
  lines.clear();
  lines.push_back(LDrawHeader());
}

}  // namespace tilemond
