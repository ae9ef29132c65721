// The whole contract between the core and a backend (SDL2 window, headless, browser
// canvas). Exactly one backend file is linked into each program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/events.h"

namespace platform::backend {

// Opens the display for a 640 x 480 screen. On failure returns false with a reason.
bool open(std::string& reason);

// Closes the display; nothing is shown afterwards. Harmless when not open.
void close();

// Shows a 640 x 480 frame of 0xAARRGGBB pixels, row by row.
void present(const std::uint32_t* pixels);

// Appends every waiting native event to `queue`. When none is waiting, waits up to
// `timeout_ms` for the first one.
void pump(EventQueue& queue, int timeout_ms);

// Milliseconds on a monotonic clock, the clock of the events' time stamps.
std::uint64_t ticks_ms();

// Shows or hides the pointer over the screen.
void set_cursor_visible(bool visible);

// Moves the pointer to screen pixel (x, y), where the display allows it.
void warp_pointer(int x, int y);

// Starts a square-wave tone of `hz` hertz, or stops it when `hz` is 0. Silent where
// there is no sound device.
void tone(int hz);

}  // namespace platform::backend
