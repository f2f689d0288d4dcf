// libFuzzer target: the catalogue file reader. Every input must end in a catalogue or a clean
// Error, and a catalogue read must survive the round trip: printed in the file format and read
// back it is the same catalogue, and it prints the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base/error.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_file.h"

namespace {

[[noreturn]] void Finding(const char* what, const std::string& printed) {
  std::fprintf(stderr, "catalogue round trip: %s\n--- printed ---\n%s", what, printed.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tilemond::Catalogue catalogue;
  try {
    catalogue = tilemond::ParseCatalogue(text, "fuzz.txt");
  } catch (const tilemond::Error&) {
    return 0;
  }
  const std::string printed = tilemond::CatalogueText(catalogue);
  tilemond::Catalogue again;
  try {
    again = tilemond::ParseCatalogue(printed, "fuzz.txt");
  } catch (const tilemond::Error& e) {
    Finding(e.what(), printed);
  }
  if (!(again == catalogue)) Finding("read back, it is another catalogue", printed);
  if (tilemond::CatalogueText(again) != printed)
    Finding("printed again, the text differs", printed);
  return 0;
}
