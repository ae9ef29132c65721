// SPDX-License-Identifier: MIT
// Headless backend: no window, a virtual clock and a scripted user (see headless.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/backends/backend.h"
#include "platform/backends/headless.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/screen.h"

namespace headless {
namespace {

// How long past the script's last step the program may go on waiting.
constexpr std::uint64_t kPatienceMs = 10000;

struct HeadlessState {
  std::uint64_t now_ms = 0;
  // The time of the latest step after sorting, from which pump measures how long the program has
  // waited in vain.
  std::uint64_t script_end_ms = 0;
  std::deque<Script::Step> script;
  std::vector<Snapshot> snapshots;
  // Carried over from frame to frame, since present rewrites just the changed areas.
  std::vector<std::uint32_t> frame;
  int frames = 0;
  bool cursor_visible = false;
  bool open = false;
  std::string fail_reason;
  std::vector<Tone> tones;
  std::string title = "VERTAMO";
  bool check_frames = false;
  int frame_mismatches = 0;
  std::vector<float> sound;
  int sound_rate = 0;
  std::uint64_t sound_start_ms = 0;
};

HeadlessState state;

// Hands over the steps whose time has come. Looking at the front alone is enough because start()
// sorted the script. A step with a name records the screen at that moment and puts nothing in the
// queue.
void deliver_due(platform::EventQueue& queue) {
  while (!state.script.empty() && state.script.front().event.time_ms <= state.now_ms) {
    Script::Step step = std::move(state.script.front());
    state.script.pop_front();
    if (!step.snapshot.empty()) {
      const auto& pixels = platform::screen().pixels;
      state.snapshots.push_back({step.snapshot, state.now_ms, {pixels.begin(), pixels.end()},
                                 platform::screen().generation, state.cursor_visible});
    } else {
      queue.push_back(std::move(step.event));
    }
  }
}

}  // namespace

Script& Script::at(std::uint64_t ms) {
  clock_ms_ = ms;
  return *this;
}
Script& Script::wait(std::uint64_t ms) {
  clock_ms_ += ms;
  return *this;
}
Script& Script::gap(std::uint64_t ms) {
  gap_ms_ = ms;
  return *this;
}

// Overwrites the event's time and position with the script's own, then moves the clock on by the
// gap: at 100 with a gap of 20, this event gets 100 and the next one 120.
Script& Script::add(platform::Event event) {
  event.time_ms = clock_ms_;
  event.x = x_;
  event.y = y_;
  steps_.push_back({std::move(event), {}});
  clock_ms_ += gap_ms_;
  return *this;
}

Script& Script::move(int x, int y) {
  x_ = x, y_ = y;
  return add(platform::Event(platform::EventType::kMouseMove));
}

Script& Script::press(int button) {
  platform::Event e(platform::EventType::kMouseButton);
  e.button = button;
  e.down = true;
  return add(e);
}

Script& Script::release(int button) {
  platform::Event e(platform::EventType::kMouseButton);
  e.button = button;
  return add(e);
}

Script& Script::click(int x, int y, int button) { return move(x, y).press(button).release(button); }

// Plain characters are gathered into one text event, and a control character ends the run: "ab\nc"
// becomes text "ab", Enter, text "c", so three gaps pass rather than four.
Script& Script::type(std::string_view text) {
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    platform::Event e(platform::EventType::kText);
    e.text = run;
    add(e);
    run.clear();
  };
  for (const char c : text) {
    if (c == '\n' || c == '\b' || c == '\x1b' || c == '\t') {
      flush();
      platform::Event e(platform::EventType::kKey);
      e.key = c == '\n'   ? platform::Key::kEnter
              : c == '\b' ? platform::Key::kBackspace
              : c == '\t' ? platform::Key::kTab
                          : platform::Key::kEscape;
      add(e);
    } else {
      run.push_back(c);
    }
  }
  flush();
  return *this;
}

Script& Script::key(platform::Key key, bool shift) {
  platform::Event e(platform::EventType::kKey);
  e.key = key;
  e.shift = shift;
  return add(e);
}

Script& Script::close_window() { return add(platform::Event(platform::EventType::kQuit)); }

// Does not advance the clock. The name must not be empty, because deliver_due tells a snapshot by
// it and would otherwise queue the mouse move.
Script& Script::snapshot(std::string name) {
  steps_.push_back({platform::Event(platform::EventType::kMouseMove, clock_ms_), std::move(name)});
  return *this;
}

// Resets everything a former run left behind, except a pending open failure and the frame check,
// which may therefore be set before the start.
void start(const Script& script) {
  const std::string fail_reason = state.fail_reason;
  const bool check_frames = state.check_frames;
  state = HeadlessState{};
  state.fail_reason = fail_reason;
  state.check_frames = check_frames;
  state.script.assign(script.steps().begin(), script.steps().end());
  // at() can set the clock back, so steps may be out of order. The sort must be stable: a click's
  // events with no gap, or a snapshot after an event of the same time, keep their order.
  std::stable_sort(state.script.begin(), state.script.end(),
                   [](const Script::Step& a, const Script::Step& b) { return a.event.time_ms < b.event.time_ms; });
  if (!state.script.empty()) state.script_end_ms = state.script.back().event.time_ms;
}

