// SPDX-License-Identifier: MIT
#include "platform/backends/video_drivers.h"

#include <cctype>

namespace platform {
namespace {

// Tells whether a driver name stands for a visible window, and words the reason when none could be
// opened. The reason is chosen in order: a requested driver missing from this table, then no
// display variable set, then the displays tried.
constexpr std::string_view kShowing[] = {
    "x11",     "wayland", "kmsdrm", "windows", "winrt",   "cocoa",      "uikit", "android",
    "haiku",   "rpi",     "vivante", "directfb", "os2",   "emscripten", "qnx",
};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Equal sizes let one index serve both views; the casts matter because tolower is undefined for
  // negative char values.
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

std::string no_display_reason(const char* requested_driver, const char* display, const char* wayland_display) {
  const auto set = [](const char* value) { return value && *value; };
  std::string reason = "no display to open a window on: ";
  if (set(requested_driver) && !video_driver_shows_window(requested_driver))
    return reason + "SDL_VIDEODRIVER=" + requested_driver + " shows no window";
  if (!set(display) && !set(wayland_display)) return reason + "DISPLAY and WAYLAND_DISPLAY are not set";
  std::string tried;
  if (set(display)) tried = std::string("DISPLAY=") + display;
  // DISPLAY ":0" with WAYLAND_DISPLAY "wayland-0" ends as "cannot reach DISPLAY=:0 nor
  // WAYLAND_DISPLAY=wayland-0".
  if (set(wayland_display)) tried += (tried.empty() ? "WAYLAND_DISPLAY=" : " nor WAYLAND_DISPLAY=") + std::string(wayland_display);
  return reason + "cannot reach " + tried;
}

}  // namespace platform
