/*
 * Encodes 0xAARRGGBB pixels as an 8-bit PNG through libpng, one row at a time. Both public
 * functions share one routine and differ only in whether the top byte becomes a fourth channel or
 * is dropped. A file that cannot be opened or a libpng error gives false.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace platform {

namespace {

bool write(const std::string& path, const std::uint32_t* pixels, int width, int height, bool alpha) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // No error handler was passed at creation, so libpng reports a failure in the calls below by
  // jumping back here with a non-zero value.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = alpha ? 4 : 3;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Source rows are packed, with no padding after `width` pixels.
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      png_byte* out = &row[static_cast<std::size_t>(x) * channels];
      // Shifts give PNG's red, green, blue order on any byte order: 0x80FF4000 becomes FF 40 00,
      // then 80 with alpha.
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      if (alpha) out[3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  return write(path, pixels, width, height, false);
}

bool write_png_with_alpha(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  return write(path, pixels, width, height, true);
}

}  // namespace platform
