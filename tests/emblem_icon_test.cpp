// SPDX-License-Identifier: MIT
// The application icon: the emblem cut out of the screen, and its resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/pc/graphics.h"
#include "support/session.h"
#include "tools/emblem_icon.h"

namespace {

constexpr std::uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu, kClear = 0;
constexpr std::uint32_t kBlack = 0xff000000u, kGreen = 0xff00ff00u;

std::uint32_t alpha(std::uint32_t p) { return p >> 24; }

// Each of the four bytes within one step, for averages that fall on a half.
bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 1) return false;
  }
  return true;
}

TEST(EmblemIcon, BadgeIsOpaqueInsideItsDiscAndClearOutside) {
  start_graphics();
  const auto picture = emblem_picture();
  closegraph();
  ASSERT_EQ(picture.size(), std::size_t{kEmblemSize * kEmblemSize});
  const auto at = [&](int x, int y) { return picture[y * kEmblemSize + x]; };
  EXPECT_EQ(at(12, 20), kBlack) << "black disc below the figure";
  EXPECT_EQ(at(12, 12), kGreen) << "the figure's vertical line through the centre";
  EXPECT_EQ(at(12, 0), kGreen) << "top of the bright green ring";
  for (int y = 0; y < kEmblemSize; ++y) {
    for (int x = 0; x < kEmblemSize; ++x) {
      const double r = std::hypot(x - 12, y - 12);
      if (r <= 11) {
        EXPECT_EQ(alpha(at(x, y)), 255u) << x << "," << y;
      } else if (r >= 13) {
        EXPECT_EQ(at(x, y), kClear) << x << "," << y;
      }
    }
  }
}

TEST(EmblemIcon, ScalingKeepsWholePixelsAndWeighsByAlpha) {
  // Red and blue on one diagonal, clear on the other.
  const std::vector<std::uint32_t> picture = {kRed, kClear, kClear, kBlue};
  struct Case {
    int to, x, y;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {2, 0, 0, kRed},         {2, 1, 0, kClear},       {2, 1, 1, kBlue},
      {4, 1, 1, kRed},         {4, 2, 1, kClear},       {4, 3, 3, kBlue},
      // A pixel that covers all four gets half the alpha and the colours' mean, not
      // the clear pixels' black.
      {1, 0, 0, 0x80800080u}, {3, 1, 1, 0x80800080u}, {3, 0, 0, kRed},
  };
  for (const Case& c : cases) {
    const auto out = scale_picture(picture, 2, c.to);
    ASSERT_EQ(out.size(), std::size_t(c.to * c.to));
    EXPECT_TRUE(near(out[c.y * c.to + c.x], c.expected))
        << std::hex << out[c.y * c.to + c.x] << " to " << std::dec << c.to << " at " << c.x << "," << c.y;
  }
}

TEST(EmblemIcon, EverySizeKeepsTheBadgeShape) {
  start_graphics();
  const auto picture = emblem_picture();
  closegraph();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const auto icon = scale_picture(picture, kEmblemSize, size);
    EXPECT_EQ(icon[0], kClear) << size;
    EXPECT_EQ(icon[size * size - 1], kClear) << size;
    EXPECT_EQ(icon[(size * 4 / 5) * size + size / 2], kBlack) << size;
  }
}

}  // namespace
