#include "core/tiling/fewest_strip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/tiling/counting_bound.h"
#include "core/tiling/grid.h"

namespace tilemond {

namespace {

constexpr std::int64_t kPerBrick = std::int64_t{1} << 40;
constexpr int kBits = 4;
constexpr std::uint64_t kLineMask = (std::uint64_t{1} << kBits) - 1;
// Shapes a cell can try, one bit each.
constexpr std::size_t kMaxShapes = 64;

std::uint64_t LineOf(std::uint64_t state, std::int32_t v) {
  return (state >> (v * kBits)) & kLineMask;
}

std::uint64_t WithLine(std::uint64_t state, std::int32_t v, std::uint64_t value) {
  return (state & ~(kLineMask << (v * kBits))) | (value << (v * kBits));
}

using Entry = StripScratch::Entry;

}  // namespace

std::int64_t StripCost(std::int64_t bricks, std::int64_t squaredAreas) {
  return bricks * kPerBrick - squaredAreas;
}

namespace {

// Cell (u, v) of a strip `across` cells wide at u * across + v.
std::size_t CellAt(std::int32_t across, std::int32_t u, std::int32_t v) {
  return static_cast<std::size_t>(u) * static_cast<std::size_t>(across) +
         static_cast<std::size_t>(v);
}

// The cells of a strip: `length` lines of `across` cells.
std::size_t CellCount(const StripProblem& strip) {
  return static_cast<std::size_t>(strip.length) * static_cast<std::size_t>(strip.across);
}

// fits[i]: the shapes (bit k for the colour's shape k) whose rectangle with its first cell at i
// lies on usable cells of i's colour only.
std::vector<std::uint64_t> FittingShapes(const StripProblem& strip) {
  const std::int32_t across = strip.across;
  const std::int32_t length = strip.length;
  std::vector<std::uint64_t> fits(CellCount(strip), 0);
  for (std::int32_t u = 0; u < length; ++u) {
    for (std::int32_t v = 0; v < across; ++v) {
      const StripCell& cell = strip.cells[CellAt(across, u, v)];
      if (cell.kind == StripCell::kBlocked) continue;
      const auto& shapes = strip.shapes[static_cast<std::size_t>(cell.colour)];
      for (std::size_t k = 0; k < shapes.size() && k < kMaxShapes; ++k) {
        const StripShape& s = shapes[k];
        if (s.along > kMaxStripAlong) continue;
        if (RectangleFits(u, v, s.along, s.across, length, across,
                          [&](std::int32_t i, std::int32_t j) {
                            const StripCell& other = strip.cells[CellAt(across, i, j)];
                            return other.kind != StripCell::kBlocked && other.colour == cell.colour;
                          })) {
          fits[CellAt(across, u, v)] |= std::uint64_t{1} << k;
        }
      }
    }
  }
  return fits;
}

// The bricks of the layout the strip had (one origin each): no better layout has more.
std::int32_t BricksBefore(const StripProblem& strip) {
  const auto first = strip.cells.begin();
  return static_cast<std::int32_t>(
      std::count_if(first, first + static_cast<std::ptrdiff_t>(CellCount(strip)),
                    [](const StripCell& c) { return c.origin; }));
}

// A lower bound on the bricks still needed from a position on in a state: the counting bound
// (CellWeight) of the must cells not yet covered, each weighing by the largest fitting shape
// that covers it. Prefix sums of the weights along each line make it a sum over the lines.
class BricksNeeded {
 public:
  BricksNeeded(const StripProblem& strip, const std::vector<std::uint64_t>& fits)
      : across_(strip.across), length_(strip.length), cellCount_(CellCount(strip)) {
    std::vector<double> weight = Weights(strip, fits);
    line_.assign(static_cast<std::size_t>(across_) * (length_ + 1), 0.0);
    for (std::int32_t v = 0; v < across_; ++v) {
      for (std::int32_t u = 0; u < length_; ++u) {
        const std::size_t k = static_cast<std::size_t>(v) * (length_ + 1) + u;
        line_[k + 1] = line_[k] + weight[CellAt(across_, u, v)];
      }
    }
    after_.assign(cellCount_ + 1, 0.0);
    for (std::size_t i = cellCount_; i-- > 0;) after_[i] = after_[i + 1] + weight[i];
  }

