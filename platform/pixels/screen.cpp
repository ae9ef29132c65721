// SPDX-License-Identifier: MIT
#include "platform/pixels/screen.h"

namespace platform {
namespace {

// The standard colours of a 16-colour display, in 6-bit components.
constexpr Rgb6 kStandardColours[kColours] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

}  // namespace

namespace {
Screen the_screen;
}  // namespace

Screen& screen() { return the_screen; }

void reset_screen(Screen& s) {
  s.pixels.fill(0);
  for (int j = 0; j < kColours; ++j) {
    s.palette[j] = static_cast<std::uint8_t>(j);
    s.registers[j] = kStandardColours[j];
  }
  // The direct writes above bypass change tracking, so this marks the whole screen, which the new
  // colours alter as well.
  s.touch();
}

std::uint32_t shown_colour(const Screen& s, int index) {
  // Each lookup is masked to 0..15, so index 17 reads entry 1.
  const Rgb6 c = s.registers[s.palette[index & (kColours - 1)] & (kColours - 1)];
  // Alpha is fixed at opaque. Standard register 4, {42, 0, 0}, gives 0xFFAA0000, since expand6
  // makes 42 into 168 + 2 = 170.
  return 0xFF000000u | (std::uint32_t{expand6(c.red)} << 16) |
         (std::uint32_t{expand6(c.green)} << 8) | expand6(c.blue);
}

}  // namespace platform
