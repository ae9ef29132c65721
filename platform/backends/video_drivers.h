// SPDX-License-Identifier: MIT
// Which of SDL's video drivers put the program's window on a screen someone can see.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True for the drivers that show a window or a full-screen picture (x11, wayland,
// kmsdrm, windows, cocoa, ...), compared without regard to case. Every other driver,
// such as dummy, evdev (dummy under another name) or offscreen, shows nothing.
bool video_driver_shows_window(std::string_view driver);

// Why no window could be opened, in the user's terms: the SDL_VIDEODRIVER that was asked
// for and shows nothing, or the DISPLAY and WAYLAND_DISPLAY there are (null or empty when
// unset) that could not be reached.
std::string no_display_reason(const char* requested_driver, const char* display, const char* wayland_display);

}  // namespace platform
