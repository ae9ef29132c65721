// SPDX-License-Identifier: MIT
// Turning the index screen into shown pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/pixels/frame.h"

namespace {

TEST(RenderFrame, EveryIndexShowsItsEntrysRegisterOnBothPaths) {
  platform::Screen s;
  platform::reset_screen(s);
  // 640 * 7 is a multiple of 16, so without the i / 640 term all rows would be alike. With it each
  // row starts one index further on, and since 7 is odd, any 16 neighbours in a row hold all 16
  // indices.
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  // Index 3 is sent to register 12, whose three levels differ, so skipping the palette step or
  // swapping channels changes the colour.
  s.palette[3] = 12;
  s.registers[12] = {1, 2, 63};
  std::vector<std::uint32_t> fast(s.pixels.size()), plain(s.pixels.size());
  platform::render_frame(s, fast.data());
  platform::render_frame_portable(s, plain.data());
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    ASSERT_EQ(fast[i], platform::shown_colour(s, s.pixels[i])) << i;
    // The portable result is held to the fast one, which the line above has just tied to
    // shown_colour, so all three agree.
    ASSERT_EQ(plain[i], fast[i]) << i;
  }
  // Level 1 gives 255 / 63 = 4.05, shown as 04, level 2 gives 08 and 63 gives FF, below an opaque
  // top byte: red, green, blue from high to low.
  EXPECT_EQ(platform::shown_colour(s, 3), 0xFF0408FFu);
}

// The colour of a pixel through its index's palette entry and that entry's register,
// each 6-bit level shown within one of its share of 255 (63 as 255).
std::uint32_t by_hand(const platform::Screen& s, std::uint8_t index) {
  const platform::Rgb6 c = s.registers[s.palette[index % 16] % 16];
  const std::uint32_t shown = platform::shown_colour(s, index);
  const unsigned levels[3] = {c.red, c.green, c.blue};
  // Shifts 16, 8 and 0 pick red, green and blue. Level 32 is 129.52 of 255, so 129 and 130 both
  // pass.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(static_cast<double>(shown >> (16 - 8 * k) & 0xFF), levels[k] * 255.0 / 63, 1.0);
  EXPECT_EQ(shown >> 24, 0xFFu);
  // The checked colour itself is returned, so callers can compare exactly despite the tolerance
  // above.
  return shown;
}

// Random screens, palettes and registers, random areas of any width and place, with and
// without the caret: the shuffling path, the plain loop and each pixel's own colour agree.
TEST(RenderFrame, RandomScreensAreasAndPalettesOnEveryPath) {
  std::mt19937 random(16);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  platform::Screen s;
  std::vector<std::uint32_t> fast(s.pixels.size()), plain(s.pixels.size()), area(s.pixels.size());
  for (int round = 0; round < 30; ++round) {
    platform::reset_screen(s);
    for (int i = 0; i < 16; ++i) {
      s.palette[i] = static_cast<std::uint8_t>(pick(0, 15));
      s.registers[i] = {static_cast<std::uint8_t>(pick(0, 63)), static_cast<std::uint8_t>(pick(0, 63)),
                        static_cast<std::uint8_t>(pick(0, 63))};
    }
    // Even rounds paint stripes of 1 to 40 equal pixels that run on across row ends; odd rounds
    // are noise.
    const int run = pick(1, 40);
    for (std::size_t i = 0; i < s.pixels.size(); ++i)
      s.pixels[i] = static_cast<std::uint8_t>(round % 2 ? pick(0, 15) : (i / run) % 16);
    platform::render_frame(s, fast.data());
    platform::render_frame_portable(s, plain.data());
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
      ASSERT_EQ(fast[i], by_hand(s, s.pixels[i])) << i;
      ASSERT_EQ(plain[i], fast[i]) << i;
    }
    platform::Frame f;
    f.screen = &s;
    f.caret = round % 3 == 0;
    // The caret sits on an 8 by 16 cell; the last one starts at 632, 464 and still fits the
    // screen.
    f.caret_x = 8 * pick(0, 79), f.caret_y = 16 * pick(0, 29);
    std::uint32_t colours[platform::kColours];
    platform::shown_colours(s, colours);
    for (int k = 0; k < 8; ++k) {
      // Shown colours have FF in the top byte, so a 0 left here marks a pixel the conversion did
      // not write.
      std::fill(area.begin(), area.end(), 0u);
      // Corners may lie off the screen on any side, even the whole area, as with left -20 and
      // right -5; the conversion has to clip.
      const int left = pick(-20, 639), top = pick(-20, 479);
      const platform::Rect r{left, top, pick(left, 660), pick(top, 500)};
      platform::convert_area(f, colours, r, area.data(), 640);
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
          // Only the cell's two bottom rows, 14 and 15, are caret, and it takes index 15's colour
          // through the palette.
          const bool caret = f.caret && x >= f.caret_x && x < f.caret_x + 8 && y >= f.caret_y + 14 && y < f.caret_y + 16;
          const std::uint32_t expected = !inside ? 0u : caret ? by_hand(s, 15) : by_hand(s, s.pixels[y * 640 + x]);
          ASSERT_EQ(area[y * 640 + x], expected) << x << "," << y;
        }
    }
  }
}

}  // namespace
