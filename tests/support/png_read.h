// SPDX-License-Identifier: MIT
// Reading PNG files back, to check pictures the program wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, row by row
};

// Decodes the PNG at `path` with libpng; false when it is no readable PNG.
bool read_png(const std::string& path, Picture& out);

// Whether `picture` shows the 640 x 480 colour indices `indices`, each through the
// screen's palette as it is now, as a `scale` x `scale` square.
::testing::AssertionResult picture_shows(const Picture& picture, const std::vector<std::uint8_t>& indices,
                                         int scale = 1);
