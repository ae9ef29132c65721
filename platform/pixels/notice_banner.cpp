// SPDX-License-Identifier: MIT
#include "platform/pixels/notice_banner.h"

#include "platform/pixels/fonts.h"

namespace platform {
namespace {

// Draws one line of text in a box centred near the top of a 32-bit picture, each font pixel
// enlarged to a square of `scale` pixels a side.
constexpr int kMargin = 4;  // font pixels around the text, and above the box

}  // namespace

Rect notice_banner_box(int width, int height, std::size_t length, int scale) {
  // Ten characters at scale 2 need (80 + 8) * 2 = 176 pixels; in a width of 640 the box spans 232
  // to 407.
  const long box_width = (static_cast<long>(length) * 8 + 2 * kMargin) * scale;
  const long box_height = (16 + 2 * kMargin) * static_cast<long>(scale);
  const long left = (width - box_width) / 2;
  const Rect box{static_cast<int>(left), kMargin * scale, static_cast<int>(left + box_width - 1),
                 static_cast<int>(kMargin * scale + box_height - 1)};
  return box.clipped(Rect{0, 0, width - 1, height - 1});
}

Rect draw_notice_banner(std::uint32_t* out, std::ptrdiff_t pitch, int width, int height, std::string_view cp437,
                        int scale, std::uint32_t ink, std::uint32_t paper) {
  const Rect box = notice_banner_box(width, height, cp437.size(), scale);
  // Uses the unclipped width, so text too long for the picture stays centred and loses both ends.
  const long text_left = (width - (static_cast<long>(cp437.size()) * 8 + 2 * kMargin) * scale) / 2 + kMargin * scale;
  const int text_top = 2 * kMargin * scale;
  for (int y = box.top; y <= box.bottom; ++y) {
    std::uint32_t* row = out + y * pitch;
    const int font_row = (y - text_top) / scale;
    // Division rounds toward zero, so font_row can be 0 just above the text; hence the test on y.
    const bool text_row = y >= text_top && font_row < 16;
    for (int x = box.left; x <= box.right; ++x) {
      const long from_text = x - text_left;
      const long cell = from_text / (8 * scale);
      bool lit = false;
      if (text_row && from_text >= 0 && cell < static_cast<long>(cp437.size())) {
        // At scale 2, from_text 21 falls in cell 1, column 10 % 8 = 2.
        const int column = static_cast<int>(from_text / scale % 8);
        lit = (kFont8x16[static_cast<std::uint8_t>(cp437[cell])][font_row] >> (7 - column)) & 1;
      }
      row[x] = lit ? ink : paper;
    }
  }
  return box;
}

}  // namespace platform
