// SPDX-License-Identifier: MIT
// The whole contract between the core and a backend (SDL2 window, headless, browser
// canvas): a table of functions. Each backend is one file that defines its table; each
// program links one default (default_backend) and may switch before graphics start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/events.h"
#include "platform/pixels/frame.h"

namespace platform {

struct Backend {
  // Opens the display for a 640 x 480 screen. On failure returns false with a reason.
  bool (*open)(std::string& reason);
  // Closes the display; nothing is shown afterwards. Harmless when not open.
  void (*close)();
  // Shows the frame: at least its changed area is taken anew from the screen.
  void (*present)(const Frame& frame);
  // Appends every waiting native event to `queue`. When none is waiting, waits up to
  // `timeout_ms` for the first one.
  void (*pump)(EventQueue& queue, int timeout_ms);
  // Milliseconds on a monotonic clock, the clock of the events' time stamps.
  std::uint64_t (*ticks_ms)();
  // Shows or hides the pointer over the screen.
  void (*set_cursor_visible)(bool visible);
  // Moves the pointer to screen pixel (x, y), where the display allows it.
  void (*warp_pointer)(int x, int y);
  // Starts a square-wave tone of `hz` hertz, or stops it when `hz` is 0. Silent where
  // there is no sound device.
  void (*tone)(int hz);
  // Plays `count` mono samples (-1 to 1) at `rate` hertz from the start, replacing
  // what plays; `count` 0 stops. Silent where there is no sound device.
  void (*play)(const float* samples, std::size_t count, int rate);
  // Whether sound from `play` is still playing.
  bool (*playing)();
  // Shows `title` where the display names the program (the window's title).
  void (*set_title)(const char* title);
  // How many frames a second the display shows (60 where it does not say).
  int (*refresh_hz)();
  // Shows `size` x `size` pixels (0xAARRGGBB, row by row) where the display shows the
  // program's icon (the window's icon); ignored where it shows none, and null where no
  // icon is ever shown (the program then makes none).
  void (*set_icon)(const std::uint32_t* pixels, int size);
};

// The backend in use: the program's default until use_backend chooses another.
const Backend& backend();
// Chooses the backend; only before graphics start.
void use_backend(const Backend& chosen);

// Defined by exactly one of the default_*.cpp files linked into each program.
const Backend& default_backend();

// The backends there are; each is defined only where its file is linked.
const Backend& sdl_backend();
const Backend& headless_backend();
const Backend& web_backend();

}  // namespace platform
