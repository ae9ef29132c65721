// SPDX-License-Identifier: MIT
#include "platform/pixels/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

bool inside(ScreenView v, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < v.width && y < v.height;
}

// Products of two 64-bit coordinates, exactly. The operands are never negative where it
// is used, so division rounds down.
using Wide = unsigned __int128;

// Whether any pixel of an 8-pixel-wide cell at (x, y) lies on the view; when one does,
// x + 7 and y + height - 1 cannot overflow.
bool cell_on_view(ScreenView v, int x, int y, int height) {
  return x < v.width && y < v.height && std::int64_t{x} + 8 > 0 && std::int64_t{y} + height > 0;
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// For each glyph row, the 8 pixels as bytes in memory order: 0xFF where its bit is set,
// the leftmost pixel from the highest bit.
using RowMasks = std::array<std::uint64_t, 256>;

const RowMasks& row_masks() {
  static const RowMasks masks = [] {
    RowMasks m{};
    for (int bits = 0; bits < 256; ++bits) {
      std::uint8_t bytes[8];
      for (int c = 0; c < 8; ++c) bytes[c] = (bits & (0x80 >> c)) ? 0xFF : 0;
      std::memcpy(&m[bits], bytes, 8);
    }
    return m;
  }();
  return masks;
}

}  // namespace

std::uint8_t get_pixel(ScreenView v, int x, int y) {
  return inside(v, x, y) ? v.pixels[static_cast<std::size_t>(y) * v.width + x] : 0;
}

Rect fill_rect(ScreenView v, int left, int top, int right, int bottom, std::uint8_t colour) {
  const int x0 = std::max(left, 0), x1 = std::min(right, v.width - 1);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, v.height - 1);
  if (x0 > x1 || y0 > y1) return Rect{};
  const auto width = static_cast<std::size_t>(x1 - x0 + 1);
  std::uint8_t* at = v.pixels + static_cast<std::size_t>(y0) * v.width + x0;
  if (static_cast<long long>(width) * (y1 - y0 + 1) > kComparedFill) {
    for (int y = y0; y <= y1; ++y, at += v.width) std::memset(at, colour, width);
    return Rect{x0, y0, x1, y1};
  }
  Rect changed;
  if (width == 1) {  // a column: one byte a row, without a call each
    for (int y = y0; y <= y1; ++y, at += v.width) {
      if (*at == colour) continue;
      *at = colour;
      changed.add(Rect{x0, y, x0, y});
    }
    return changed;
  }
  std::uint8_t same[kScreenWidth];
  std::memset(same, colour, std::min(width, sizeof same));
  for (int y = y0; y <= y1; ++y, at += v.width) {
    if (width <= sizeof same && std::memcmp(at, same, width) == 0) continue;
    std::memset(at, colour, width);
    changed.add(Rect{x0, y, x1, y});
  }
  return changed;
}

namespace {

// The line of draw_line for end points of any 64-bit size: only the steps whose major
// coordinate lies on the view are visited, and the rounding of the minor coordinate is
// computed in 128 bits, since 2 * i * minor can reach 2^67.
void draw_line_64(ScreenView v, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::uint8_t colour) {
  const std::int64_t dx = x2 - x1, dy = y2 - y1;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool x_major = adx >= ady;
  const std::int64_t n = x_major ? adx : ady;
  if (n == 0) {
    if (inside(v, x1, y1)) v.pixels[y1 * v.width + x1] = colour;
    return;
  }
  const std::int64_t major_start = x_major ? x1 : y1;
  const std::int64_t minor_start = x_major ? y1 : x1;
  const std::int64_t major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t minor_len = x_major ? ady : adx;
  const std::int64_t major_limit = x_major ? v.width : v.height;

  std::int64_t first = 0, last = n;
  if (major_step > 0) {
    first = std::max<std::int64_t>(first, -major_start);
    last = std::min<std::int64_t>(last, major_limit - 1 - major_start);
  } else {
    first = std::max<std::int64_t>(first, major_start - (major_limit - 1));
    last = std::min<std::int64_t>(last, major_start);
  }
  const Wide twice_n = Wide{2} * n;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = major_start + i * major_step;
    const auto rounded = static_cast<std::int64_t>((Wide{2} * i * minor_len + n) / twice_n);
    const std::int64_t minor = minor_start + minor_step * rounded;
    const std::int64_t x = x_major ? major : minor, y = x_major ? minor : major;
    if (inside(v, x, y)) v.pixels[y * v.width + x] = colour;
  }
}

}  // namespace

Rect draw_line(ScreenView v, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Rows and columns, the frames of panels and bands, are spans.
  if (y1 == y2 || x1 == x2)
    return fill_rect(v, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
  draw_line_64(v, x1, y1, x2, y2, colour);
  return Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}.clipped(
      Rect{0, 0, v.width - 1, v.height - 1});
}

