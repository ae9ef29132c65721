/*
 * Draws scattered points or a vertical line of one colour index straight into the process's
 * screen. Both functions clip to the screen first and report the clipped area with at most one
 * touch after the writes.
 */
#include "platform/point_batch.h"

#include <algorithm>
#include <cstdint>

#include "platform/screen.h"

namespace platform {

void put_points(const int* columns, const int* rows, int count, int colour, const Rect& within) {
  const Rect area = within.clipped(Screen::kWhole);
  if (area.empty()) return;
  Screen& s = screen();
  const auto index = static_cast<std::uint8_t>(colour & 0x0F);
  std::uint64_t stored = 0;
  // Kept as last minus first: with left 10, x = 9 gives -1, which wraps to a huge unsigned value
  // and fails the test.
  const auto width = static_cast<unsigned>(area.right - area.left);
  const auto height = static_cast<unsigned>(area.bottom - area.top);
  for (int i = 0; i < count; ++i) {
    const int x = columns[i], y = rows[i];
    // One unsigned comparison each tests both ends of the area.
    if (static_cast<unsigned>(x - area.left) > width || static_cast<unsigned>(y - area.top) > height) continue;
    s.pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = index;
    ++stored;
  }
  // Duplicate points count separately; if none landed, generation stays put.
  if (stored) s.touch(area, stored);
}

void put_column(int column, int top, int bottom, int colour) {
  Screen& s = screen();
  // The ends may come in either order.
  const Rect area = Rect{column, std::min(top, bottom), column, std::max(top, bottom)}.clipped(Screen::kWhole);
  const auto index = static_cast<std::uint8_t>(colour & 0x0F);
  for (int y = area.top; y <= area.bottom && !area.empty(); ++y)
    s.pixels[static_cast<std::size_t>(y) * kScreenWidth + column] = index;
  s.touch(area);
}

}  // namespace platform
