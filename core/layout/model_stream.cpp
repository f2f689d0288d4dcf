#include "core/layout/model_stream.h"

#include <algorithm>
#include <string_view>

#include "core/export/ldraw.h"

namespace tilemond {

namespace {

// The most room a line of any of the catalogue's brick types asks for.
std::size_t LineMost(const Catalogue& catalogue) {
  std::size_t most = LDrawLineMost(std::string());
  for (std::int32_t t = 0; t < catalogue.BrickTypeCount; ++t) {
    most = std::max(most, LDrawLineMost(catalogue.BrickTypes[t].PartNumber));
  }
  return most;
}

}  // namespace

ModelStream::ModelStream(Sink sink, const Catalogue& catalogue, std::size_t cells)
    : sink_(std::move(sink)), cells_(cells), lineMost_(LineMost(catalogue)) {
  thread_ = Alongside([this] { write(); });
}

ModelStream::~ModelStream() {
  {
    const std::lock_guard guard(lock_);
    over_ = true;
    text_ = nullptr;
  }
  told_.notify_one();
}

void ModelStream::ReserveForLayout(TextLines& model, const Catalogue& catalogue,
                                   std::size_t cells) {
  model.reserve(1 + cells, LDrawHeader().size() + 2 + cells * LineMost(catalogue));
}

bool ModelStream::laid(const TextLines& model) {
  // The lines still to come are at most one for each cell not yet covered, and every line laid
  // covered one: with this room left the text stays where it is until the run ends.
  const std::size_t lines = model.size() == 0 ? 0 : model.size() - 1;
  const std::size_t toCome = cells_ > lines ? cells_ - lines : 0;
  if (model.room() < toCome * lineMost_) return false;
  {
    const std::lock_guard guard(lock_);
    if (over_) return false;
    text_ = model.content().data();
    ready_ = model.content().size();
  }
  told_.notify_one();
  return true;
}

void ModelStream::finish(const TextLines& model) {
  {
    const std::lock_guard guard(lock_);
    text_ = model.content().data();
    ready_ = model.content().size();
    over_ = true;
  }
  told_.notify_one();
  thread_.finish();
}

void ModelStream::write() {
  std::size_t written = 0;
  for (;;) {
    std::unique_lock guard(lock_);
    told_.wait(guard, [&] { return over_ || ready_ > written; });
    if (text_ == nullptr) return;
    const char* const text = text_;
    const std::size_t ready = ready_;
    const bool over = over_;
    guard.unlock();
    if (ready > written) sink_(text + written, ready - written);
    written = ready;
    if (over) return;
  }
}

}  // namespace tilemond