  // The bound for `state` (the cells along the strip each line is still covered for) before
  // position `pos`.
  std::int32_t operator()(std::uint64_t state, std::size_t pos) const {
    if (pos == cellCount_) return 0;
    const auto u = static_cast<std::int32_t>(pos / static_cast<std::size_t>(across_));
    const auto v = static_cast<std::int32_t>(pos % static_cast<std::size_t>(across_));
    double rest = after_[pos];
    for (std::int32_t w = 0; w < across_; ++w) {
      const auto r = static_cast<std::int32_t>(LineOf(state, w));
      if (r == 0) continue;
      const std::int32_t from = w >= v ? u : u + 1;
      const std::int32_t to = std::min(from + r, length_);
      const std::size_t k = static_cast<std::size_t>(w) * (length_ + 1);
      rest -= line_[k + to] - line_[k + from];
    }
    return static_cast<std::int32_t>(std::ceil(rest - 1e-9));
  }

 private:
  static std::vector<double> Weights(const StripProblem& strip,
                                     const std::vector<std::uint64_t>& fits) {
    const std::int32_t across = strip.across;
    std::vector<std::int32_t> largest(CellCount(strip), 0);
    for (std::size_t i = 0; i < largest.size(); ++i) {
      const StripCell& cell = strip.cells[i];
      if (cell.kind == StripCell::kBlocked) continue;
      const auto& shapes = strip.shapes[static_cast<std::size_t>(cell.colour)];
      const auto u = static_cast<std::int32_t>(i / static_cast<std::size_t>(across));
      const auto v = static_cast<std::int32_t>(i % static_cast<std::size_t>(across));
      std::uint64_t candidates = fits[i];
      for (std::int32_t k = 0; candidates != 0; ++k, candidates >>= 1) {
        if ((candidates & 1u) == 0) continue;
        const StripShape& sh = shapes[static_cast<std::size_t>(k)];
        for (std::int32_t a = u; a < u + sh.along; ++a) {
          for (std::int32_t b = v; b < v + sh.across; ++b) {
            const std::size_t j = CellAt(across, a, b);
            if (strip.cells[j].kind == StripCell::kMust) {
              largest[j] = std::max(largest[j], sh.along * sh.across);
            }
          }
        }
      }
    }
    std::vector<double> weight(largest.size(), 0.0);
    for (std::size_t i = 0; i < largest.size(); ++i) weight[i] = CellWeight(largest[i]);
    return weight;
  }

  std::int32_t across_;
  std::int32_t length_;
  std::size_t cellCount_;
  std::vector<double> line_;   // line_[v * (length + 1) + u]: the weight of cells (0 .. u - 1, v)
  std::vector<double> after_;  // after_[i]: the weight of positions i on
};

// The dynamic programme's layers, one per position along the strip (cells in the order u * across
// + v), in the scratch's entries: each state reached, at its least cost, with the entry it came
// from. A state is kept only while its bricks and BricksNeeded stay within `limit`.
class StripLayers {
 public:
  // How taking a position went: done, to be taken again with a larger table, or failed (the
  // states exceed the limit).
  enum class Step { kDone, kAgain, kFailed };

  StripLayers(const StripProblem& strip, const std::vector<std::uint64_t>& fits,
              const BricksNeeded& needed, std::int32_t limit, std::size_t maxEntries,
              std::int64_t& work, StripScratch& scratch)
      : strip_(strip),
        fits_(fits),
        needed_(needed),
        limit_(limit),
        maxEntries_(maxEntries),
        work_(work),
        entries_(scratch.entries),
        table_(scratch.table) {
    entries_.assign(1, Entry{0, 0, 0, 0, -1});
    table_.assign(slots_, 0);
  }

