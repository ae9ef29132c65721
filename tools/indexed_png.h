// SPDX-License-Identifier: MIT
// PNG files of palette images, written without a compression library: the picture's
// runs of equal bytes compressed with deflate's fixed codes, which suits the large flat
// areas of a scaled-up drawing.
#pragma once

#include <cstdint>
#include <vector>

// An 8-bit indexed PNG of `width` x `height` pixels (`indices`, row by row) with
// `palette` (0xRRGGBB, one entry per index used, at most 256).
std::vector<std::uint8_t> indexed_png(const std::vector<std::uint8_t>& indices, int width, int height,
                                      const std::vector<std::uint32_t>& palette);
