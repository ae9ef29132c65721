// SPDX-License-Identifier: MIT
// Whole-screen checks on colour indices, with a diff image written on failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The screen's colour indices now.
std::vector<std::uint8_t> current_indices();

// Compares two 640 x 480 index screens. On a difference it says how many pixels and
// where the first is, and writes NAME-diff.png (differing pixels in magenta over a dim
// copy of `actual`) to the test's working directory.
::testing::AssertionResult same_screen(const std::vector<std::uint8_t>& expected,
                                       const std::vector<std::uint8_t>& actual, const std::string& name);

// The number of pixels of colour `colour` in the inclusive rectangle.
int count_colour(const std::vector<std::uint8_t>& pixels, int left, int top, int right, int bottom, int colour);

// The console text shown in `length` cells from (column, row), 1-based: each cell is
// matched against the 8 x 16 font in colour 15 on 0; '?' marks a cell that holds no
// such character.
std::string text_at(const std::vector<std::uint8_t>& pixels, int column, int row, int length);

// The same for text in the 8 x 8 font drawn at pixel (x, y) in `colour` on `background`.
std::string small_text_at(const std::vector<std::uint8_t>& pixels, int x, int y, int length, int colour,
                          int background);
