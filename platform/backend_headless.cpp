// Headless backend: no window, a virtual clock and a scripted user (see headless.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/screen.h"

namespace headless {
namespace {

// How long past the script's last step the program may go on waiting.
constexpr std::uint64_t kPatienceMs = 10000;

// State of one run, shared by the script-side functions and the backend functions at the end.
// start() replaces it as a whole.
struct HeadlessState {
  // The virtual clock. Within a run only pump moves it, so time stands still while the program
  // computes.
  std::uint64_t now_ms = 0;
  std::uint64_t script_end_ms = 0;
  std::deque<Script::Step> script;
  std::vector<Snapshot> snapshots;
  std::vector<std::uint32_t> frame;
  int frames = 0;
  bool cursor_visible = false;
  bool open = false;
  // Empty means that open succeeds.
  std::string fail_reason;
  // The last entry has end_ms at UINT64_MAX while its tone still sounds.
  std::vector<Tone> tones;
};

HeadlessState state;

// Looks only at the front of the script, so it relies on start() having sorted the steps by time.
// Snapshot steps are carried out here and never reach the program's queue.
void deliver_due(platform::EventQueue& queue) {
  while (!state.script.empty() && state.script.front().event.time_ms <= state.now_ms) {
    Script::Step step = std::move(state.script.front());
    state.script.pop_front();
    if (!step.snapshot.empty()) {
      // Taken from the screen itself, not from the last presented frame, so it includes drawing
      // not yet presented.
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

// Stamps the event with the script's clock and pointer position, then advances the clock by the
// gap. With the clock at 100 and a gap of 10, click() yields events at 100, 110 and 120 and leaves
// the clock at 130.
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

// Groups plain characters into one text event and breaks the group at each control key. "ab\nc"
// becomes text "ab", Enter, text "c", each one gap apart.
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
    if (c == '\n' || c == '\b' || c == '\x1b') {
      // Pending text goes out first, to keep the typed order.
      flush();
      platform::Event e(platform::EventType::kKey);
      e.key = c == '\n' ? platform::Key::kEnter : c == '\b' ? platform::Key::kBackspace : platform::Key::kEscape;
      add(e);
    } else {
      run.push_back(c);
    }
  }
  flush();
  return *this;
}

Script& Script::close_window() { return add(platform::Event(platform::EventType::kQuit)); }

// The event only carries the time; the non-empty name is what marks the step as a snapshot. No gap
// is added, so the next event may share its time and still comes after it.
Script& Script::snapshot(std::string name) {
  steps_.push_back({platform::Event(platform::EventType::kMouseMove, clock_ms_), std::move(name)});
  return *this;
}

void start(const Script& script) {
  // A failure requested before start() must survive the reset.
  const std::string fail_reason = state.fail_reason;
  state = HeadlessState{};
  state.fail_reason = fail_reason;
  state.script.assign(script.steps().begin(), script.steps().end());
  // at() can set the clock back, so steps may be out of order. The stable sort keeps steps of
  // equal time as written, for example a press before its release when the gap is 0.
  std::stable_sort(state.script.begin(), state.script.end(),
                   [](const Script::Step& a, const Script::Step& b) { return a.event.time_ms < b.event.time_ms; });
  if (!state.script.empty()) state.script_end_ms = state.script.back().event.time_ms;
}

void fail_next_open(std::string reason) { state.fail_reason = std::move(reason); }
std::uint64_t now_ms() { return state.now_ms; }
const std::vector<Snapshot>& snapshots() { return state.snapshots; }

// Returns the first match, or null. The pointer refers into the vector, so a later snapshot or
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

}  // namespace headless

namespace platform::backend {

using headless::kPatienceMs;
using headless::state;

bool open(std::string& reason) {
  if (!state.fail_reason.empty()) {
    reason = state.fail_reason;
    // The failure is used up, so the next attempt succeeds.
    state.fail_reason.clear();
    return false;
  }
  state.open = true;
  return true;
}

void close() {
  state.open = false;
  state.cursor_visible = false;
}

void present(const std::uint32_t* pixels) {
  state.frame.assign(pixels, pixels + kScreenWidth * kScreenHeight);
  ++state.frames;
}

void pump(EventQueue& queue, int timeout_ms) {
  const std::size_t before = queue.size();
  headless::deliver_due(queue);
  if (timeout_ms <= 0) {
    // Even a poll costs one millisecond; otherwise a program that polls in a loop would never
    // reach the next step.
    ++state.now_ms;
    return;
  }
  // Events were already due, so no time passes. A snapshot alone adds nothing to the queue, and
  // the wait goes on.
  if (queue.size() != before) return;
  if (state.script.empty()) {
    // Timed waits go on; a program still waiting long after the script ended waits for
    // input that will never come.
    state.now_ms += static_cast<std::uint64_t>(timeout_ms);
    // The subtraction cannot wrap, since the script empties only once the clock has reached its
    // last step. With a last step at 500, waiting is tolerated up to 10500.
    if (state.now_ms - state.script_end_ms > kPatienceMs) {
      std::fprintf(stderr, "headless: the script has ended while the program waits for input\n");
      std::fflush(stderr);
      std::_Exit(99);
    }
    return;
  }
  // Jumps to the next step or the timeout, whichever is earlier. From 100 with a timeout of 50, a
  // step at 120 is delivered at 120; one at 400 leaves the clock at 150 with nothing delivered.
  state.now_ms = std::min(state.script.front().event.time_ms, state.now_ms + timeout_ms);
  headless::deliver_due(queue);
}

std::uint64_t ticks_ms() { return state.now_ms; }

void set_cursor_visible(bool visible) { state.cursor_visible = visible; }

void warp_pointer(int, int) {}

void tone(int hz) {
  // A sounding tone is ended before another starts, so at most one is open. A call with 0 only
  // ends it.
  if (!state.tones.empty() && state.tones.back().end_ms == UINT64_MAX) state.tones.back().end_ms = state.now_ms;
  if (hz > 0) state.tones.push_back({hz, state.now_ms, UINT64_MAX});
}

}  // namespace platform::backend
