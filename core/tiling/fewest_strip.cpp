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

// The dynamic programme on one strip whose usable cells all have one colour.
std::optional<std::vector<StripBrick>> SolvePiece(const StripProblem& strip, std::size_t maxEntries,
                                                  std::int64_t& work,
                                                  const std::function<bool()>& stop,
                                                  StripScratch& scratch) {
  const std::int32_t across = strip.across;
  const std::int32_t length = strip.length;
  if (across < 1 || across > kMaxStripAcross || length < 1) return std::nullopt;
  const auto cellCount = static_cast<std::size_t>(length) * static_cast<std::size_t>(across);
  auto at = [across](std::int32_t u, std::int32_t v) {
    return static_cast<std::size_t>(u) * static_cast<std::size_t>(across) +
           static_cast<std::size_t>(v);
  };

  // fits[i]: the shapes whose rectangle with its first cell at i lies on usable cells of i's
  // colour only.
  std::vector<std::uint64_t> fits(cellCount, 0);
  for (std::int32_t u = 0; u < length; ++u) {
    for (std::int32_t v = 0; v < across; ++v) {
      const StripCell& cell = strip.cells[at(u, v)];
      if (cell.kind == StripCell::kBlocked) continue;
      const auto& shapes = strip.shapes[static_cast<std::size_t>(cell.colour)];
      for (std::size_t k = 0; k < shapes.size() && k < kMaxShapes; ++k) {
        const StripShape& s = shapes[k];
        if (s.along > kMaxStripAlong) continue;
        if (RectangleFits(u, v, s.along, s.across, length, across,
                          [&](std::int32_t i, std::int32_t j) {
                            const StripCell& other = strip.cells[at(i, j)];
                            return other.kind != StripCell::kBlocked && other.colour == cell.colour;
                          })) {
          fits[at(u, v)] |= std::uint64_t{1} << k;
        }
      }
    }
  }

  // A lower bound on the bricks still needed from position `pos` on in `state`: the counting
  // bound (CellWeight) of the must cells not yet covered. `limit`: the bricks of the layout the
  // strip had, which no better layout exceeds.
  std::vector<std::int32_t> largest(cellCount, 0);
  std::int32_t limit = 0;
  for (std::size_t i = 0; i < cellCount; ++i) {
    std::uint64_t candidates = fits[i];
    const StripCell& cell = strip.cells[i];
    if (cell.origin) ++limit;
    if (cell.kind == StripCell::kBlocked) continue;
    const auto& shapes = strip.shapes[static_cast<std::size_t>(cell.colour)];
    const auto u = static_cast<std::int32_t>(i / static_cast<std::size_t>(across));
    const auto v = static_cast<std::int32_t>(i % static_cast<std::size_t>(across));
    for (std::int32_t k = 0; candidates != 0; ++k, candidates >>= 1) {
      if ((candidates & 1u) == 0) continue;
      const StripShape& sh = shapes[static_cast<std::size_t>(k)];
      for (std::int32_t a = u; a < u + sh.along; ++a) {
        for (std::int32_t b = v; b < v + sh.across; ++b) {
          const std::size_t j = at(a, b);
          if (strip.cells[j].kind == StripCell::kMust) {
            largest[j] = std::max(largest[j], sh.along * sh.across);
          }
        }
      }
    }
  }
  std::vector<double> weight(cellCount, 0.0);
  for (std::size_t i = 0; i < cellCount; ++i) weight[i] = CellWeight(largest[i]);
  // line[v * (length + 1) + u]: the weight of cells (0 .. u - 1, v); after[i]: of positions i on.
  std::vector<double> line(static_cast<std::size_t>(across) * (length + 1), 0.0);
  for (std::int32_t v = 0; v < across; ++v) {
    for (std::int32_t u = 0; u < length; ++u) {
      const std::size_t k = static_cast<std::size_t>(v) * (length + 1) + u;
      line[k + 1] = line[k] + weight[at(u, v)];
    }
  }
  std::vector<double> after(cellCount + 1, 0.0);
  for (std::size_t i = cellCount; i-- > 0;) after[i] = after[i + 1] + weight[i];
  auto needed = [&](std::uint64_t state, std::size_t pos) {
    if (pos == cellCount) return 0;
    const auto u = static_cast<std::int32_t>(pos / static_cast<std::size_t>(across));
    const auto v = static_cast<std::int32_t>(pos % static_cast<std::size_t>(across));
    double rest = after[pos];
    for (std::int32_t w = 0; w < across; ++w) {
      const auto r = static_cast<std::int32_t>(LineOf(state, w));
      if (r == 0) continue;
      const std::int32_t from = w >= v ? u : u + 1;
      const std::int32_t to = std::min(from + r, length);
      const std::size_t k = static_cast<std::size_t>(w) * (length + 1);
      rest -= line[k + to] - line[k + from];
    }
    return static_cast<std::int32_t>(std::ceil(rest - 1e-9));
  };

  std::vector<Entry>& entries = scratch.entries;
  entries.assign(1, Entry{0, 0, 0, 0, -1});
  std::vector<std::size_t> layerStart{0, 1};
  // The table is emptied after each position.
  std::size_t slots = 1024;
  std::vector<std::uint32_t>& table = scratch.table;
  table.assign(slots, 0);
  std::vector<std::size_t> filled;
  for (std::size_t i = 0; i < cellCount; ++i) {
    const auto v = static_cast<std::int32_t>(i % static_cast<std::size_t>(across));
    if (v == 0 && stop && stop()) return std::nullopt;
    const StripCell& cell = strip.cells[i];
    const std::size_t begin = layerStart[i];
    const std::size_t end = layerStart[i + 1];
    for (const std::size_t slot : filled) table[slot] = 0;
    filled.clear();
    bool full = false;
    auto offer = [&](std::uint64_t state, std::int32_t count, std::int64_t cost, std::size_t parent,
                     std::int32_t choice) {
      ++work;
      std::size_t slot =
          static_cast<std::size_t>((state * 0x9E3779B97F4A7C15ull) >> 20) & (slots - 1);
      while (table[slot] != 0 && entries[table[slot] - 1].state != state) {
        slot = (slot + 1) & (slots - 1);
      }
      if (table[slot] != 0) {
        Entry& known = entries[table[slot] - 1];
        if (cost < known.cost)
          known = {state, cost, count, static_cast<std::uint32_t>(parent), choice};
        return;
      }
      // A state met first with more bricks than another offer of it may still pass the bound;
      // one that fails it with some count fails it with every larger one.
      if (count + needed(state, i + 1) > limit) return;
      if (entries.size() >= maxEntries || entries.size() - end >= slots / 2) {
        full = true;
        return;
      }
      entries.push_back({state, cost, count, static_cast<std::uint32_t>(parent), choice});
      table[slot] = static_cast<std::uint32_t>(entries.size());
      filled.push_back(slot);
    };
    for (std::size_t e = begin; e < end; ++e) {
      const std::uint64_t state = entries[e].state;
      const std::int64_t cost = entries[e].cost;
      const std::int32_t count = entries[e].count;
      const std::uint64_t held = LineOf(state, v);
      if (held > 0) {  // covered by a brick laid earlier
        offer(WithLine(state, v, held - 1), count, cost, e, -1);
        continue;
      }
      if (cell.kind != StripCell::kMust) offer(state, count, cost, e, -1);
      std::uint64_t candidates = fits[i];
      const auto& shapes = strip.shapes[static_cast<std::size_t>(std::max(cell.colour, 0))];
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
        offer(next, count + 1, cost + StripCost(1, area * area), e, k);
      }
    }
    if (full) {
      if (entries.size() >= maxEntries || slots >= (std::size_t{1} << 22)) return std::nullopt;
      // The table is too small for this position: grow it and take the position again.
      slots *= 4;
      table.assign(slots, 0);
      filled.clear();
      entries.resize(end);
      --i;
      continue;
    }
    layerStart.push_back(entries.size());
  }

  // Every brick ends inside the strip, so the last layer holds the empty state alone.
  const std::size_t last = layerStart[cellCount];
  if (layerStart[cellCount + 1] == last) return std::nullopt;
  std::vector<StripBrick> laid;
  std::size_t e = last;
  for (std::size_t i = cellCount; i-- > 0;) {
    const Entry& entry = entries[e];
    if (entry.choice >= 0) {
      const auto u = static_cast<std::int32_t>(i / static_cast<std::size_t>(across));
      const auto v = static_cast<std::int32_t>(i % static_cast<std::size_t>(across));
      laid.push_back({u, v, strip.cells[i].colour, entry.choice});
    }
    e = entry.parent;
  }
  return laid;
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
  std::vector<std::int32_t> piece(cellCount, -1);
  std::vector<std::int32_t> stack;
  std::vector<std::size_t> members;
  std::int32_t pieces = 0;
  for (std::size_t first = 0; first < cellCount; ++first) {
    if (piece[first] >= 0 || strip.cells[first].kind == StripCell::kBlocked) continue;
    const std::int32_t colour = strip.cells[first].colour;
    members.clear();
    piece[first] = pieces;
    bool must = false;
    std::int32_t u0 = length, u1 = -1, v0 = across, v1 = -1;
    auto claim = [&](std::int32_t n) {
      const auto cell = static_cast<std::size_t>(n);
      if (piece[cell] >= 0 || strip.cells[cell].kind == StripCell::kBlocked ||
          strip.cells[cell].colour != colour) {
        return false;
      }
      piece[cell] = pieces;
      return true;
    };
    auto visit = [&](std::int32_t c) {
      const auto i = static_cast<std::size_t>(c);
      members.push_back(i);
      must = must || strip.cells[i].kind == StripCell::kMust;
      const std::int32_t u = c / across;
      const std::int32_t v = c % across;
      u0 = std::min(u0, u);
      u1 = std::max(u1, u);
      v0 = std::min(v0, v);
      v1 = std::max(v1, v);
    };
    // Cell (u, v) at u * across + v: v runs along the fill's rows.
    FloodFill(static_cast<std::int32_t>(first), across, length, stack, claim, visit);
    ++pieces;
    if (!must) continue;  // nothing to cover: no brick is the best
    StripPiece& next = pieceList.emplace_back();
    next.u0 = u0;
    next.v0 = v0;
    StripProblem& sub = next.cells;
    sub.length = u1 - u0 + 1;
    sub.across = v1 - v0 + 1;
    // The piece has one colour: the shapes of the others stay empty.
    sub.shapes.resize(strip.shapes.size());
    sub.shapes[static_cast<std::size_t>(colour)] = strip.shapes[static_cast<std::size_t>(colour)];
    sub.cells.resize(static_cast<std::size_t>(sub.length) * static_cast<std::size_t>(sub.across));
    for (const std::size_t i : members) {
      const auto u = static_cast<std::int32_t>(i / static_cast<std::size_t>(across));
      const auto v = static_cast<std::int32_t>(i % static_cast<std::size_t>(across));
      sub.cells[static_cast<std::size_t>(u - u0) * static_cast<std::size_t>(sub.across) +
                static_cast<std::size_t>(v - v0)] = strip.cells[i];
    }
    std::string& key = next.key;
    key.reserve(sub.cells.size() * 2 + 8);
    key.push_back(static_cast<char>(sub.across));
    for (const StripCell& cell : sub.cells) {
      key.push_back(static_cast<char>(cell.kind * 2 + (cell.origin ? 1 : 0)));
    }
    // The colour's shapes as they lie in this strip: a strip along the other axis turns them.
    key.append(reinterpret_cast<const char*>(&colour), sizeof colour);
    for (const StripShape& shape : strip.shapes[static_cast<std::size_t>(colour)]) {
      key.append(reinterpret_cast<const char*>(&shape), sizeof shape);
    }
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
