/*
 * Opens a writer for each output that was asked for, has it filled on a thread or later inside
 * commit(), and then commits all the writers together. An output is known by the address of its
 * option, so the BatchOptions must stay in place while this object is in use. Each one needs its
 * make() call before commit(), which calls the stored maker.
 */
#include "batch/output_files.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tilemond {

OutputFiles::OutputFiles(const BatchOptions& options, Progress& progress, bool alongside)
    : progress_(progress), alongside_(alongside) {
  const std::optional<std::string>* targets[] = {
      &options.csv,          &options.xml,     &options.ldr,
      &options.reduced,      &options.result,  &options.source,
      &options.instructions, &options.preview, &options.saveProject};
  // Made in full first: a thread refers to its file, which must not move.
  std::size_t count = 0;
  for (const auto* target : targets) count += *target ? 1 : 0;
  files_.reserve(count);
  for (const auto* target : targets) {
    if (!*target) continue;
    File& file = files_.emplace_back();
    file.target = target;
    file.writer = std::make_unique<AtomicFileWriter>(**target);
  }
}

void OutputFiles::make(const std::optional<std::string>& target, MakeFile make, bool shared) {
  if (!target) return;
  File& file = find(target);
  file.make = std::move(make);
  if (!alongside_ || shared) return;
  try {
    file.thread = Alongside([&file] { Make(file); });
  } catch (const std::system_error&) {
    // No thread to be had: made when the files are committed.
  }
}

void OutputFiles::commit() {
  // All threads are waited for before the first deferred maker runs, so a shared maker has no
  // other beside it.
  for (File& file : files_) file.thread.wait();
  for (File& file : files_) {
    file.thread.finish();
    // Still false for a file that was deferred or got no thread; those are made here, one after
    // another.
    if (file.done) continue;
    if (!alongside_) progress_.startFile(**file.target);
    file.make(*file.writer);
    file.writer->finish();
  }
  std::vector<AtomicFileWriter*> writers;
  for (File& file : files_) writers.push_back(file.writer.get());
  AtomicFileWriter::CommitTogether(writers);
}

OutputFiles::File& OutputFiles::find(const std::optional<std::string>& target) {
  // Compares addresses, not paths, so `target` must be the option itself, set when the constructor
  // ran; a copy would match nothing.
  return *std::find_if(files_.begin(), files_.end(),
                       [&](const File& f) { return f.target == &target; });
}

void OutputFiles::Make(File& file) {
  file.make(*file.writer);
  file.writer->finish();
  file.done = true;
}

}  // namespace tilemond
