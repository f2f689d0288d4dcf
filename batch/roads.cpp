#include "batch/roads.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base/error.h"
#include "core/base/version.h"

namespace tilemond {

namespace {

namespace fs = std::filesystem;

// Where a module is looked for: beside the tool (the build tree), then in lib/tilemond/ beside
// the tool's bin/ folder (an installed tree).
std::vector<fs::path> ModulePlaces(const char* file) {
  std::error_code ec;
  const fs::path tool = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {fs::path(file)};
  const fs::path folder = tool.parent_path();
  return {folder / file, folder.parent_path() / "lib" / "tilemond" / file};
}

// Loads `file` and returns its entry point's table, checked against this build's version.
template <typename Table>
const Table& LoadTable(const char* file, const char* entry, const char* road) {
  const auto fail = [road, file](const std::string& cause) -> Error {
    return Error("The " + std::string(road) + " cannot be loaded from its module " + file + ": " +
                 cause + ".");
  };
  std::string cause = "it is not installed beside the program";
  for (const fs::path& place : ModulePlaces(file)) {
    std::error_code ec;
    if (!fs::exists(place, ec)) continue;
    // Never closed: the tables and the code they point to are used until the program ends.
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) throw fail(::dlerror());
    using Entry = const Table* (*)();
    const auto get = reinterpret_cast<Entry>(::dlsym(module, entry));
    if (!get) throw fail(::dlerror());
    const Table* table = get();
    if (std::strcmp(table->version, kVersion) != 0) {
      throw fail(std::string("it is of version ") + table->version + ", the program of " +
                 kVersion);
    }
    return *table;
  }
  throw fail(cause);
}

}  // namespace

const PhotoRoad& LoadedPhotoRoad() {
  static const PhotoRoad& road =
      LoadTable<PhotoRoad>(kPhotoRoadModule, kPhotoRoadEntry, "photo road");
  return road;
}

const DocumentRoad& LoadedDocumentRoad() {
  static const DocumentRoad& road =
      LoadTable<DocumentRoad>(kDocumentRoadModule, kDocumentRoadEntry, "documents road");
  return road;
}

const ExactRoad& LoadedExactRoad() {
  static const ExactRoad& road =
      LoadTable<ExactRoad>(kExactRoadModule, kExactRoadEntry, "exact solver");
  return road;
}

}  // namespace tilemond
