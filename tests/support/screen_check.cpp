// SPDX-License-Identifier: MIT
#include "support/screen_check.h"

#include "platform/pixels/png_writer.h"
#include "platform/pixels/screen.h"

// Copies, compares and reads back screens held as rows of colour indices, one byte per pixel and
// platform::kScreenWidth bytes per row. A test takes a copy with current_indices or from a
// snapshot, then compares it whole, counts a colour in it or reads text from it. Text is
// recognised by comparing cells with the platform's own font tables, pixel by pixel, so the
// readers need no record of what was printed.
std::vector<std::uint8_t> current_indices() {
  const auto& p = platform::screen().pixels;
  return {p.begin(), p.end()};
}

::testing::AssertionResult same_screen(const std::vector<std::uint8_t>& expected,
                                       const std::vector<std::uint8_t>& actual, const std::string& name) {
  // The loop below indexes both vectors with one counter, so their sizes must agree first.
  if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "screen sizes differ";
  std::size_t differing = 0, first = 0;
  std::vector<std::uint32_t> diff(actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const std::uint32_t dim = 0xFF000000u | (0x101010u * (actual[i] * 8u));
    diff[i] = dim;
    if (expected[i] != actual[i]) {
      // The postfix increment makes this true at the first difference alone, so `first` keeps the
      // lowest differing index; index 1283 is then reported as (3, 2).
      if (differing++ == 0) first = i;
      diff[i] = 0xFFFF00FFu;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  platform::write_png(name + "-diff.png", diff.data(), platform::kScreenWidth, platform::kScreenHeight);
  return ::testing::AssertionFailure()
         << differing << " pixels differ; first at (" << first % platform::kScreenWidth << ", "
         << first / platform::kScreenWidth << "): expected " << int{expected[first]} << ", got "
         << int{actual[first]} << "; see " << name << "-diff.png";
}

// Both ends count, so a rectangle with left > right or top > bottom gives 0. The caller must keep
// the corners on the screen, as they are not clipped.
int count_colour(const std::vector<std::uint8_t>& pixels, int left, int top, int right, int bottom, int colour) {
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (pixels[static_cast<std::size_t>(y) * platform::kScreenWidth + x] == colour) ++n;
  return n;
}

#include "platform/pixels/fonts.h"

std::string text_at(const std::vector<std::uint8_t>& pixels, int column, int row, int length) {
  std::string text;
  for (int cell = 0; cell < length; ++cell) {
    // Cells are 8 x 16 pixels counted from 1: column 5, row 9 starts at pixel (32, 128).
    const int x0 = 8 * (column - 1 + cell), y0 = 16 * (row - 1);
    // '?' doubles as the mark for no match yet, so the result cannot tell a shown question mark
    // from a cell that matches nothing.
    char found = '?';
    for (int k = 0; k < 256 && found == '?'; ++k) {
      const int byte = (k + ' ') % 256;  // a blank cell reads as a space
      bool match = true;
      for (int y = 0; y < 16 && match; ++y)
        for (int x = 0; x < 8 && match; ++x) {
          // The top bit of a font row is its leftmost pixel.
          const bool set = platform::kFont8x16[byte][y] & (0x80 >> x);
          match = pixels[static_cast<std::size_t>(y0 + y) * platform::kScreenWidth + x0 + x] == (set ? 15 : 0);
        }
      if (match) found = static_cast<char>(byte);
    }
    text += found;
  }
  return text;
}

// Works as text_at does, but from a pixel position, so the text need not lie on the cell grid. One
// pixel of a third colour is enough to turn a cell into '?'.
std::string small_text_at(const std::vector<std::uint8_t>& pixels, int x, int y, int length, int colour,
                          int background) {
  std::string text;
  for (int cell = 0; cell < length; ++cell) {
    const int x0 = x + 8 * cell;
    char found = '?';
    for (int k = 0; k < 256 && found == '?'; ++k) {
      const int byte = (k + ' ') % 256;
      bool match = true;
      for (int row = 0; row < 8 && match; ++row)
        for (int bit = 0; bit < 8 && match; ++bit) {
          const bool set = platform::kFont8x8[byte][row] & (0x80 >> bit);
          match = pixels[static_cast<std::size_t>(y + row) * platform::kScreenWidth + x0 + bit] ==
                  (set ? colour : background);
        }
      if (match) found = static_cast<char>(byte);
    }
    text += found;
  }
  return text;
}
