// SPDX-License-Identifier: MIT
#include "platform/pixels/point_batch.h"

#include <algorithm>
#include <cstdint>

#include "platform/pixels/screen.h"

namespace platform {

void put_offsets(const int* offsets, int count, int colour, const Rect& within) {
  Screen& s = screen();
  const auto index = static_cast<std::uint8_t>(colour & 0x0F);
  std::uint64_t stored = 0;
  for (int i = 0; i < count; ++i) {
    const auto offset = static_cast<unsigned>(offsets[i]);
    if (offset >= s.pixels.size()) continue;
    s.pixels[offset] = index;
    ++stored;
  }
  if (stored) s.touch(within, stored);
}

void restore_offsets(const int* offsets, int count, const std::uint8_t* from, const Rect& within) {
  Screen& s = screen();
  std::uint64_t stored = 0;
  for (int i = 0; i < count; ++i) {
    const auto offset = static_cast<unsigned>(offsets[i]);
    if (offset >= s.pixels.size()) continue;
    s.pixels[offset] = from[offset];
    ++stored;
  }
  if (stored) s.touch(within, stored);
}

void put_column(int column, int top, int bottom, int colour) {
  Screen& s = screen();
  const Rect area = Rect{column, std::min(top, bottom), column, std::max(top, bottom)}.clipped(Screen::kWhole);
  const auto index = static_cast<std::uint8_t>(colour & 0x0F);
  for (int y = area.top; y <= area.bottom && !area.empty(); ++y)
    s.pixels[static_cast<std::size_t>(y) * kScreenWidth + column] = index;
  s.touch(area);
}

}  // namespace platform