  // Takes every state of position i's layer on to the next: the cell left as it is (not for a
  // must cell), or each shape that fits there laid from it. `work` grows by the states offered.
  Step take(std::size_t i) {
    const auto v = static_cast<std::int32_t>(i % static_cast<std::size_t>(strip_.across));
    const StripCell& cell = strip_.cells[i];
    const std::size_t begin = layerStart_[i];
    const std::size_t end = layerStart_[i + 1];
    // The table is emptied after each position.
    for (const std::size_t slot : filled_) table_[slot] = 0;
    filled_.clear();
    full_ = false;
    for (std::size_t e = begin; e < end; ++e) {
      const std::uint64_t state = entries_[e].state;
      const std::int64_t cost = entries_[e].cost;
      const std::int32_t count = entries_[e].count;
      const std::uint64_t held = LineOf(state, v);
      if (held > 0) {  // covered by a brick laid earlier
        offer(i, end, WithLine(state, v, held - 1), count, cost, e, -1);
        continue;
      }
      if (cell.kind != StripCell::kMust) offer(i, end, state, count, cost, e, -1);
      std::uint64_t candidates = fits_[i];
      const auto& shapes = strip_.shapes[static_cast<std::size_t>(std::max(cell.colour, 0))];
      for (std::int32_t k = 0; candidates != 0; ++k, candidates >>= 1) {
        if ((candidates & 1u) == 0) continue;
        const StripShape& s = shapes[static_cast<std::size_t>(k)];
        bool free = true;
        for (std::int32_t j = 1; j < s.across && free; ++j) free = LineOf(state, v + j) == 0;
        if (!free) continue;
        std::uint64_t next = WithLine(state, v, static_cast<std::uint64_t>(s.along - 1));
        for (std::int32_t j = 1; j < s.across; ++j) {
          next = WithLine(next, v + j, static_cast<std::uint64_t>(s.along));
        }
        const std::int64_t area = std::int64_t{s.along} * s.across;
        offer(i, end, next, count + 1, cost + StripCost(1, area * area), e, k);
      }
    }
    if (full_) return grow(end);
    layerStart_.push_back(entries_.size());
    return Step::kDone;
  }

  // The bricks of the least layout, once every position is taken; nothing when no state covers
  // every must cell. Every brick ends inside the strip, so the last layer holds the empty state
  // alone.
  std::optional<std::vector<StripBrick>> bricks() const {
    const std::size_t cellCount = CellCount(strip_);
    const std::size_t last = layerStart_[cellCount];
    if (layerStart_[cellCount + 1] == last) return std::nullopt;
    std::vector<StripBrick> laid;
    std::size_t e = last;
    for (std::size_t i = cellCount; i-- > 0;) {
      const Entry& entry = entries_[e];
      if (entry.choice >= 0) {
        const auto u = static_cast<std::int32_t>(i / static_cast<std::size_t>(strip_.across));
        const auto v = static_cast<std::int32_t>(i % static_cast<std::size_t>(strip_.across));
        laid.push_back({u, v, strip_.cells[i].colour, entry.choice});
      }
      e = entry.parent;
    }
    return laid;
  }

