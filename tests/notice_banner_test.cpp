// SPDX-License-Identifier: MIT
// The notice laid over a presented picture in fullscreen: where it goes, its glyphs at
// every scale, and long text clipped to the output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixels/fonts.h"
#include "platform/pixels/notice_banner.h"

namespace {

constexpr std::uint32_t kInk = 0xFFFFFF, kPaper = 0x000000, kPicture = 0x123456;

TEST(NoticeBanner, GlyphsEnlargedOnABlackBoxCentredAtTheTop) {
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    const int width = 100 * scale, height = 60 * scale;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, kPicture);
    const std::string text = "A\xF8";
    const platform::Rect box =
        platform::draw_notice_banner(out.data(), width, width, height, text, scale, kInk, kPaper);
    // Two cells and a margin of 4 font pixels about them, 4 font pixels from the top.
    EXPECT_EQ(box, (platform::Rect{(width - 24 * scale) / 2, 4 * scale, (width - 24 * scale) / 2 + 24 * scale - 1,
                                   28 * scale - 1}));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t got = out[static_cast<std::size_t>(y) * width + x];
        if (x < box.left || x > box.right || y < box.top || y > box.bottom) {
          ASSERT_EQ(got, kPicture) << x << "," << y;
          continue;
        }
        const int fx = (x - box.left) / scale - 4, fy = (y - box.top) / scale - 4;
        bool lit = false;
        if (fx >= 0 && fx < 16 && fy >= 0 && fy < 16)
          lit = (platform::kFont8x16[static_cast<unsigned char>(text[fx / 8])][fy] >> (7 - fx % 8)) & 1;
        ASSERT_EQ(got, lit ? kInk : kPaper) << x << "," << y;
      }
  }
}

TEST(NoticeBanner, TextWiderThanTheOutputIsClippedToIt) {
  const int width = 40, height = 30;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width + 8) * height, kPicture);
  const platform::Rect box =
      platform::draw_notice_banner(out.data(), width + 8, width, height, std::string(20, 'M'), 2, kInk, kPaper);
  EXPECT_EQ(box, (platform::Rect{0, 8, width - 1, height - 1}));
  for (int y = 0; y < height; ++y)
    for (int x = width; x < width + 8; ++x) ASSERT_EQ(out[static_cast<std::size_t>(y) * (width + 8) + x], kPicture);
}

}  // namespace
