#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tilemond {

// The first item of every model: six lines joined by bare LF, nothing after the sixth.
std::string LDrawHeader();

// The type-1 line of one laid brick: colour code k, origin (x0, y0), extents ex and ey as laid,
// orientation o (1 unrotated, 2 a quarter turn) and part number P.
std::string LDrawBrickLine(std::int32_t k, std::int32_t x0, std::int32_t y0, std::int32_t ex,
                           std::int32_t ey, std::int32_t o, const std::string& P);

// Clears `lines` and adds the header as one item.
void StartModel(std::vector<std::string>& lines);

}  // namespace tilemond
