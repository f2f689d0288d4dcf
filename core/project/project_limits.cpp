/*
 * Keeps a stack of item counters, one for each array or object still open. open() counts the new
 * array or object in its parent before it pushes a counter of its own, and close() pops that
 * counter, so the two must be called in pairs. The text of a string goes through text() before
 * value() counts it.
 */
#include "core/project/project_limits.h"

#include "core/catalogue/catalogue_file.h"
#include "core/project/project_file.h"

namespace tilemond {

const std::set<std::string>& RequiredProjectKeys() {
  static const std::set<std::string> keys = {
      "tilemond-project", "catalogue", "colours",   "matching",     "dithering", "types",
      "denied",           "layout",    "stud-size", "grid",         "format",    "quality",
      "wanted-quantity",  "section",   "paper",     "preview-stud", "edits"};
  return keys;
}

const std::set<std::string>& OptionalProjectKeys() {
  static const std::set<std::string> keys = {"picture", "mosaic", "owned", "backing", "baseplate"};
  return keys;
}

bool ProjectLimits::text(const std::string& value) {
  if (value.size() <= kMaxCatalogueFileBytes) return true;
  fault = "a string is longer than " + std::to_string(kMaxCatalogueFileBytes) + " bytes";
  return false;
}

bool ProjectLimits::open() {
  if (!count()) return false;
  // Tested before the push, so a depth of exactly kMaxProjectDepth is still accepted and one level
  // more is refused.
  if (static_cast<int>(items_.size()) == kMaxProjectDepth) {
    fault =
        "it nests arrays and objects deeper than " + std::to_string(kMaxProjectDepth) + " levels";
    return false;
  }
  items_.push_back(0);
  return true;
}

bool ProjectLimits::key(const std::string& name) {
  // With one counter on the stack the key belongs to the outermost object. Deeper keys are checked
  // for length alone.
  if (items_.size() == 1 && !RequiredProjectKeys().contains(name) &&
      !OptionalProjectKeys().contains(name)) {
    fault = name + ": this key is unknown to this version of Tilemond";
    return false;
  }
  return text(name);
}

void ProjectLimits::parseError(std::size_t position, const std::string& message) {
  // nlohmann's message without its "[json.exception.parse_error.101] " prefix.
  const std::size_t bracket = message.find("] ");
  fault = "it is no JSON (at byte " + std::to_string(position) +
          "): " + (bracket == std::string::npos ? message : message.substr(bracket + 2));
}

// One more value in the array or object being read.
bool ProjectLimits::count() {
  if (++values_ > kMaxProjectValues) {
    fault = "it holds more than " + std::to_string(kMaxProjectValues) + " values";
    return false;
  }
  // The outermost value has no parent, so it adds to the total only.
  if (!items_.empty() && ++items_.back() > kMaxStudEdits) {
    fault = "an array or object holds more than " + std::to_string(kMaxStudEdits) + " items";
    return false;
  }
  return true;
}

}  // namespace tilemond
