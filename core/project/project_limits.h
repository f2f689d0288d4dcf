#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace tilemond {

// The keys at the top of a project, the ones it must have and the ones it may have.
const std::set<std::string>& RequiredProjectKeys();
const std::set<std::string>& OptionalProjectKeys();

// The limits of a project file, checked on each value as the bytes stream past, so that a
// hostile file costs no more than one pass before it is refused: nesting deeper than
// kMaxProjectDepth, strings longer than a catalogue file, arrays and objects of more than
// kMaxStudEdits items, more than kMaxProjectValues values, and a key at the top that a project
// does not have (what it holds would be read before the key is refused). Each call returns
// false, with `fault` set, when the value breaks a limit.
class ProjectLimits {
 public:
  std::string fault;

  // A value other than an array or object (a string's text is checked by text() first).
  bool value() { return count(); }
  bool text(const std::string& value);
  // An array or object begins, or ends.
  bool open();
  void close() { items_.pop_back(); }
  // A key of an object.
  bool key(const std::string& name);
  // The parser stopped at byte `position` with nlohmann's `message`.
  void parseError(std::size_t position, const std::string& message);

 private:
  bool count();

  std::vector<std::size_t> items_;
  std::size_t values_ = 0;
};

}  // namespace tilemond
