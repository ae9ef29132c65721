// SPDX-License-Identifier: MIT
#include "platform/pixels/png_writer.h"

#include <dlfcn.h>
#include <png.h>

#include <csetjmp>
#include <type_traits>
#include <vector>

// Encodes 32-bit pixels as an 8-bit RGB or RGBA PNG, calling libpng through function pointers
// fetched at run time, so the program needs no link to it. Every public writer ends in one
// internal routine, either directly with an open stream or through a helper that opens and closes
// a path. That routine first obtains the shared pointer table, filled at the first successful load
// and reused afterwards. libpng's errors come back as a long jump into that routine, which frees
// the structures and returns false with the message in the caller's string.
#define VERTAMO_TEXT(x) #x
// Two steps are needed: # stops its argument from being expanded, so the outer macro expands the
// version constant first and the inner one quotes the number.
#define VERTAMO_NUMBER_TEXT(x) VERTAMO_TEXT(x)

namespace platform {

// Built from the header compiled against, so the loaded library matches its ABI: 16 and 16 give
// "libpng16.so.16".
const char* const kLibpngFile = "libpng" VERTAMO_NUMBER_TEXT(PNG_LIBPNG_VER_DLLNUM) ".so." VERTAMO_NUMBER_TEXT(
    PNG_LIBPNG_VER_SONUM);

namespace {

// The libpng calls a picture needs, taken from the library once it is loaded.
struct Libpng {
  // decltype does not evaluate its operand, so each pointer gets the header's exact signature
  // without a link-time reference to the function.
  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_longjmp) longjmp = nullptr;
  decltype(&png_get_error_ptr) get_error_ptr = nullptr;
  decltype(&png_init_io) init_io = nullptr;
  decltype(&png_set_IHDR) set_IHDR = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_write_row) write_row = nullptr;
  decltype(&png_write_end) write_end = nullptr;
};

// Needs `error` empty on entry, since an empty string at the end is what counts as success.
bool resolve(void* handle, Libpng& lib, std::string& error) {
  const auto take = [&](auto& call, const char* name) {
    call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
    // Only the first missing name is kept; the later lookups still run.
    if (!call && error.empty()) error = std::string("no ") + name + " in it";
  };
  take(lib.create_write_struct, "png_create_write_struct");
  take(lib.create_info_struct, "png_create_info_struct");
  take(lib.destroy_write_struct, "png_destroy_write_struct");
  take(lib.set_longjmp_fn, "png_set_longjmp_fn");
  take(lib.longjmp, "png_longjmp");
  take(lib.get_error_ptr, "png_get_error_ptr");
  take(lib.init_io, "png_init_io");
  take(lib.set_IHDR, "png_set_IHDR");
  take(lib.write_info, "png_write_info");
  take(lib.write_row, "png_write_row");
  take(lib.write_end, "png_write_end");
  return error.empty();
}

// On success the handle stays open, because the pointers in `lib` are valid only while the library
// is mapped.
bool load(const char* file, Libpng& lib, std::string& error) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = std::string("not found (") + (reason ? reason : file) + ")";
    return false;
  }
  error.clear();
  if (resolve(handle, lib, error)) return true;
  error = std::string(file) + " has " + error;
  dlclose(handle);
  return false;
}

Libpng libpng;
// Set only after every call was found, so a table half filled by a failed load is never handed
// out.
bool libpng_loaded = false;

// The library once loaded; a failed load is tried again at the next picture.
const Libpng* loaded_libpng(std::string& error) {
  if (!libpng_loaded) libpng_loaded = load(kLibpngFile, libpng, error);
  return libpng_loaded ? &libpng : nullptr;
}

// libpng's errors and warnings are kept for the caller's own message instead of going to
// standard error; an error then ends the writing through the jump set below.
void keep_error(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(libpng.get_error_ptr(png)) = message;
  libpng.longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

bool write(std::FILE* file, const std::uint32_t* pixels, int width, int height, int scale, bool alpha,
           std::string& error) {
  error.clear();
  if (scale < 1) return false;
  const Libpng* lib = loaded_libpng(error);
  if (!lib) return false;
  // Made before setjmp, so that a jump out of libpng leaves nothing unfreed.
  const int channels = alpha ? 4 : 3;
  const std::size_t out_width = static_cast<std::size_t>(width) * scale;
  std::vector<png_byte> row(out_width * channels);
  png_structp png = lib->create_write_struct(PNG_LIBPNG_VER_STRING, &error, keep_error, ignore_warning);
  if (!png) return false;
  png_infop info = lib->create_info_struct(png);
  // The jump buffer lives inside `png`, so it can be set only once that exists. A null `info` and
  // a later libpng error share this exit.
  if (!info || setjmp(*lib->set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib->destroy_write_struct(&png, &info);
    return false;
  }
  lib->init_io(png, file);
  lib->set_IHDR(png, info, static_cast<png_uint_32>(out_width), static_cast<png_uint_32>(height) * scale, 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib->write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < out_width; ++x) {
      // Integer division repeats each source pixel: with scale 3, output columns 6 to 8 all read
      // source column 2.
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x / scale];
      png_byte* out = &row[x * channels];
      // Shifts rather than a byte copy make the order independent of endianness: 0xFF112233 gives
      // 11, 22, 33, then FF if alpha is kept.
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      if (alpha) out[3] = static_cast<png_byte>(p >> 24);
    }
    // Repeating the row gives the height * scale rows announced in the header.
    for (int copy = 0; copy < scale; ++copy) lib->write_row(png, row.data());
  }
  lib->write_end(png, nullptr);
  lib->destroy_write_struct(&png, &info);
  // Flushing brings out a write error still hidden in the buffer, such as a full disk; `error`
  // stays empty then. The stream is left open for its owner.
  return std::fflush(file) == 0 && !std::ferror(file);
}

bool write_file(const std::string& path, const std::uint32_t* pixels, int width, int height, bool alpha) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::string error;
  const bool written = write(file, pixels, width, height, 1, alpha, error);
  // fclose comes first so that the file is closed even when writing failed.
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool libpng_loads(const char* file, std::string& error) {
  // A table of its own leaves the shared one untouched, so this check does not count as the first
  // load.
  Libpng lib;
  return load(file, lib, error);
}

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
