#include "core/colour/adjustments.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tilemond {

namespace {

// floor(n / d) for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// n / d rounded to the nearest whole number, halves up, for d > 0; then clamped to 0..255.
int RoundedChannel(std::int64_t n, std::int64_t d) {
  return static_cast<int>(std::clamp<std::int64_t>(FloorDiv(2 * n + d, 2 * d), 0, 255));
}

int Brightened(int v, std::int32_t b) {
  // v + 255 b / 100 = (100 v + 255 b) / 100
  return RoundedChannel(100 * std::int64_t(v) + 255 * std::int64_t(b), 100);
}

int Contrasted(int v, std::int32_t c) {
  if (c == kMaxAdjustment) return v < 128 ? 0 : 255;
  // 127.5 + (v - 127.5)(100 + c) / (100 - c) = (255 (100 - c) + (2 v - 255)(100 + c)) / 2 (100 - c)
  const std::int64_t d = 2 * std::int64_t(100 - c);
  return RoundedChannel(255 * std::int64_t(100 - c) + (2 * std::int64_t(v) - 255) * (100 + c), d);
}

// The brightness and the contrast, channel value by channel value.
std::array<std::uint8_t, 256> ChannelTable(const Adjustments& a) {
  std::array<std::uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    table[v] = static_cast<std::uint8_t>(Contrasted(Brightened(v, a.brightness), a.contrast));
  }
  return table;
}

Adjustments Clamped(const Adjustments& a) {
  auto clamp = [](std::int32_t v) { return std::clamp(v, kMinAdjustment, kMaxAdjustment); };
  return {clamp(a.brightness), clamp(a.contrast), clamp(a.saturation)};
}

}  // namespace

void AdjustRow(Colour* row, int width, const Adjustments& adjustments) {
  const Adjustments a = Clamped(adjustments);
  if (a.none()) return;
  const std::array<std::uint8_t, 256> table = ChannelTable(a);
  const std::int64_t keep = 100 + a.saturation;  // per hundred of the distance from grey
  for (int x = 0; x < width; ++x) {
    const int r = table[RedOf(row[x])];
    const int g = table[GreenOf(row[x])];
    const int b = table[BlueOf(row[x])];
    if (keep == 100) {
      row[x] = MakeColour(r, g, b);
      continue;
    }
    // Y in ten-thousandths; each channel Y + (v - Y) keep / 100, in millionths.
    const std::int64_t luma = 2126 * r + 7152 * g + 722 * b;
    auto saturated = [&](int v) {
      return RoundedChannel(100 * luma + (10000 * std::int64_t(v) - luma) * keep, 1000000);
    };
    row[x] = MakeColour(saturated(r), saturated(g), saturated(b));
  }
}

void AdjustPicture(Picture& picture, const Adjustments& adjustments) {
  for (int y = 0; y < picture.height(); ++y)
    AdjustRow(picture.row(y), picture.width(), adjustments);
}

Picture AdjustedReduction(const Catalogue& catalogue, Picture source,
                          const Adjustments& adjustments, const ReductionChoice& choice) {
  if (source.empty()) return {};
  AdjustPicture(source, adjustments);
  return ReducePictureByChoice(catalogue, std::move(source), choice);
}

}  // namespace tilemond
