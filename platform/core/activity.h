// SPDX-License-Identifier: MIT
// What the program is doing for its user right now, for a display that shows controls
// to match (the page's keypad while a number is read, its Esc while a plot runs).
#pragma once

namespace platform {

enum class Activity {
  kIdle,     // waiting at the menu, or busy with nothing the user can answer
  kReading,  // a read waits for a typed line
  kDrawing,  // a long drawing runs, and Esc stops it
};

// Records the activity; the listener hears of each change once.
void set_activity(Activity now);

Activity activity();

// Who hears of changes: at most one, or none (nullptr).
void listen_to_activity(void (*listener)(Activity now));

}  // namespace platform
