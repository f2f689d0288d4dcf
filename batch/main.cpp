// tilemond-batch: the road of one picture from the command line, through the same core as the
// windows, so its files are byte for byte what the windows write for the same choices.

#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/options.h"
#include "batch/project_road.h"
#include "core/base/error.h"
#include "core/base/version.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_file.h"
#include "core/project/project_file.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Writes `text` to the standard output and exits done; a write that fails (a closed pipe, a full
// disk) is reported as the failure to write `what`.
int PrintAndFinish(const std::string& text, const char* what) {
  if (!(std::cout << text).flush()) {
    std::cerr << "tilemond-batch: Cannot write " << what << " to the standard output.\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  tilemond::Catalogue catalogue;
  // With --project the project names the catalogue and the picture, and its choices are where
  // the options given start from.
  std::optional<tilemond::BatchOptions> start;
  try {
    if (const auto project = tilemond::ProjectChoice(args)) {
      const tilemond::Project read = tilemond::ReadProjectFile(*project);
      catalogue = tilemond::CatalogueOf(read.catalogue);
      start = tilemond::OptionsOf(read, *project);
    } else {
      catalogue = tilemond::ChooseCatalogue(tilemond::CatalogueChoice(args));
    }
  } catch (const tilemond::Error& error) {
    std::cerr << "tilemond-batch: " << tilemond::Sentence(error) << '\n';
    return kExitFailed;
  }
  tilemond::BatchOptions options;
  try {
    options = tilemond::ParseCommandLine(args, catalogue, start ? &*start : nullptr);
  } catch (const tilemond::UsageError& error) {
    std::cerr << "tilemond-batch: " << tilemond::Sentence(error) << "\n\n"
              << tilemond::UsageText(catalogue);
    return kExitUsage;
  }
  if (options.help) return PrintAndFinish(tilemond::UsageText(catalogue), "the help");
  if (options.version) {
    return PrintAndFinish(std::string("tilemond-batch ") + tilemond::kVersion + '\n',
                          "the version");
  }
  if (options.printCatalogue) {
    return PrintAndFinish(tilemond::CatalogueText(catalogue), "the catalogue");
  }
  try {
    tilemond::RunBatch(options, catalogue, std::cout, options.progress ? &std::cerr : nullptr,
                       &std::cerr);
  } catch (const tilemond::Error& error) {
    std::cerr << "tilemond-batch: " << tilemond::Sentence(error) << '\n';
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    std::cerr << "tilemond-batch: There is not enough memory for this run.\n";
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
