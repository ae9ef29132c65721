// SPDX-License-Identifier: MIT
#include "tools/emblem_icon.h"

#include <algorithm>
#include <cmath>

#include "graphics/elementi.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/screen.h"

namespace {

// The emblem drawn for the corner (639, 0) covers (610, 5) to (634, 29); it draws in
// black and the two greens only, so what is left of this colour is outside the badge.
constexpr int kLeft = 610, kTop = 5;
constexpr int kOutside = 15;

// How much of source pixel `s` the output pixel spanning [start, end) covers.
double overlap(int s, double start, double end) {
  return std::max(0.0, std::min(end, s + 1.0) - std::max(start, static_cast<double>(s)));
}

}  // namespace

std::vector<std::uint32_t> emblem_picture() {
  setfillstyle(1, kOutside);
  bar(kLeft - 5, 0, 639, kTop + kEmblemSize + 5);
  stemma(639, 0);
  const platform::Screen& s = platform::screen();
  std::vector<std::uint32_t> picture(kEmblemSize * kEmblemSize);
  for (int y = 0; y < kEmblemSize; ++y) {
    for (int x = 0; x < kEmblemSize; ++x) {
      const int index = getpixel(kLeft + x, kTop + y);
      picture[y * kEmblemSize + x] = index == kOutside ? 0 : platform::shown_colour(s, index);
    }
  }
  return picture;
}

std::vector<std::uint32_t> scale_picture(const std::vector<std::uint32_t>& picture, int from, int to) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(to) * to);
  const double step = static_cast<double>(from) / to;
  for (int y = 0; y < to; ++y) {
    const double top = y * step, bottom = (y + 1) * step;
    for (int x = 0; x < to; ++x) {
      const double left = x * step, right = (x + 1) * step;
      double sum[4] = {0, 0, 0, 0};  // alpha, and red, green, blue weighted by alpha
      for (int sy = static_cast<int>(top); sy < std::min<double>(from, std::ceil(bottom)); ++sy) {
        const double wy = overlap(sy, top, bottom);
        for (int sx = static_cast<int>(left); sx < std::min<double>(from, std::ceil(right)); ++sx) {
          const std::uint32_t p = picture[sy * from + sx];
          const double w = wy * overlap(sx, left, right) * (p >> 24) / 255.0;
          sum[0] += w;
          sum[1] += w * ((p >> 16) & 0xff);
          sum[2] += w * ((p >> 8) & 0xff);
          sum[3] += w * (p & 0xff);
        }
      }
      const double area = step * step;
      if (sum[0] <= 0) continue;
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
      out[static_cast<std::size_t>(y) * to + x] = byte(255 * sum[0] / area) << 24 | byte(sum[1] / sum[0]) << 16 |
                                                  byte(sum[2] / sum[0]) << 8 | byte(sum[3] / sum[0]);
    }
  }
  return out;
}