 private:
  // Offers `state` for the layer after position i, whose own layer ends at `end`: a new state is
  // kept where it can still pass the limit, a known one takes the lower cost.
  void offer(std::size_t i, std::size_t end, std::uint64_t state, std::int32_t count,
             std::int64_t cost, std::size_t parent, std::int32_t choice) {
    ++work_;
    const std::size_t mask = slots_ - 1;
    std::size_t slot = static_cast<std::size_t>((state * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (table_[slot] != 0 && entries_[table_[slot] - 1].state != state) {
      slot = (slot + 1) & mask;
    }
    if (table_[slot] != 0) {
      Entry& known = entries_[table_[slot] - 1];
      if (cost < known.cost)
        known = {state, cost, count, static_cast<std::uint32_t>(parent), choice};
      return;
    }
    // A state met first with more bricks than another offer of it may still pass the bound;
    // one that fails it with some count fails it with every larger one.
    if (count + needed_(state, i + 1) > limit_) return;
    if (entries_.size() >= maxEntries_ || entries_.size() - end >= slots_ / 2) {
      full_ = true;
      return;
    }
    entries_.push_back({state, cost, count, static_cast<std::uint32_t>(parent), choice});
    table_[slot] = static_cast<std::uint32_t>(entries_.size());
    filled_.push_back(slot);
  }

  // The table was too small for the position whose layer ends at `end`: grows it and drops what
  // the position offered, so that it is taken again.
  Step grow(std::size_t end) {
    if (entries_.size() >= maxEntries_ || slots_ >= (std::size_t{1} << 22)) return Step::kFailed;
    slots_ *= 4;
    table_.assign(slots_, 0);
    filled_.clear();
    entries_.resize(end);
    return Step::kAgain;
  }

  const StripProblem& strip_;
  const std::vector<std::uint64_t>& fits_;
  const BricksNeeded& needed_;
  const std::int32_t limit_;
  const std::size_t maxEntries_;
  std::int64_t& work_;
  std::vector<Entry>& entries_;
  std::vector<std::uint32_t>& table_;  // open addressing from state to entry index + 1
  std::size_t slots_ = 1024;
  std::vector<std::size_t> filled_;  // the table's slots the position filled
  std::vector<std::size_t> layerStart_{0, 1};
  bool full_ = false;
};

// The dynamic programme on one strip whose usable cells all have one colour: every position
// taken in turn (StripLayers), `stop` asked before each line across.
std::optional<std::vector<StripBrick>> SolvePiece(const StripProblem& strip, std::size_t maxEntries,
                                                  std::int64_t& work,
                                                  const std::function<bool()>& stop,
                                                  StripScratch& scratch) {
  const std::int32_t across = strip.across;
  if (across < 1 || across > kMaxStripAcross || strip.length < 1) return std::nullopt;
  const std::vector<std::uint64_t> fits = FittingShapes(strip);
  const BricksNeeded needed(strip, fits);
  StripLayers layers(strip, fits, needed, BricksBefore(strip), maxEntries, work, scratch);
  for (std::size_t i = 0; i < CellCount(strip);) {
    if (i % static_cast<std::size_t>(across) == 0 && stop && stop()) return std::nullopt;
    switch (layers.take(i)) {
      case StripLayers::Step::kFailed:
        return std::nullopt;
      case StripLayers::Step::kAgain:
        break;
      case StripLayers::Step::kDone:
        ++i;
        break;
    }
  }
  return layers.bricks();
}

}  // namespace

namespace {

// The cells of one piece of a strip (usable cells of one colour joined side by side), in the
// order of the fill, and the box that holds them.
struct PieceCells {
  std::vector<std::size_t> members;
  bool must = false;  // a cell to cover is among them
  std::int32_t u0 = 0, u1 = -1, v0 = 0, v1 = -1;
};

// Appends `n` to a memo key in seven bits a byte, the high bit set on every byte but the last: a
// code no number's bytes begin another's with, so a sequence of them reads back one way only.
// The shapes' sides (a few studs) take a byte each, where four bytes would make most of a key.
void KeyNumber(std::string& key, std::uint64_t n) {
  for (; n >= 0x80; n >>= 7) key.push_back(static_cast<char>(0x80 | (n & 0x7F)));
  key.push_back(static_cast<char>(n));
}

// The end of the memo key of a piece of `colour` in the strip: the colour and its shapes as they
// lie in this strip (a strip along the other axis turns them), in KeyNumber's code.
std::string ColourCode(const StripProblem& strip, std::int32_t colour) {
  const auto& shapes = strip.shapes[static_cast<std::size_t>(colour)];
  std::string code;
  KeyNumber(code, static_cast<std::uint32_t>(colour));
  KeyNumber(code, shapes.size());
  for (const StripShape& shape : shapes) {
    KeyNumber(code, static_cast<std::uint32_t>(shape.along));
    KeyNumber(code, static_cast<std::uint32_t>(shape.across));
  }
  return code;
}

// The piece cut out into its own box, with its memo key: the piece's width and cell count, its
// cells and `colourCode` (ColourCode), so that two pieces share a key exactly when all of that is
// the same.
StripPiece CutPiece(const StripProblem& strip, const PieceCells& cells, std::int32_t colour,
                    const std::string& colourCode) {
  const auto across = static_cast<std::size_t>(strip.across);
  StripPiece next;
  next.u0 = cells.u0;
  next.v0 = cells.v0;
  StripProblem& sub = next.cells;
  sub.length = cells.u1 - cells.u0 + 1;
  sub.across = cells.v1 - cells.v0 + 1;
  // The piece has one colour: the shapes of the others stay empty.
  sub.shapes.resize(strip.shapes.size());
  sub.shapes[static_cast<std::size_t>(colour)] = strip.shapes[static_cast<std::size_t>(colour)];
  sub.cells.resize(static_cast<std::size_t>(sub.length) * static_cast<std::size_t>(sub.across));
  for (const std::size_t i : cells.members) {
    const auto u = static_cast<std::int32_t>(i / across);
    const auto v = static_cast<std::int32_t>(i % across);
    sub.cells[static_cast<std::size_t>(u - cells.u0) * static_cast<std::size_t>(sub.across) +
              static_cast<std::size_t>(v - cells.v0)] = strip.cells[i];
  }
  std::string& key = next.key;
  key.reserve(sub.cells.size() + colourCode.size() + 4);
  key.push_back(static_cast<char>(sub.across));
  KeyNumber(key, sub.cells.size());
  for (const StripCell& cell : sub.cells) {
    key.push_back(static_cast<char>(cell.kind * 2 + (cell.origin ? 1 : 0)));
  }
  key.append(colourCode);
  return next;
}

}  // namespace

std::vector<StripPiece> PiecesOf(const StripProblem& strip) {
  std::vector<StripPiece> pieceList;
  const std::int32_t across = strip.across;
  const std::int32_t length = strip.length;
  if (across < 1 || across > kMaxStripAcross || length < 1) {
    pieceList.emplace_back();
    return pieceList;
  }
  const auto cellCount = static_cast<std::size_t>(length) * static_cast<std::size_t>(across);
  // A brick lies on usable cells of one colour joined side by side, so each such piece is
  // solved alone, in its own bounding box: the states of different pieces never multiply.
  std::vector<std::uint8_t> claimed(cellCount, 0);
  std::vector<std::int32_t> stack;
  PieceCells cells;
  // Each colour's end of the key, made once per strip.
  std::vector<std::string> colourCodes(strip.shapes.size());
  for (std::size_t first = 0; first < cellCount; ++first) {
    if (claimed[first] != 0 || strip.cells[first].kind == StripCell::kBlocked) continue;
    const std::int32_t colour = strip.cells[first].colour;
    cells.members.clear();
    cells.must = false;
    cells.u0 = length;
    cells.u1 = -1;
    cells.v0 = across;
    cells.v1 = -1;
    claimed[first] = 1;
    auto claim = [&](std::int32_t n) {
      const auto cell = static_cast<std::size_t>(n);
      if (claimed[cell] != 0 || strip.cells[cell].kind == StripCell::kBlocked ||
          strip.cells[cell].colour != colour) {
        return false;
      }
      claimed[cell] = 1;
      return true;
    };
    auto visit = [&](std::int32_t c) {
      const auto i = static_cast<std::size_t>(c);
      cells.members.push_back(i);
      cells.must = cells.must || strip.cells[i].kind == StripCell::kMust;
      cells.u0 = std::min(cells.u0, c / across);
      cells.u1 = std::max(cells.u1, c / across);
      cells.v0 = std::min(cells.v0, c % across);
      cells.v1 = std::max(cells.v1, c % across);
    };
    // Cell (u, v) at u * across + v: v runs along the fill's rows.
    FloodFill(static_cast<std::int32_t>(first), across, length, stack, claim, visit);
    // A piece with nothing to cover is best left without a brick.
    if (!cells.must) continue;
    std::string& code = colourCodes[static_cast<std::size_t>(colour)];
    if (code.empty()) code = ColourCode(strip, colour);
    pieceList.push_back(CutPiece(strip, cells, colour, code));
  }
  return pieceList;
}

LaidPiece LayPiece(const StripPiece& piece, std::size_t maxEntries,
                   const std::function<bool()>& stop, StripScratch* scratch) {
  LaidPiece laid;
  if (scratch != nullptr) {
    laid.laid = SolvePiece(piece.cells, maxEntries, laid.work, stop, *scratch);
  } else {
    StripScratch own;
    laid.laid = SolvePiece(piece.cells, maxEntries, laid.work, stop, own);
  }
  return laid;
}

std::optional<std::vector<StripBrick>> CollectStrip(
    const std::vector<StripPiece>& pieces, const std::unordered_map<std::string, LaidPiece>& laid,
    StripMemo& memo, std::int64_t& work) {
  std::vector<StripBrick> bricks;
  for (const StripPiece& piece : pieces) {
    auto known = memo.find(piece.key);
    if (known == memo.end()) {
      const LaidPiece& solved = laid.at(piece.key);
      work += solved.work;
      if (!solved.laid) return std::nullopt;
      known = memo.emplace(piece.key, *solved.laid).first;
    }
    for (StripBrick b : known->second) {
      b.u += piece.u0;
      b.v += piece.v0;
      bricks.push_back(b);
    }
  }
  return bricks;
}

std::optional<std::vector<StripBrick>> SolveStrip(const StripProblem& strip, std::size_t maxEntries,
                                                  std::int64_t& work, StripMemo& memo) {
  const std::vector<StripPiece> pieces = PiecesOf(strip);
  std::unordered_map<std::string, LaidPiece> laid;
  StripScratch scratch;
  for (const StripPiece& piece : pieces) {
    if (memo.contains(piece.key) || laid.contains(piece.key)) continue;
    // The pieces after one that fails are not needed.
    if (!laid.emplace(piece.key, LayPiece(piece, maxEntries, {}, &scratch)).first->second.laid) {
      break;
    }
  }
  return CollectStrip(pieces, laid, memo, work);
}

}  // namespace tilemond
