#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "core/tiling/fewest.h"
#include "imaging/picture_files.h"

namespace tilemond {

// What a batch run reports with --progress: one line per step on `out`, "tilemond-batch: " and
// the step, and for a picture written row by row a line at each tenth of its rows (for the
// instructions, of their pages). Made without
// a stream it reports nothing, so the default run prints what it always printed.
class Progress {
 public:
  explicit Progress(std::ostream* out = nullptr) : out_(out) {}

  // "tilemond-batch: <what>".
  void step(const std::string& what);
  // Reports "writing FILE" and makes FILE the one that rows() reports on.
  void startFile(const std::string& file);
  // `rows` wrapped so that each tenth of `height` rows asked for reports
  // "writing FILE: N%", N = 10, 20, ... 100. Rows are counted, not numbered, since BMP is
  // written from the bottom row up. The wrapper refers to this object, which must outlive it.
  RowSource rows(std::int64_t height, RowSource rows);
  // A function to call after each of `count` steps of making FILE (e.g. the instructions'
  // pages) that reports each tenth as rows() does; empty when nothing is reported. It refers to
  // this object, which must outlive it.
  std::function<void()> steps(std::int64_t count);
  // A watch for the fewest-bricks search that reports, every half second and at its end,
  // "laying the bricks: N% of the budget, B bricks" (N the share of its work budget spent, B the
  // bricks of its best layout so far); none when nothing is reported. It refers to this object,
  // which must outlive the search.
  FewestWatch search();

 private:
  std::ostream* out_;
  std::string file_;
};

}  // namespace tilemond
