// SPDX-License-Identifier: MIT
// The core's event loop: presenting the screen and feeding backend events to the
// mouse driver and the text console.
#pragma once

#include <cstdint>

#include "platform/core/events.h"

namespace platform {

// The services above the core that it hands events to and asks about: the mouse
// driver, the text console and the graphics library, connected when graphics open.
struct Clients {
  void (*take_pointer)(const Event& event);   // pointer motion and buttons
  void (*take_keyboard)(const Event& event);  // keys and text that no action or command key takes
  bool (*reading)();                          // a read is under way
  bool (*caret)(int& x, int& y);              // the caret's top-left pixel, while shown
  bool (*take_escape)();                      // Esc pressed outside a read, once
  void (*close)();                            // closes graphics before the process ends
};

// Presents the screen when it changed and a frame is due, moves the backend's events
// into the core and hands them on. When no event is waiting it waits up to `wait_ms`
// (less when a changed screen is due to be shown before then). A closed window ends
// the program with status 0 from here, and SIGINT or SIGTERM end it by the signal.
void service(int wait_ms);

// Presents the screen now if anything changed since the last frame.
void present_now();

// The backend's clock, in milliseconds.
std::uint64_t now_ms();

// Tells presenting that the caret may have moved or blinked.
void invalidate_frame();

// Starts presenting for a newly opened display, with these clients: the first frame
// shows the whole screen, and frames come at most once per refresh of the display.
void start_presenting(const Clients& clients);

// Stops presenting when the display closes: service returns at once until the next start.
void stop_presenting();

// Closes graphics and ends the process with `status`.
[[noreturn]] void end_program(int status);

// Installs SIGINT and SIGTERM handlers that close graphics before the process ends, and
// ignores SIGPIPE: a write to a closed pipe fails instead of ending the program.
void install_signal_handlers();

}  // namespace platform

namespace platform {

// Long drawing services the window once per this many calls of user_break.
constexpr unsigned kBreakCallsPerService = 1u << 16;
extern unsigned break_calls;

// Presents, handles input, and gives true once when Esc was pressed.
bool service_long_drawing();

}  // namespace platform

// Called by long-running drawing at every step: keeps the window alive (presents,
// handles input) now and then at the cost of a counter per call, and gives true once
// when the user pressed Esc to stop the drawing.
inline bool user_break() {
  if (++platform::break_calls % platform::kBreakCallsPerService != 0) return false;
  return platform::service_long_drawing();
}
