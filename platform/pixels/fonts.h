// SPDX-License-Identifier: MIT
// The VGA console fonts, converted at build time: one glyph per code page 437 byte,
// each row a byte with bit 7 as the leftmost pixel.
#pragma once

#include <cstdint>

namespace platform {

extern const std::uint8_t kFont8x8[256][8];
extern const std::uint8_t kFont8x16[256][16];

}  // namespace platform
