#pragma once

#include <functional>
#include <string>

#include "core/files.h"

namespace tilemond {

// One output of a batch run, made in full under a temporary name beside its target and put in
// place later by a rename, so that several outputs are all made before any of them replaces a
// file. Destroyed before place(), it removes its temporary file; the target is never touched.
class StagedFile {
 public:
  // Reserves a fresh temporary name beside `target`. Throws Error naming `target` when the
  // target is a folder, exists but is no regular file, or nothing can be created in its folder.
  explicit StagedFile(const std::string& target);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& target() const { return replacement_.target(); }

  // Runs `write` with the temporary path. An Error it throws comes back naming the target in
  // place of the temporary path.
  void make(const std::function<void(const std::string& path)>& write);

  // Renames the temporary file over the target. On failure throws Error naming the target and
  // the cause; the target then keeps its earlier content.
  void place();

 private:
  FileReplacement replacement_;
};

}  // namespace tilemond
