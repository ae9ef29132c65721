// SPDX-License-Identifier: MIT
// Waking a backend that sleeps in its event wait when a signal comes in: a signal
// handler may not call into the display library, so it writes a byte to a pipe, and a
// watcher thread hands the wake-up on.
#pragma once

namespace platform {

// Calls `wake` (from the watcher thread) after each signal_wakeup; null stops it.
// `wake` must be safe to call from another thread.
void on_signal_wakeup(void (*wake)());

// The watcher thread's loop: a wake-up for each byte read from `fd`, until the pipe is
// closed or a read fails for any reason other than an interrupting signal.
void watch_wakeups(int fd);

// Async-signal-safe: asks for the wake-up set by on_signal_wakeup.
void signal_wakeup();

}  // namespace platform
