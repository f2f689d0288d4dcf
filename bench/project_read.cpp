// What reading a project file costs: makes the largest valid project and hostile files that
// the reader must refuse or hold cheaply, and reads one file, printing the time it took and
// what came of it. The peak memory is measured from outside, one read a process:
//   build/bench/tilemond_project_read make DIR          (writes the files below into DIR)
//   /usr/bin/time -v build/bench/tilemond_project_read DIR/largest.tilemond
// The figures are in docs/limits.md ("Project files").
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/project/project_file.h"

namespace tilemond {
namespace {

constexpr int kSide = kMaxPictureSide;

// The largest valid project: a 999 x 999 mosaic of the classic colours and an edit on every
// stud, all other parts as a new project has them.
std::string Largest() {
  Project project;
  Mosaic mosaic{kSide, kSide, {}};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      mosaic.cells.push_back(static_cast<std::uint8_t>((x / 7 + y / 5) % 13));
      project.edits.push_back({x, y, (x + y) % 13});
    }
  }
  project.mosaic = std::move(mosaic);
  return ProjectText(project, "/");
}

// The start of a project whose keys after `"tilemond-project": 1` are `rest`.
std::string WithKeys(const std::string& rest) { return "{\"tilemond-project\": 1, " + rest + "}"; }

// `count` copies of `item`, joined by commas, as a JSON array.
std::string Many(const std::string& item, std::size_t count) {
  std::string text = "[";
  text.reserve(count * (item.size() + 1) + 2);
  for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + item;
  return text + "]";
}

// Hostile files, each within every limit checked while the bytes are walked, each holding as
// many values as the limits let in the shape that costs the most: empty arrays (a tree of them
// costs most per byte), edit triples, and owned lots.
std::vector<std::pair<std::string, std::string>> Hostile() {
  const std::size_t most = kMaxStudEdits;
  const std::string empties = WithKeys(
      "\"colours\": " + Many("[]", most) + ", \"types\": " + Many("[]", most) +
      ", \"denied\": " + Many("[]", most) + ", \"edits\": " + Many("[]", most) +
      ", \"mosaic\": {\"width\": 999, \"height\": 999, \"rows\": " + Many("[]", most) + "}");
  // Four values an edit, three a pair: as many pairs as the values left over let in.
  const std::size_t pairs = (kMaxProjectValues - 4 * most) / 3 - 10;
  const std::string triples = WithKeys("\"edits\": " + Many("[998,998,254]", most) +
                                       ", \"denied\": " + Many("[254,254]", pairs));
  const std::string lots =
      WithKeys("\"owned\": {\"file\": \"\", \"limit-colours\": false, \"lots\": " +
               Many("[\"P\",\"3005\",1,1]", most) + "}");
  return {{"empties.tilemond", empties}, {"triples.tilemond", triples}, {"lots.tilemond", lots}};
}

int Make(const std::string& folder) {
  const std::filesystem::path dir(folder);
  WriteFileAtomically((dir / "largest.tilemond").string(), Largest());
  for (const auto& [name, text] : Hostile()) WriteFileAtomically((dir / name).string(), text);
  return 0;
}

int Read(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  std::string outcome;
  try {
    const tilemond::Project project = ReadProjectFile(path);
    outcome = "read: " + std::to_string(project.edits.size()) + " edits";
  } catch (const Error& error) {
    outcome = error.what();
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (outcome.size() > 300) outcome = outcome.substr(0, 300) + "...";
  std::printf("%.3f s  %s\n", took.count(), outcome.c_str());
  return 0;
}

}  // namespace
}  // namespace tilemond

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "make") return tilemond::Make(args[1]);
  if (args.size() == 1) return tilemond::Read(args[0]);
  std::fprintf(stderr, "usage: tilemond_project_read make DIR | tilemond_project_read FILE\n");
  return 2;
}