Rect draw_rect(ScreenView v, int left, int top, int right, int bottom, std::uint8_t colour) {
  Rect changed = draw_line(v, left, top, right, top, colour);
  changed.add(draw_line(v, right, top, right, bottom, colour));
  changed.add(draw_line(v, right, bottom, left, bottom, colour));
  changed.add(draw_line(v, left, bottom, left, top, colour));
  return changed;
}

void draw_glyph(ScreenView v, int x, int y, const std::uint8_t* rows, int height,
                std::uint8_t colour) {
  if (!cell_on_view(v, x, y, height)) return;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r] & (0x80 >> c)) put_pixel(v, x + c, y + r, colour);
}

void draw_glyph_cell(ScreenView v, int x, int y, const std::uint8_t* rows, int height,
                     std::uint8_t colour, std::uint8_t background) {
  if (!cell_on_view(v, x, y, height)) return;
  if (x >= 0 && y >= 0 && x + 8 <= v.width && y + height <= v.height) {  // whole cell on the view
    const RowMasks& masks = row_masks();
    const std::uint64_t ink = colour * kEveryByte, paper = background * kEveryByte;
    for (int r = 0; r < height; ++r) {
      const std::uint64_t mask = masks[rows[r]];
      const std::uint64_t eight = (ink & mask) | (paper & ~mask);
      std::memcpy(v.pixels + static_cast<std::size_t>(y + r) * v.width + x, &eight, 8);
    }
    return;
  }
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < 8; ++c)
      put_pixel(v, x + c, y + r, (rows[r] & (0x80 >> c)) ? colour : background);
}

namespace {

// The midpoint circle of a radius r, row by row without walking it. The incremental
// algorithm starts at (r, 0) and, for each next row y of the first octant (x >= y),
// keeps x while x(x - 1) + y^2 < r^2 and otherwise steps x down by one; so its x on row
// y >= 1 is the largest x with x(x - 1) < r^2 - y^2. The other octants are mirrors:
// row h of the circle holds the first octant's pixel (x(h), h) when h <= last_y, and
// the pixels (k, h) of the second octant for each k <= last_y with x(k) = h.
class MidpointCircle {
 public:
  explicit MidpointCircle(std::int64_t radius) : r_(radius) {
    // The last row of the first octant: x(y) >= y holds from y = 0 up to it.
    std::int64_t low = 0, high = r_;
    while (low < high) {
      const std::int64_t mid = low + (high - low + 1) / 2;
      if (x_at(mid) >= mid) low = mid;
      else high = mid - 1;
    }
    last_y_ = low;
  }

  struct Row {
    std::int64_t half = -1;                 // the largest |dx| of an outline pixel
    std::int64_t edge = -1;                 // the first octant's pixel, or -1
    std::int64_t run_low = 0, run_high = -1;  // the second octant's pixels, run_low..run_high
  };

  // Row h = |dy|, 0 <= h <= radius.
  Row row(std::int64_t h) const {
    Row out;
    if (h <= last_y_) out.edge = x_at(h);
    // x is non-increasing over 0..last_y: the k with x(k) = h form one run.
    const std::int64_t low = first_k([&](std::int64_t k) { return x_at(k) <= h; });
    const std::int64_t high = first_k([&](std::int64_t k) { return x_at(k) < h; }) - 1;
    if (low <= high) out.run_low = low, out.run_high = high;
    out.half = std::max(out.edge, out.run_high);
    return out;
  }

 private:
  std::int64_t x_at(std::int64_t y) const {
    if (y == 0) return r_;
    const std::int64_t room = r_ * r_ - y * y;
    if (room <= 0) return 0;
    auto x = static_cast<std::int64_t>(std::sqrt(static_cast<double>(room))) + 1;
    while (x * (x - 1) >= room) --x;
    while ((x + 1) * x < room) ++x;
    return x;
  }

  // The first k in 0..last_y for which `test` holds (it holds from there on), or
  // last_y + 1.
  template <typename Test>
  std::int64_t first_k(Test test) const {
    std::int64_t low = 0, high = last_y_ + 1;
    while (low < high) {
      const std::int64_t mid = low + (high - low) / 2;
      if (test(mid)) high = mid;
      else low = mid + 1;
    }
    return low;
  }

