// tilemond-batch: the road of one picture from the command line, through the same core as the
// windows, so its files are byte for byte what the windows write for the same choices.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/options.h"
#include "core/catalogue.h"
#include "core/catalogue_file.h"
#include "core/error.h"
#include "core/version.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  tilemond::Catalogue catalogue;
  try {
    catalogue = tilemond::ChooseCatalogue(tilemond::CatalogueChoice(args));
  } catch (const tilemond::Error& error) {
    std::cerr << "tilemond-batch: " << tilemond::Sentence(error) << '\n';
    return kExitFailed;
  }
  tilemond::BatchOptions options;
  try {
    options = tilemond::ParseCommandLine(args, catalogue);
  } catch (const tilemond::UsageError& error) {
    std::cerr << "tilemond-batch: " << tilemond::Sentence(error) << "\n\n"
              << tilemond::UsageText(catalogue);
    return kExitUsage;
  }
  if (options.help) {
    if (!(std::cout << tilemond::UsageText(catalogue)).flush()) {
      std::cerr << "tilemond-batch: Cannot write the help to the standard output.\n";
      return kExitFailed;
    }
    return kExitDone;
  }
  if (options.version) {
    if (!(std::cout << "tilemond-batch " << tilemond::kVersion << '\n').flush()) {
      std::cerr << "tilemond-batch: Cannot write the version to the standard output.\n";
      return kExitFailed;
    }
    return kExitDone;
  }
  if (options.printCatalogue) {
    if (!(std::cout << tilemond::CatalogueText(catalogue)).flush()) {
      std::cerr << "tilemond-batch: Cannot write the catalogue to the standard output.\n";
      return kExitFailed;
    }
    return kExitDone;
  }
  try {
    tilemond::RunBatch(options, catalogue, std::cout, options.progress ? &std::cerr : nullptr);
  } catch (const tilemond::Error& error) {
    std::cerr << "tilemond-batch: " << tilemond::Sentence(error) << '\n';
    return kExitFailed;
  } catch (const std::exception& error) {
    std::cerr << "tilemond-batch: " << error.what() << '\n';
    return kExitFailed;
  }
  if (!std::cout.flush()) {
    std::cerr << "tilemond-batch: Cannot write the brick counts to the standard output.\n";
    return kExitFailed;
  }
  return kExitDone;
}
