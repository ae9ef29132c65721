// SPDX-License-Identifier: MIT
// The icon writer's PNG files, read back with libpng: every pixel as written, through
// runs of every length the compressor splits differently and rows that repeat.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/indexed_png.h"

namespace {

std::vector<std::uint8_t> read_rgb(const std::vector<std::uint8_t>& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

TEST(IndexedPng, ReadsBackAsWritten) {
  const std::vector<std::uint32_t> palette{0x000000, 0x00FF00, 0x2828A0};
  constexpr int kWidth = 700, kHeight = 6;
  std::vector<std::uint8_t> indices;
  // Row 0: runs of 1 to 12 and one of 600 (more than one longest copy); row 1 the same
  // again; row 2 alternating; rows 3 to 5 one colour.
  std::vector<std::uint8_t> runs;
  for (int length = 1; length <= 12; ++length) runs.insert(runs.end(), length, static_cast<std::uint8_t>(length % 3));
  runs.insert(runs.end(), 600, 1);
  runs.resize(kWidth, 2);
  indices.insert(indices.end(), runs.begin(), runs.end());
  indices.insert(indices.end(), runs.begin(), runs.end());
  for (int x = 0; x < kWidth; ++x) indices.push_back(static_cast<std::uint8_t>(x % 2));
  indices.insert(indices.end(), 3 * kWidth, 2);

  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = read_rgb(indexed_png(indices, kWidth, kHeight, palette), width, height);
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::uint32_t c = palette[indices[i]];
    const std::uint32_t read = std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    ASSERT_EQ(read, c) << "pixel " << i % kWidth << ", " << i / kWidth;
  }
}

}  // namespace
