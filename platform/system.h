// The core's event loop: presenting the screen and feeding backend events to the
// mouse driver and the text console.
#pragma once

#include <cstdint>

namespace platform {

// Presents the screen when it changed and a frame is due, moves the backend's events
// into the core and hands them on. When no event is waiting it waits up to `wait_ms`
// (less when a changed screen is due to be shown before then). A closed window ends
// the program with status 0 from here, and SIGINT or SIGTERM end it by the signal.
void service(int wait_ms);

// Presents the screen now if anything changed since the last frame.
void present_now();

// The backend's clock, in milliseconds.
std::uint64_t now_ms();

// Makes the next frame redraw even if the screen did not change (the caret moved).
void invalidate_frame();

// Closes graphics and ends the process with `status`.
[[noreturn]] void end_program(int status);

// Installs SIGINT and SIGTERM handlers that close graphics before the process ends.
void install_signal_handlers();

}  // namespace platform

// Called by long-running drawing every so often: keeps the window alive (presents,
// handles input) without a measurable cost per call, and gives true once when the
// user pressed Esc to stop the drawing.
bool user_break();
