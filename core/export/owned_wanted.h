#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/owned_parts.h"
#include "core/export/exports.h"

namespace tilemond {

// How far the owned parts go towards what the layout needs: every count is of bricks (parts of
// any type), each lot of need a colour and a type.
struct OwnedSummary {
  std::int64_t needed = 0;  // every brick the counts hold
  std::int64_t owned = 0;   // of those, the ones the owned parts cover
  std::int64_t toBuy = 0;   // needed - owned
  std::int64_t lots = 0;    // the colours and types of which some are to buy
  friend bool operator==(const OwnedSummary&, const OwnedSummary&) = default;
};

// What is left to buy of colour c and type t: the count minus what is owned, at least 0.
std::int64_t MissingCount(const CountTexts& counts, const OwnedParts& owned, int c, int t);

// Sums the counts and what is missing of each. Throws Error when a label holds no decimal
// integer.
OwnedSummary SummariseOwned(const Catalogue& catalogue, const CountTexts& counts,
                            const OwnedParts& owned);

// "owned 1,234 of 1,500 bricks (82 %); 266 to buy in 9 lots": the numbers with ',' between
// groups of three digits, the share rounded down (so 100 % only when nothing is to buy; an empty
// need is all owned), "lot" for one.
std::string OwnedSummaryText(const OwnedSummary& summary);

// The BrickLink wanted list of only what is missing: for each colour and type, in the order of
// WantedListLines, an item of the missing count where one is missing, its MINQTY that count
// (the REMARKS too), so that BrickLink buys exactly the difference. Throws Error when a label
// holds no decimal integer.
std::vector<std::string> MissingWantedListLines(const Catalogue& catalogue,
                                                const CountTexts& counts, const OwnedParts& owned);

}  // namespace tilemond
