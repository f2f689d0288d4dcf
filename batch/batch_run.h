#pragma once

#include <ostream>

#include "batch/options.h"

namespace tilemond {

// The road of one picture: load, brightness presses, reduction, layout, then the outputs. Every
// output is made in full beside its target before any is put in place, so a failure while
// making them writes nothing. With no output asked for, the brick counts go to `out`. Throws
// Error (PictureRefused for a refused load). Lays with `catalogue`, the one the options chose.
// With `progress` each step is reported there as it starts (see Progress). Warnings and the
// summary of the owned parts go to `notes`, a line each.
void RunBatch(const BatchOptions& options, const Catalogue& catalogue, std::ostream& out,
              std::ostream* progress = nullptr, std::ostream* notes = nullptr);

}  // namespace tilemond