  std::int64_t r_;
  std::int64_t last_y_ = 0;
};

// Calls `paint(x)` for the columns from cx + first_dx to cx + last_dx that lie on the view.
template <typename Paint>
void each_visible_column(ScreenView v, std::int64_t cx, std::int64_t first_dx, std::int64_t last_dx, Paint paint) {
  const std::int64_t first = std::max<std::int64_t>(cx + first_dx, 0);
  const std::int64_t last = std::min<std::int64_t>(cx + last_dx, v.width - 1);
  for (std::int64_t x = first; x <= last; ++x) paint(x);
}

// Calls `row(dy, circle_row)` for each row cy + dy of the circle about cy that lies on
// the view; rows off the view cost nothing.
template <typename RowFn>
void each_visible_row(ScreenView v, std::int64_t cy, std::int64_t radius, RowFn row) {
  const MidpointCircle circle(radius);
  const std::int64_t top = std::max(-radius, -cy), bottom = std::min(radius, v.height - 1 - cy);
  for (std::int64_t dy = top; dy <= bottom; ++dy) row(dy, circle.row(dy < 0 ? -dy : dy));
}

// Calls `paint(x)` for the outline pixels of a circle row about cx that lie on the view.
template <typename Paint>
void each_outline_column(ScreenView v, std::int64_t cx, const MidpointCircle::Row& r, Paint paint) {
  if (r.edge >= 0) {
    each_visible_column(v, cx, r.edge, r.edge, paint);
    each_visible_column(v, cx, -r.edge, -r.edge, paint);
  }
  if (r.run_low <= r.run_high) {
    each_visible_column(v, cx, r.run_low, r.run_high, paint);
    each_visible_column(v, cx, -r.run_high, -r.run_low, paint);
  }
}

}  // namespace

void fill_disc(ScreenView v, int cx, int cy, int radius, std::uint8_t fill,
               std::uint8_t outline) {
  if (radius < 0) return;
  each_visible_row(v, cy, radius, [&](std::int64_t dy, const MidpointCircle::Row& r) {
    std::uint8_t* row = v.pixels + (cy + dy) * v.width;
    each_visible_column(v, cx, -r.half, r.half, [&](std::int64_t x) { row[x] = fill; });
    each_outline_column(v, cx, r, [&](std::int64_t x) { row[x] = outline; });
  });
}

void fill_sector(ScreenView v, int cx, int cy, int start_deg, int end_deg, int radius,
                 std::uint8_t fill, std::uint8_t outline) {
  if (radius < 0) return;
  if (std::llabs(std::int64_t{end_deg} - start_deg) >= 360) {
    fill_disc(v, cx, cy, radius, fill, outline);
    return;
  }
  auto normalise = [](double deg) {
    const double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
  };
  const double start = normalise(start_deg);
  double span = normalise(end_deg) - start;
  if (span < 0) span += 360.0;
  auto within = [&](std::int64_t dx, std::int64_t dy) {
    if (dx == 0 && dy == 0) return true;
    const double angle = normalise(std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / M_PI);
    double offset = angle - start;
    if (offset < 0) offset += 360.0;
    return offset <= span;
  };
  each_visible_row(v, cy, radius, [&](std::int64_t dy, const MidpointCircle::Row& r) {
    std::uint8_t* row = v.pixels + (cy + dy) * v.width;
    each_visible_column(v, cx, -r.half, r.half, [&](std::int64_t x) {
      if (within(x - cx, dy)) row[x] = fill;
    });
    each_outline_column(v, cx, r, [&](std::int64_t x) {
      if (within(x - cx, dy)) row[x] = outline;
    });
  });
  for (const double deg : {start, start + span}) {
    const double rad = deg * M_PI / 180.0;
    const std::int64_t ex = cx + std::llround(radius * std::cos(rad));
    const std::int64_t ey = cy - std::llround(radius * std::sin(rad));
    draw_line_64(v, cx, cy, ex, ey, outline);
  }
}

void flood_fill(ScreenView v, int x, int y, std::uint8_t border, std::uint8_t fill) {
  if (!inside(v, x, y) || get_pixel(v, x, y) == border) return;
  // One bit a pixel for those already reached: a fill of a small area touches little
  // memory, and a pixel already of the fill colour is still passed through.
  std::vector<std::uint64_t> seen((static_cast<std::size_t>(v.width) * v.height + 63) / 64, 0);
  const auto mark = [&seen](std::size_t at) {
    std::uint64_t& word = seen[at / 64];
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    const bool before = word & bit;
    word |= bit;
    return !before;
  };
  std::vector<std::size_t> todo{static_cast<std::size_t>(y) * v.width + x};
  mark(todo.back());
  while (!todo.empty()) {
    const std::size_t at = todo.back();
    todo.pop_back();
    v.pixels[at] = fill;
    const int px = static_cast<int>(at % v.width), py = static_cast<int>(at / v.width);
    const int nx[4] = {px - 1, px + 1, px, px};
    const int ny[4] = {py, py, py - 1, py + 1};
    for (int k = 0; k < 4; ++k) {
      if (!inside(v, nx[k], ny[k])) continue;
      const std::size_t next = static_cast<std::size_t>(ny[k]) * v.width + nx[k];
      if (v.pixels[next] == border || !mark(next)) continue;
      todo.push_back(next);
    }
  }
}

}  // namespace platform
