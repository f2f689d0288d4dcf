#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/project/file_value.h"

namespace tilemond {

// "The project "FILE" cannot be opened: FAULT."
Error ProjectRefusal(const std::string& fileName, std::string fault);

// The checks of one value of a project file (file_value.h), each throwing the refusal that
// names the file, the value's place ("edits[3][1]") and its fault.
class FileChecks {
 public:
  explicit FileChecks(std::string fileName) : fileName_(std::move(fileName)) {}

  [[noreturn]] void fail(const std::string& place, const std::string& fault) const {
    throw ProjectRefusal(fileName_, (place.empty() ? "" : place + ": ") + fault);
  }
  // `object` with exactly the keys `required` and any of `optional`.
  void keys(const FileObject& object, const std::string& place,
            const std::set<std::string>& required,
            const std::set<std::string>& optional = {}) const;
  static std::string at(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
  }
  static std::string at(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
  }
  std::int64_t number(const FileValue& value, const std::string& place, std::int64_t low,
                      std::int64_t high) const;
  // A number that the stream kept compactly, so it is whole.
  std::int64_t number(std::int64_t value, const std::string& place, std::int64_t low,
                      std::int64_t high) const;
  bool flag(const FileValue& value, const std::string& place) const;
  std::string& text(FileValue& value, const std::string& place) const;
  // An array of `low`..`high` items.
  void array(FileKind kind, std::size_t items, const std::string& place, std::size_t low,
             std::size_t high) const;
  void array(const FileValue& value, const std::string& place, std::size_t low,
             std::size_t high) const {
    array(value.kind, value.items, place, low, high);
  }
  template <typename Items>
  void array(const FileList<Items>& list, const std::string& place, std::size_t low,
             std::size_t high) const {
    array(list.kind, list.items, place, low, high);
  }
  // The odd item of a list is refused by its checks; it never passes them.
  [[noreturn]] void oddPassed(const std::string& place) const {
    fail(place, "it is not what this place holds");
  }
  // One of `words`, returned as its index.
  std::size_t word(FileValue& value, const std::string& place,
                   const std::vector<std::string>& words) const;

 private:
  std::string fileName_;
};

}  // namespace tilemond
