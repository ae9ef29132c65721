/*
 * Draws into the one-byte-per-pixel buffer of a ScreenView, where pixel (x, y) lies at y * width +
 * x. Upright and level lines and the rows of a disc end up as spans in fill_rect, which clips them
 * once; slanted lines clip their longer axis first and test each pixel for the other. Discs and
 * sectors walk the same midpoint circle, which gives both the width of each row to fill and the
 * outline to paint over it afterwards. The functions keep nothing between calls, and the view's
 * owner provides the pixels.
 */
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// The 64-bit parameters take draw_line's coordinates without narrowing them first.
bool inside(ScreenView v, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < v.width && y < v.height;
}

// floor(a / b) for b > 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  // Division truncates toward zero, so a negative number with a remainder needs one less: -7 / 2
  // gives -3, and the floor is -4.
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

std::uint8_t get_pixel(ScreenView v, int x, int y) {
  return inside(v, x, y) ? v.pixels[static_cast<std::size_t>(y) * v.width + x] : 0;
}

void fill_rect(ScreenView v, int left, int top, int right, int bottom, std::uint8_t colour) {
  // Both corners are included, so on a view 640 wide columns -5 to 700 become 0 to 639. Corners in
  // the wrong order, or a rectangle wholly off the view, leave x0 > x1 or y0 > y1 and draw
  // nothing.
  const int x0 = std::max(left, 0), x1 = std::min(right, v.width - 1);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, v.height - 1);
  if (x0 > x1 || y0 > y1) return;
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* row = v.pixels + static_cast<std::size_t>(y) * v.width;
    std::fill(row + x0, row + x1 + 1, colour);
  }
}

void draw_line(ScreenView v, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Rows and columns, the frames of panels and bands, are spans.
  if (y1 == y2 || x1 == x2) {
    fill_rect(v, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
    return;
  }
  // Widened before subtracting, since the difference of two ints may not fit in an int.
  const std::int64_t dx = std::int64_t{x2} - x1, dy = std::int64_t{y2} - y1;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool x_major = adx >= ady;
  const std::int64_t n = x_major ? adx : ady;
  if (n == 0) {
    put_pixel(v, x1, y1, colour);
    return;
  }
  const std::int64_t major_start = x_major ? x1 : y1;
  const std::int64_t minor_start = x_major ? y1 : x1;
  const std::int64_t major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t minor_len = x_major ? ady : adx;
  const std::int64_t major_limit = x_major ? v.width : v.height;

  // Only the steps whose major coordinate lies on the view are visited.
  std::int64_t first = 0, last = n;
  // Solves 0 <= major_start + i * major_step < major_limit for i: a line going right from column
  // -10 on a view 640 wide starts at step 10 and stops at step 649 at the latest.
  if (major_step > 0) {
    first = std::max<std::int64_t>(first, -major_start);
    last = std::min<std::int64_t>(last, major_limit - 1 - major_start);
  } else {
    first = std::max<std::int64_t>(first, major_start - (major_limit - 1));
    last = std::min<std::int64_t>(last, major_start);
  }
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = major_start + i * major_step;
    // Rounds i * minor_len / n to the nearest integer, halves up. Over 4 columns and 2 rows the
    // offsets are 0, 1, 1, 2, 2. Each comes from i alone, so skipping the steps before `first`
    // does not shift the pixels that remain.
    const std::int64_t minor = minor_start + minor_step * floor_div(2 * i * minor_len + n, 2 * n);
    const std::int64_t x = x_major ? major : minor, y = x_major ? minor : major;
    if (inside(v, x, y)) v.pixels[y * v.width + x] = colour;
  }
}

void draw_rect(ScreenView v, int left, int top, int right, int bottom, std::uint8_t colour) {
  draw_line(v, left, top, right, top, colour);
  draw_line(v, right, top, right, bottom, colour);
  draw_line(v, right, bottom, left, bottom, colour);
  draw_line(v, left, bottom, left, top, colour);
}

// The top bit of each byte is the leftmost pixel: 0xC0 sets columns 0 and 1. Clear bits leave what
// is under the glyph, and `rows` must hold `height` bytes.
void draw_glyph(ScreenView v, int x, int y, const std::uint8_t* rows, int height,
                std::uint8_t colour) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r] & (0x80 >> c)) put_pixel(v, x + c, y + r, colour);
}

void draw_glyph_cell(ScreenView v, int x, int y, const std::uint8_t* rows, int height,
                     std::uint8_t colour, std::uint8_t background) {
  // One test replaces the check of every pixel. The last column is x + 7, so on a view 640 wide x
  // = 632 still passes.
  if (x >= 0 && y >= 0 && x + 8 <= v.width && y + height <= v.height) {  // whole cell on the view
    for (int r = 0; r < height; ++r) {
      std::uint8_t* out = v.pixels + static_cast<std::size_t>(y + r) * v.width + x;
      for (int c = 0; c < 8; ++c) out[c] = (rows[r] & (0x80 >> c)) ? colour : background;
    }
    return;
  }
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < 8; ++c)
      put_pixel(v, x + c, y + r, (rows[r] & (0x80 >> c)) ? colour : background);
}