void fail_next_open(std::string reason) { state.fail_reason = std::move(reason); }
std::uint64_t now_ms() { return state.now_ms; }
const std::vector<Snapshot>& snapshots() { return state.snapshots; }

// Returns the first match or null. The pointer refers into the vector, so a later snapshot or
// start() can invalidate it.
const Snapshot* find_snapshot(std::string_view name) {
  for (const Snapshot& s : state.snapshots)
    if (s.name == name) return &s;
  return nullptr;
}

const std::vector<std::uint32_t>& last_frame() { return state.frame; }
int frames_presented() { return state.frames; }
bool cursor_visible() { return state.cursor_visible; }
bool is_open() { return state.open; }
const std::vector<Tone>& tones() { return state.tones; }
const std::string& title() { return state.title; }
void check_every_frame(bool on) { state.check_frames = on; }
int frame_mismatches() { return state.frame_mismatches; }
const std::vector<float>& sound() { return state.sound; }
int sound_rate() { return state.sound_rate; }

}  // namespace headless

namespace {

using headless::kPatienceMs;
using headless::state;
using namespace platform;

bool open(std::string& reason) {
  // The failure works once: the reason is cleared, so the next attempt succeeds.
  if (!state.fail_reason.empty()) {
    reason = state.fail_reason;
    state.fail_reason.clear();
    return false;
  }
  state.open = true;
  return true;
}

// The last frame, tones and snapshots stay readable after closing.
void close() {
  state.open = false;
  state.cursor_visible = false;
}

// Keeps the shown picture as 0xAARRGGBB pixels, converting only the changed area.
void present(const Frame& frame) {
  state.frame.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  std::uint32_t colours[kColours];
  shown_colours(*frame.screen, colours);
  for (const Rect& area : frame.changed) convert_area(frame, colours, area, state.frame.data(), kScreenWidth);
  ++state.frames;
  if (!state.check_frames) return;
  // Converts the whole screen afresh. A difference from the picture built up piece by piece means
  // that something changed outside the areas the frame reported.
  std::vector<std::uint32_t> whole(state.frame.size());
  convert_area(frame, colours, Screen::kWhole, whole.data(), kScreenWidth);
  if (whole != state.frame) ++state.frame_mismatches;
}

void pump(EventQueue& queue, int timeout_ms) {
  const std::uint64_t before = queue.offered();
  headless::deliver_due(queue);
  if (timeout_ms <= 0) {
    // A poll costs one millisecond, so a loop that never waits still reaches the next step.
    ++state.now_ms;
    return;
  }
  // A snapshot alone leaves the count as it was, so the wait goes on.
  if (queue.offered() != before) return;
  if (state.script.empty()) {
    // Timed waits go on; a program still waiting long after the script ended waits for
    // input that will never come.
    state.now_ms += static_cast<std::uint64_t>(timeout_ms);
    // The subtraction cannot wrap, as an empty script means its last step was already due. With an
    // end at 500, the exit comes once the clock passes 10500.
    if (state.now_ms - state.script_end_ms > kPatienceMs) {
      std::fprintf(stderr, "headless: the script has ended while the program waits for input\n");
      std::fflush(stderr);
      std::_Exit(99);
    }
    return;
  }
  // Jumps to the next step or the end of the wait, whichever is earlier: from 100 with a timeout
  // of 50, a step at 120 gives 120, one at 200 gives 150.
  state.now_ms = std::min(state.script.front().event.time_ms, state.now_ms + timeout_ms);
  headless::deliver_due(queue);
}

std::uint64_t ticks_ms() { return state.now_ms; }

void set_cursor_visible(bool visible) { state.cursor_visible = visible; }

void warp_pointer(int, int) {}

// UINT64_MAX marks the tone still sounding. A new tone or a stop gives it its end first.
void tone(int hz) {
  if (!state.tones.empty() && state.tones.back().end_ms == UINT64_MAX) state.tones.back().end_ms = state.now_ms;
  if (hz > 0) state.tones.push_back({hz, state.now_ms, UINT64_MAX});
}

void play(const float* samples, std::size_t count, int rate) {
  state.sound.assign(samples, samples + count);
  state.sound_rate = rate;
  state.sound_start_ms = state.now_ms;
}

bool playing() {
  // Multiplied out to avoid rounding in a division: 4000 samples at 8000 hertz play while the
  // elapsed time is under 500 ms.
  return !state.sound.empty() && state.sound_rate > 0 &&
         (state.now_ms - state.sound_start_ms) * static_cast<std::uint64_t>(state.sound_rate) <
             state.sound.size() * 1000;
}

void set_title(const char* title) { state.title = title; }

// A virtual display shows no icon.
void set_icon(const std::uint32_t*, int) {}

// The virtual display refreshes every 8 ms of its clock.
int refresh_hz() { return 125; }

}  // namespace

const platform::Backend& platform::headless_backend() {
  // Filled by position, so the order must follow the fields of Backend.
  static const Backend table{open,       close, present,  pump,      ticks_ms,  set_cursor_visible,
                             warp_pointer, tone, play,   playing,   set_title, refresh_hz,
                             set_icon};
  return table;
}
