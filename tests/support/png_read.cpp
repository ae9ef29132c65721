// SPDX-License-Identifier: MIT
#include "support/png_read.h"

#include <png.h>

#include <cstdio>

#include "platform/pixels/screen.h"

// Decodes a PNG into 32-bit pixels and compares such a picture with a screen of colour indices.
// The comparison puts each index through the palette the screen holds at that moment, so a palette
// changed since the picture was written can make an unchanged picture fail.
bool read_png(const std::string& path, Picture& out) {
  // libpng's simplified reader needs the structure zeroed and its version set before the read
  // begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in memory on a little-endian machine
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  // A row stride of 0 means rows packed without padding, which is how the vector was sized.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

::testing::AssertionResult picture_shows(const Picture& picture, const std::vector<std::uint8_t>& indices,
                                         int scale) {
  const int width = platform::kScreenWidth * scale, height = platform::kScreenHeight * scale;
  if (picture.width != width || picture.height != height)
    return ::testing::AssertionFailure() << "picture is " << picture.width << " x " << picture.height << ", not "
                                         << width << " x " << height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Integer division maps each square of the picture to one index: at scale 2, pixel (5, 3)
      // reads column 2 of row 1, which is index 642.
      const int index = indices[static_cast<std::size_t>(y / scale) * platform::kScreenWidth + x / scale];
      const std::uint32_t expected = platform::shown_colour(platform::screen(), index);
      const std::uint32_t actual = picture.pixels[static_cast<std::size_t>(y) * width + x];
      if (actual != expected)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                                             << ", index " << std::dec << index << " shows " << std::hex << expected;
    }
  return ::testing::AssertionSuccess();
}
