// SPDX-License-Identifier: MIT
// Writing a rendered frame as a PNG file. libpng reports nothing of its own: a failure
// is the caller's to tell.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Writes `width` x `height` 0xAARRGGBB pixels as an RGB PNG. Returns false on failure.
bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height);

// The same into an open file, each pixel as a `scale` x `scale` square (scale >= 1).
// Returns false when anything could not be written, the file's last buffer included.
bool write_png(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale);

// The same, with libpng's own text for a failure it met in `error` (empty when the
// failure was the file's). libpng never writes to standard error here.
bool write_png(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale, std::string& error);

// The same as an RGBA PNG that keeps each pixel's alpha byte.
bool write_png_with_alpha(const std::string& path, const std::uint32_t* pixels, int width, int height);

}  // namespace platform
