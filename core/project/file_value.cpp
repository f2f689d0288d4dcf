#include "core/project/file_value.h"

namespace tilemond {

bool FileValue::within(std::int64_t low, std::int64_t high, std::int64_t& value) const {
  if (kind == FileKind::kSigned) {
    if (whole < low || whole > high) return false;
    value = whole;
    return true;
  }
  // A positive number may lie past the signed range; it is compared as one.
  if (kind != FileKind::kUnsigned || high < 0 || positive > static_cast<std::uint64_t>(high) ||
      static_cast<std::int64_t>(positive) < low) {
    return false;
  }
  value = static_cast<std::int64_t>(positive);
  return true;
}

std::string FileValue::wholeText() const {
  return kind == FileKind::kUnsigned ? std::to_string(positive) : std::to_string(whole);
}

void FileValue::reset() {
  kind = FileKind::kAbsent;
  text.clear();
  items = 0;
  first.clear();
}

}  // namespace tilemond