namespace {

// The half-widths of the midpoint circle of `radius`: for each row offset dy
// (-radius..radius, index dy + radius) the largest |dx| of an outline pixel, and every
// outline pixel through `plot`.
template <typename Plot>
std::vector<int> midpoint_circle(int radius, Plot plot) {
  // Needs a radius of 0 or more, which both callers check before they get here.
  std::vector<int> half_width(2 * static_cast<std::size_t>(radius) + 1, -1);
  auto mark = [&](int dx, int dy) {
    int& w = half_width[static_cast<std::size_t>(dy + radius)];
    // Several octants reach the same row, and the widest one counts: radius 2 gives half-widths 1,
    // 2, 2, 2, 1.
    w = std::max(w, std::abs(dx));
    plot(dx, dy);
  };
  // Walks one octant from (radius, 0) to the diagonal and mirrors each point eight ways; the sign
  // of d decides whether x steps inward. Points on the axes and the diagonal come more than once.
  int x = radius, y = 0, d = 1 - radius;
  while (x >= y) {
    mark(x, y), mark(-x, y), mark(x, -y), mark(-x, -y);
    mark(y, x), mark(-y, x), mark(y, -x), mark(-y, -x);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
  return half_width;
}

}  // namespace

void fill_disc(ScreenView v, int cx, int cy, int radius, std::uint8_t fill,
               std::uint8_t outline) {
  if (radius < 0) return;
  std::vector<std::pair<int, int>> ring;
  // The outline is kept for later, because the row widths are complete only after the whole walk
  // and the fill would cover it.
  const std::vector<int> half_width =
      midpoint_circle(radius, [&](int dx, int dy) { ring.emplace_back(dx, dy); });
  for (int dy = -radius; dy <= radius; ++dy) {
    const int w = half_width[static_cast<std::size_t>(dy + radius)];
    fill_rect(v, cx - w, cy + dy, cx + w, cy + dy, fill);
  }
  for (const auto& [dx, dy] : ring) put_pixel(v, cx + dx, cy + dy, outline);
}

void fill_sector(ScreenView v, int cx, int cy, int start_deg, int end_deg, int radius,
                 std::uint8_t fill, std::uint8_t outline) {
  if (radius < 0) return;
  // Tested on the raw angles: 0 to 360 would normalise to a span of 0 and leave a single ray.
  if (std::llabs(std::int64_t{end_deg} - start_deg) >= 360) {
    fill_disc(v, cx, cy, radius, fill, outline);
    return;
  }
  auto normalise = [](double deg) {
    // fmod keeps the sign of its argument, so -90 stays -90 and becomes 270 below.
    const double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
  };
  const double start = normalise(start_deg);
  double span = normalise(end_deg) - start;
  // A sector across 0 degrees: 300 to 30 gives -270, hence a span of 90.
  if (span < 0) span += 360.0;
  auto within = [&](int dx, int dy) {
    if (dx == 0 && dy == 0) return true;
    // Rows grow downward and angles counter-clockwise, hence -dy: the pixel above the centre is at
    // 90 degrees.
    const double angle = normalise(std::atan2(-dy, dx) * 180.0 / M_PI);
    double offset = angle - start;
    if (offset < 0) offset += 360.0;
    return offset <= span;
  };
  std::vector<std::pair<int, int>> ring;
  const std::vector<int> half_width =
      midpoint_circle(radius, [&](int dx, int dy) { ring.emplace_back(dx, dy); });
  for (int dy = -radius; dy <= radius; ++dy) {
    const int w = half_width[static_cast<std::size_t>(dy + radius)];
    for (int dx = -w; dx <= w; ++dx)
      if (within(dx, dy)) put_pixel(v, cx + dx, cy + dy, fill);
  }
  for (const auto& [dx, dy] : ring)
    if (within(dx, dy)) put_pixel(v, cx + dx, cy + dy, outline);
  for (const double deg : {start, start + span}) {
    const double rad = deg * M_PI / 180.0;
    const int ex = cx + static_cast<int>(std::lround(radius * std::cos(rad)));
    const int ey = cy - static_cast<int>(std::lround(radius * std::sin(rad)));
    draw_line(v, cx, cy, ex, ey, outline);
  }
}

// Spreads to the four direct neighbours over any colour but `border`, so a border joined only at
// corners still holds.
void flood_fill(ScreenView v, int x, int y, std::uint8_t border, std::uint8_t fill) {
  if (!inside(v, x, y) || get_pixel(v, x, y) == border) return;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(v.width) * v.height, 0);
  std::vector<std::size_t> todo{static_cast<std::size_t>(y) * v.width + x};
  seen[todo.back()] = 1;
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
      if (seen[next] || v.pixels[next] == border) continue;
      // Marked when pushed, so a pixel enters the list once at most. The colour cannot serve as
      // the mark, since a pixel may already have the fill colour.
      seen[next] = 1;
      todo.push_back(next);
    }
  }
}

}  // namespace platform
