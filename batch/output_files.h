// The files a batch run writes: made in full, then put in place together.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/progress.h"
#include "core/base/alongside.h"
#include "core/base/files.h"

namespace tilemond {

// How an output's content is made into its writer.
using MakeFile = std::function<void(AtomicFileWriter& writer)>;

// The files a run writes, in the order of their options. Every target is checked and its
// temporary file made before any content is, so a folder that does not exist costs no work; all
// are finished before any is committed, and the first failure in that order is the one
// reported. Unless the run reports its progress (whose lines come in order), each file is made
// and flushed to the disk on a thread of its own as soon as its content is ready, so that the
// files' making and flushing overlap each other and the layout; each file's bytes are the same.
class OutputFiles {
 public:
  OutputFiles(const BatchOptions& options, Progress& progress, bool alongside);

  // Whether the files are made on threads of their own.
  bool alongside() const { return alongside_; }

  // The writer of `target`, one of the options' targets.
  AtomicFileWriter& writer(const std::optional<std::string>& target) {
    return *find(target).writer;
  }

  // Makes the file of `target`, one of the options' targets, with `make`: at once on a thread of
  // its own, unless the run reports progress or `shared` (a maker that must not run beside
  // another), in which case it is made when the files are committed.
  void make(const std::optional<std::string>& target, MakeFile make, bool shared = false);

  // Finishes every file, then puts them all in place together.
  void commit();

 private:
  struct File {
    const std::optional<std::string>* target = nullptr;
    std::unique_ptr<AtomicFileWriter> writer;
    MakeFile make;
    bool done = false;
    // Last, so that a file's thread is joined before its writer goes.
    Alongside thread;
  };

  File& find(const std::optional<std::string>& target);
  static void Make(File& file);

  Progress& progress_;
  bool alongside_;
  std::vector<File> files_;
};

}  // namespace tilemond
