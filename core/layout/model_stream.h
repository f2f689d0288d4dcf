#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

#include "core/base/alongside.h"
#include "core/base/text_lines.h"
#include "core/catalogue/catalogue.h"

namespace tilemond {

// Writes a model's text to its file while a layout run still adds lines to it: the text of the
// types laid so far never changes, so a thread of its own hands it to `sink` (the file's writer)
// while the run lays the next types, and only the last lines are left to write when the run
// ends. Every byte reaches the sink once, in order: the file is the one the whole text makes.
//
// The thread reads the text where it lies, so the text must not move while the run adds to it:
// ReserveForLayout makes room for a line on every cell, and a part is handed over only while
// that room is left (each brick covers a cell at least, so the lines still to come fit).
class ModelStream {
 public:
  using Sink = std::function<void(const char* data, std::size_t size)>;

  // Starts the thread for a run over `cells` cells of `catalogue`'s brick types. Throws
  // std::system_error when no thread is to be had.
  ModelStream(Sink sink, const Catalogue& catalogue, std::size_t cells);
  // Stops the thread; what it has not written is dropped.
  ~ModelStream();
  ModelStream(const ModelStream&) = delete;
  ModelStream& operator=(const ModelStream&) = delete;

  // Room in `model` for a line of any of the catalogue's brick types on every one of `cells`
  // cells, kept by the layout run's own reservation.
  static void ReserveForLayout(TextLines& model, const Catalogue& catalogue, std::size_t cells);

  // The text of `model` so far is final (a type is laid): the thread may write it. Returns
  // whether it was handed over; it is not while `model` lacks the room for the lines still to
  // come, which could move it.
  bool laid(const TextLines& model);
  // The run is over and `model` whole: writes what is left and waits for it, throwing what the
  // sink threw.
  void finish(const TextLines& model);

 private:
  void write();

  Sink sink_;
  std::size_t cells_;
  std::size_t lineMost_;
  std::mutex lock_;
  std::condition_variable told_;
  const char* text_ = nullptr;  // where the text lies
  std::size_t ready_ = 0;       // its characters that are final
  bool over_ = false;           // no more are handed over
  // Last, so that the thread is joined before what it reads goes.
  Alongside thread_;
};

}  // namespace tilemond
