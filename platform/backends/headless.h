// SPDX-License-Identifier: MIT
// The headless backend's controls: a scripted user on a virtual clock, and what the
// program showed. Time passes only while the program waits (a wait jumps to the next
// scripted event) and by 1 ms per look at the input without waiting, so runs are
// exactly repeatable and never sleep. A program that still waits for input 10 s of
// virtual time after the script's last step ends with status 99.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/events.h"

namespace headless {

// A scripted user. Each step happens at the script's clock, which then moves on by
// `gap_ms` (10 ms unless changed), so a script reads in the order a user acts.
class Script {
 public:
  Script& at(std::uint64_t ms);    // sets the script's clock
  Script& wait(std::uint64_t ms);  // moves it on
  Script& gap(std::uint64_t ms);
  Script& move(int x, int y);
  Script& press(int button = 0);
  Script& release(int button = 0);
  Script& click(int x, int y, int button = 0);  // move, press, release
  // Typed text, UTF-8: '\n' is Enter, '\b' Backspace, '\x1b' Esc and '\t' Tab.
  Script& type(std::string_view text);
  // A key that is not text (arrows, function keys, Tab), with Shift held or not.
  Script& key(platform::Key key, bool shift = false);
  Script& close_window();
  // Records the screen's colour indices when the program next looks at the input.
  Script& snapshot(std::string name);

  struct Step {
    platform::Event event;
    std::string snapshot;  // non-empty: a snapshot instead of an event
  };
  const std::vector<Step>& steps() const { return steps_; }

 private:
  Script& add(platform::Event event);
  std::vector<Step> steps_;
  std::uint64_t clock_ms_ = 0, gap_ms_ = 10;
  int x_ = 0, y_ = 0;
};

struct Snapshot {
  std::string name;
  std::uint64_t time_ms;
  std::vector<std::uint8_t> pixels;  // 640 x 480 colour indices
  std::uint64_t drawing_count;       // drawing operations so far (the screen's generation)
  bool cursor_visible;
};

struct Tone {
  int hz;
  std::uint64_t start_ms, end_ms;
};

// Restarts the clock at 0 with a new script, forgetting all that was recorded.
void start(const Script& script);

// Makes the next open fail with `reason`.
void fail_next_open(std::string reason);

std::uint64_t now_ms();
const std::vector<Snapshot>& snapshots();
const Snapshot* find_snapshot(std::string_view name);
// The last frame presented (0xAARRGGBB), empty before the first.
const std::vector<std::uint32_t>& last_frame();
int frames_presented();
bool cursor_visible();
bool is_open();
const std::vector<Tone>& tones();
// The window title the program set last ("VERTAMO" at start).
const std::string& title();
// With checking on, every present also converts the whole screen and counts the frames
// whose incrementally kept picture differs from it.
void check_every_frame(bool on);
int frame_mismatches();
// The last sound the program played, and its sample rate.
const std::vector<float>& sound();
int sound_rate();

}  // namespace headless
