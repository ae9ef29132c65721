// SPDX-License-Identifier: MIT
// Turning the index screen into shown pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pixels/frame.h"

namespace {

TEST(RenderFrame, EveryIndexShowsItsEntrysRegisterOnBothPaths) {
  platform::Screen s;
  platform::reset_screen(s);
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  s.palette[3] = 12;
  s.registers[12] = {1, 2, 63};
  std::vector<std::uint32_t> fast(s.pixels.size()), plain(s.pixels.size());
  platform::render_frame(s, fast.data());
  platform::render_frame_portable(s, plain.data());
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    ASSERT_EQ(fast[i], platform::shown_colour(s, s.pixels[i])) << i;
    ASSERT_EQ(plain[i], fast[i]) << i;
  }
  EXPECT_EQ(platform::shown_colour(s, 3), 0xFF0408FFu);
}

}  // namespace
