// libFuzzer target: the project file reader. Every input must end in a project or a clean
// Error, and a project that is read must write a file that reads back as the same project.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/base/error.h"
#include "core/project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tilemond::Project project;
  try {
    project = tilemond::ParseProject({data, size}, "fuzz.tilemond", "/fuzz");
  } catch (const tilemond::Error&) {
    return 0;
  }
  const std::string text = tilemond::ProjectText(project, "/fuzz");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!(tilemond::ParseProject({bytes, text.size()}, "again.tilemond", "/fuzz") == project)) {
    std::abort();
  }
  return 0;
}
