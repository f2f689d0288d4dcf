#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tilemond {

// An exact solver for long, narrow pieces of a layout: a strip `length` cells long and
// `across` cells wide, laid by dynamic programming along its length. The state between two
// cells is, for every line across, how many more cells along the strip a brick laid earlier
// still covers, so the work grows with the length and with the bricks that can cross one
// position, not with the strip's area.
struct StripCell {
  enum Kind : std::uint8_t { kBlocked, kOptional, kMust };
  Kind kind = kBlocked;
  std::int32_t colour = -1;
  bool origin = false;  // the first cell of a brick of the layout the strip had
};

// A shape as it lies in the strip: its extents along and across.
struct StripShape {
  std::int32_t along = 0;
  std::int32_t across = 0;
};

struct StripProblem {
  std::int32_t length = 0;
  std::int32_t across = 0;
  // Cell (u, v) at u * across + v: u along the strip, v across it.
  std::vector<StripCell> cells;
  // shapes[c]: the shapes colour c may be laid in.
  std::vector<std::vector<StripShape>> shapes;
};

struct StripBrick {
  std::int32_t u = 0;
  std::int32_t v = 0;
  std::int32_t colour = 0;
  std::int32_t shape = 0;  // index into shapes[colour]
};

// The cost a layout is ranked by: fewer bricks first, then the larger sum of squared brick
// areas (bricks merged into fewer, larger ones leave room for the next saving).
std::int64_t StripCost(std::int64_t bricks, std::int64_t squaredAreas);

// Pieces solved before (a piece: the usable cells of one colour joined side by side), keyed by
// their cells, so a strip solved again after a change elsewhere only solves what changed.
using StripMemo = std::unordered_map<std::string, std::vector<StripBrick>>;

// Across lines and extents along the strip the solver represents.
inline constexpr std::int32_t kMaxStripAcross = 12;
inline constexpr std::int32_t kMaxStripAlong = 15;

// The layout of least StripCost that covers every kMust cell and no kBlocked one, bricks on
// cells of their own colour only. Shapes longer than kMaxStripAlong along the strip are not
// used. Returns nothing when the states of one piece would exceed `maxEntries` in all. `work`
// grows by the transitions tried.
std::optional<std::vector<StripBrick>> SolveStrip(const StripProblem& strip, std::size_t maxEntries,
                                                  std::int64_t& work, StripMemo& memo);

// SolveStrip in three steps, so that the pieces of strips apart from each other can be solved on
// several threads and taken back in a fixed order, with the result and the work of solving the
// strips one after the other.

// A piece of a strip that holds cells to cover, cut out: its memo key, the first cell of its
// bounding box in the strip, and the piece alone in that box.
struct StripPiece {
  std::string key;
  std::int32_t u0 = 0;
  std::int32_t v0 = 0;
  StripProblem cells;
};

// The strip's pieces in a fixed order; one piece with an empty key and no cells stands for a
// strip the programme cannot represent.
std::vector<StripPiece> PiecesOf(const StripProblem& strip);

// Memory the programme keeps from one piece to the next on one thread: growing fresh tables for
// each of thousands of pieces costs more than the programme itself. A cache line of its own, so
// that two threads' tables side by side do not share one: each brick offered writes the end of
// `entries`.
struct alignas(64) StripScratch {
  struct Entry {
    std::uint64_t state;
    std::int64_t cost;
    std::int32_t count;
    std::uint32_t parent;  // index of the entry one position back
    std::int32_t choice;   // the shape laid at this position, -1 for none
  };
  std::vector<Entry> entries;
  std::vector<std::uint32_t> table;  // open addressing from state to entry index + 1
};

// A piece laid: its bricks (nothing when its states exceeded the limit) and the work it took.
struct LaidPiece {
  std::optional<std::vector<StripBrick>> laid;
  std::int64_t work = 0;
};
// `stop` (where given) is asked before each position along the piece; a piece it ends fails.
// `scratch` (where given) is the calling thread's own.
LaidPiece LayPiece(const StripPiece& piece, std::size_t maxEntries,
                   const std::function<bool()>& stop = {}, StripScratch* scratch = nullptr);

// The strip's bricks from its pieces, in order: a piece found in `memo` costs no work; any other
// must be in `laid`, its work counts into `work` and it is kept in `memo`. Nothing when a piece
// failed (the work up to it counted).
std::optional<std::vector<StripBrick>> CollectStrip(
    const std::vector<StripPiece>& pieces, const std::unordered_map<std::string, LaidPiece>& laid,
    StripMemo& memo, std::int64_t& work);

}  // namespace tilemond
