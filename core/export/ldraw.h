#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/text_lines.h"

namespace tilemond {

// The first item of every model: six lines joined by bare LF, nothing after the sixth.
std::string LDrawHeader();

// The type-1 line of one laid brick: colour code k, origin (x0, y0), extents ex and ey as laid,
// orientation o (1 unrotated, 2 a quarter turn) and part number P.
std::string LDrawBrickLine(std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                           std::int32_t ey, std::int32_t o, const std::string& P);

// Room for a typical brick line in a model, its CR LF included (a catalogue's part numbers may
// make lines longer).
inline constexpr std::size_t kLDrawLineRoom = 48;

// The most room that adding a brick line of part number P asks of a model (AddLDrawBrickLine,
// LDrawBrickLines::add), its CR LF included: a model with this much room left for each line still
// to come never moves while they are added.
std::size_t LDrawLineMost(const std::string& P);

// The same line added to `model` in place.
void AddLDrawBrickLine(TextLines& model, std::int32_t k, std::int32_t x0, std::int32_t y0,
                       std::int32_t ex, std::int32_t ey, std::int32_t o, const std::string& P);

// The same lines for the bricks of one part number laid in one orientation, as many as a layout
// run lays: what follows the position is the same in all of them and is made once.
class LDrawBrickLines {
 public:
  LDrawBrickLines(std::int32_t o, const std::string& P);
  // AddLDrawBrickLine(model, k, x0, y0, ex, ey, o, P).
  void add(TextLines& model, std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
           std::int32_t ey) const;

 private:
  // From the space after the position to ".dat" (tailSize_ characters), then a few spaces.
  std::string tail_;
  std::size_t tailSize_;
};

// Clears `lines` (a list of strings or TextLines) and adds the header as one item.
template <typename Lines>
void StartModel(Lines& lines) {
  lines.clear();
  lines.push_back(LDrawHeader());
}

}  // namespace tilemond
