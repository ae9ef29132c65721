// SPDX-License-Identifier: MIT
// Writing a rendered frame as a PNG file. libpng reports nothing of its own: a failure
// is the caller's to tell. libpng is loaded at the first picture, not at start: the
// program starts, and draws, without it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// The file libpng is loaded from.
extern const char* const kLibpngFile;

// Whether libpng loads from `file`; if not, why, in `error`.
bool libpng_loads(const char* file, std::string& error);

// Writes `width` x `height` 0xAARRGGBB pixels as an RGB PNG. Returns false on failure.
bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height);

// The same into an open file, each pixel as a `scale` x `scale` square (scale >= 1).
// Returns false when anything could not be written, the file's last buffer included.
bool write_png(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale);

// The same, with libpng's own text for a failure it met in `error` (empty when the
// failure was the file's), or why libpng could not be loaded. libpng never writes to
// standard error here.
bool write_png(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale, std::string& error);

// The same as an RGBA PNG that keeps each pixel's alpha byte.
bool write_png_with_alpha(const std::string& path, const std::uint32_t* pixels, int width, int height);

}  // namespace platform
