/*
 * Validates single values of a project file and turns the first fault found into an Error. Each
 * check either returns normally, handing back the value where there is one, or leaves through
 * fail(), which adds the place and calls ProjectRefusal for the whole sentence. Kinds are tested
 * before contents, so a value of the wrong kind is reported as such.
 */
#include "core/project/file_checks.h"

#include <optional>

namespace tilemond {

Error ProjectRefusal(const std::string& fileName, std::string fault) {
  // The sentence adds its own full stop, so one at the end of the fault is dropped; back() needs
  // the test for empty first.
  if (!fault.empty() && fault.back() == '.') fault.pop_back();
  return Error(ErrorKind::kSentence, fileName,
               "The project \"" + fileName + "\" cannot be opened: " + fault + ".");
}

void FileChecks::keys(const FileObject& object, const std::string& place,
                      const std::set<std::string>& required,
                      const std::set<std::string>& optional) const {
  if (object.kind != FileKind::kObject) fail(place, "it is no object");
  for (const std::string& key : required) {
    if (!object.has(key)) fail(place, "the key \"" + key + "\" is missing");
  }
  // The first unknown key in the order of their bytes: of the keys the stream knows at this
  // place, those not allowed here, and the first of the others.
  std::optional<std::string> unknown = object.firstUnknown;
  // Stopping at the first disallowed key relies on `known` being in ascending order. The smaller
  // of it and firstUnknown is reported: with "edits" not allowed here and "zeta" unknown, the
  // message names "edits".
  for (const std::string& key : object.known) {
    if (required.contains(key) || optional.contains(key)) continue;
    if (!unknown || key < *unknown) unknown = key;
    break;
  }
  if (unknown) fail(at(place, *unknown), "this key is unknown to this version of Tilemond");
}

std::int64_t FileChecks::number(const FileValue& value, const std::string& place, std::int64_t low,
                                std::int64_t high) const {
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  if (!value.isWhole()) fail(place, "it is no whole number " + range);
  std::int64_t result = 0;
  // Both bounds are allowed values. The message quotes the value's own text, as `result` is not to
  // be relied on after a failure.
  if (!value.within(low, high, result))
    fail(place, value.wholeText() + " is out of range " + range);
  return result;
}

std::int64_t FileChecks::number(std::int64_t value, const std::string& place, std::int64_t low,
                                std::int64_t high) const {
  if (value < low || value > high) {
    fail(place, std::to_string(value) + " is out of range " + std::to_string(low) + ".." +
                    std::to_string(high));
  }
  return value;
}

bool FileChecks::flag(const FileValue& value, const std::string& place) const {
  if (value.kind != FileKind::kFlag) fail(place, "it is neither true nor false");
  return value.flag;
}

// The reference points into `value`, so a caller may change or move the text out, but must not
// keep it longer than `value`.
std::string& FileChecks::text(FileValue& value, const std::string& place) const {
  if (value.kind != FileKind::kString) fail(place, "it is no string");
  return value.text;
}

void FileChecks::array(FileKind kind, std::size_t items, const std::string& place, std::size_t low,
                       std::size_t high) const {
  if (kind != FileKind::kArray) fail(place, "it is no array");
  // Equal bounds mean an exact count: 5 items where 3 are due gives "it holds 5 items, not 3",
  // while bounds 2 and 4 give "not 2..4".
  if (items < low || items > high) {
    fail(place, "it holds " + std::to_string(items) + " items, not " +
                    (low == high ? std::to_string(low)
                                 : std::to_string(low) + ".." + std::to_string(high)));
  }
}

// The result is a position in `words`, so callers depend on the order of that list. The comparison
// is exact, including case.
std::size_t FileChecks::word(FileValue& value, const std::string& place,
                             const std::vector<std::string>& words) const {
  const std::string& chosen = text(value, place);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (chosen == words[i]) return i;
  }
  std::string list;
  for (const std::string& w : words) list += (list.empty() ? "\"" : " or \"") + w + "\"";
  fail(place, "\"" + chosen + "\" is not " + list);
}

}  // namespace tilemond
