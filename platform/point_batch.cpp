#include "platform/point_batch.h"

#include <algorithm>
#include <cstdint>

#include "platform/screen.h"

namespace platform {

void put_points(const int* columns, const int* rows, int count, int colour) {
  if (count <= 0) return;
  Screen& s = screen();
  const auto index = static_cast<std::uint8_t>(colour & 0x0F);
  Rect area{kScreenWidth, kScreenHeight, -1, -1};
  for (int i = 0; i < count; ++i) {
    const int x = columns[i], y = rows[i];
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
    s.pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = index;
    area.left = std::min(area.left, x), area.right = std::max(area.right, x);
    area.top = std::min(area.top, y), area.bottom = std::max(area.bottom, y);
  }
  s.touch(area, static_cast<std::uint64_t>(count));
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
