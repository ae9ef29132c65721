// SPDX-License-Identifier: MIT
// A tiny screen of colour indices for the rasteriser contracts, shown as text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/pixels/raster.h"

struct Bitmap {
  int width, height;
  std::vector<std::uint8_t> pixels;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  platform::ScreenView view() { return {pixels.data(), width, height}; }
  // Sets a pixel where it lies on the bitmap; anywhere else does nothing.
  void set(long long x, long long y, std::uint8_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = c;
  }
  // One line per row, '.' for index 0 and the hex digit of any other index.
  std::string text() const {
    std::string out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out += pixels[y * width + x] ? "0123456789ABCDEF"[pixels[y * width + x]] : '.';
      out += '\n';
    }
    return out;
  }
};

// Rows of a bitmap's text, each given without its line end.
inline std::string rows(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}
