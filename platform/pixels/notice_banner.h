// SPDX-License-Identifier: MIT
// A one-line notice laid over a presented picture of 32-bit pixels (never into the
// screen): code page 437 text in the 8 x 16 font, each font pixel `scale` x `scale`,
// light on a black box with a margin of half a cell, centred at the top of the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pixels/rect.h"

namespace platform {

// The box the banner takes in an output of `width` x `height` (clipped to it).
Rect notice_banner_box(int width, int height, std::size_t length, int scale);

// Draws the banner into `out` (`pitch` pixels a row) and returns the box it drew.
Rect draw_notice_banner(std::uint32_t* out, std::ptrdiff_t pitch, int width, int height, std::string_view cp437,
                        int scale, std::uint32_t ink, std::uint32_t paper);

}  // namespace platform
