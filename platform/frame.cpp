#include "platform/frame.h"

namespace platform {

void render_frame(const Screen& s, std::uint32_t* out) {
  std::uint32_t lut[kColours];
  for (int i = 0; i < kColours; ++i) lut[i] = shown_colour(s, i);
  const std::uint8_t* in = s.pixels.data();
  const std::size_t count = s.pixels.size();
  for (std::size_t i = 0; i < count; ++i) out[i] = lut[in[i] & (kColours - 1)];
}

void overlay_caret(std::uint32_t* frame, int x, int y, std::uint32_t colour) {
  for (int row = y + 14; row <= y + 15; ++row) {
    if (row < 0 || row >= kScreenHeight) continue;
    for (int col = x; col < x + 8; ++col)
      if (col >= 0 && col < kScreenWidth) frame[row * kScreenWidth + col] = colour;
  }
}

}  // namespace platform
