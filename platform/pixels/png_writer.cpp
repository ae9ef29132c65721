// SPDX-License-Identifier: MIT
#include "platform/pixels/png_writer.h"

#include <png.h>

#include <vector>

namespace platform {

namespace {

// libpng's errors and warnings are kept for the caller's own message instead of going to
// standard error; an error then ends the writing through the jump set below.
void keep_error(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

bool write(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale, bool alpha,
           std::string& error) {
  error.clear();
  if (scale < 1) return false;
  // Made before setjmp, so that a jump out of libpng leaves nothing unfreed.
  const int channels = alpha ? 4 : 3;
  const std::size_t out_width = static_cast<std::size_t>(width) * scale;
  std::vector<png_byte> row(out_width * channels);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, keep_error, ignore_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(out_width), static_cast<png_uint_32>(height) * scale, 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < out_width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x / scale];
      png_byte* out = &row[x * channels];
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      if (alpha) out[3] = static_cast<png_byte>(p >> 24);
    }
    for (int copy = 0; copy < scale; ++copy) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file) == 0 && !std::ferror(file);
}

bool write_file(const std::string& path, const std::uint32_t* pixels, int width, int height, bool alpha) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::string error;
  const bool written = write(file, pixels, width, height, 1, alpha, error);
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  return write_file(path, pixels, width, height, false);
}

bool write_png(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale) {
  std::string error;
  return write(file, pixels, width, height, scale, false, error);
}

bool write_png(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale, std::string& error) {
  return write(file, pixels, width, height, scale, false, error);
}

bool write_png_with_alpha(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  return write_file(path, pixels, width, height, true);
}

}  // namespace platform
