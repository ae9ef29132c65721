// SPDX-License-Identifier: MIT
#include "platform/backends/video_drivers.h"

#include <cctype>

namespace platform {
namespace {

constexpr std::string_view kShowing[] = {
    "x11",     "wayland", "kmsdrm", "windows", "winrt",   "cocoa",      "uikit", "android",
    "haiku",   "rpi",     "vivante", "directfb", "os2",   "emscripten", "qnx",
};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool video_driver_shows_window(std::string_view driver) {
  for (const std::string_view known : kShowing)
    if (same_ignoring_case(driver, known)) return true;
  return false;
}

}  // namespace platform
