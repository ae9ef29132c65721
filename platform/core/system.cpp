// SPDX-License-Identifier: MIT
#include "platform/core/system.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "platform/backends/backend.h"
#include "platform/core/activity.h"
#include "platform/core/command_keys.h"
#include "platform/core/key_actions.h"
#include "platform/core/queue_report.h"
#include "platform/core/signal_wakeup.h"
#include "platform/core/title_notice.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/rect.h"
#include "platform/pixels/screen.h"

namespace platform {
namespace {

// An Esc older than this, seen before a long drawing began, does not stop it.
constexpr std::uint64_t kStaleBreakMs = 250;

struct CaretState {
  bool shown = false;
  int x = 0, y = 0;
  bool operator!=(const CaretState& o) const { return shown != o.shown || (shown && (x != o.x || y != o.y)); }
};

void ignore_event(const Event&) {}
bool never() { return false; }
bool no_caret(int&, int&) { return false; }
void nothing_to_close() {}

Clients clients{ignore_event, ignore_event, never, no_caret, never, nothing_to_close};
bool presenting = false;
EventQueue queue;
std::uint64_t presented_generation = 0;
CaretState presented_caret;
bool first_frame = true;
bool caret_may_have_changed = true;
std::uint64_t last_present_ms = 0;
std::uint64_t frame_ms = 16;  // at most one frame per display refresh
volatile std::sig_atomic_t pending_signal = 0;

CaretState caret_now() {
  CaretState c;
  c.shown = clients.caret(c.x, c.y);
  return c;
}

bool frame_stale() {
  return first_frame || screen().generation != presented_generation || !screen().changed.empty() ||
         (caret_may_have_changed && caret_now() != presented_caret);
}

// Hands the backend what changed since the last frame: the screen's changed area and
// the cells the caret left or entered.
void present() {
  Frame frame;
  frame.screen = &screen();
  frame.changed = screen().take_changed();
  const CaretState caret = caret_now();
  if (caret != presented_caret) {
    if (presented_caret.shown) frame.changed.add(caret_area(presented_caret.x, presented_caret.y));
    if (caret.shown) frame.changed.add(caret_area(caret.x, caret.y));
  }
  if (first_frame) frame.changed = Screen::kWhole;
  frame.caret = caret.shown;
  frame.caret_x = caret.x;
  frame.caret_y = caret.y;
  if (!frame.changed.empty()) backend().present(frame);
  // The display's rate is asked once the window shows something: the question takes a
  // round trip, and the first frame never waits for a refresh.
  if (first_frame) {
    const int hz = backend().refresh_hz();
    frame_ms = static_cast<std::uint64_t>(1000 / std::clamp(hz > 0 ? hz : 60, 24, 1000));
  }
  presented_generation = screen().generation;
  presented_caret = caret;
  first_frame = false;
  caret_may_have_changed = false;
  last_present_ms = backend().ticks_ms();
}

// The first frame shows as soon as it is asked for; later ones at most once a refresh.
bool present_due() { return first_frame || backend().ticks_ms() - last_present_ms >= frame_ms; }

void present_if_due() {
  if (frame_stale() && present_due()) present();
}

void handle_signal(int sig) {
  pending_signal = sig;
  signal_wakeup();  // a backend asleep in its event wait answers at once
}

void end_on_signal() {
  const int sig = pending_signal;
  if (sig == 0) return;
  clients.close();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  std::_Exit(128 + sig);
}

void dispatch() {
  while (!queue.empty()) {
    const Event event = std::move(queue.front());
    queue.pop_front();
    switch (event.type) {
      case EventType::kQuit:
        end_program(0);
      case EventType::kMouseMove:
      case EventType::kMouseButton:
        clients.take_pointer(event);
        break;
      case EventType::kText:
      case EventType::kKey:
        if (run_key_action(event)) break;
        if (event.type == EventType::kKey && (event.key == Key::kTab || event.key == Key::kEnter) && clients.reading())
          clients.take_keyboard(event);
        else if (is_command_key(event)) command_key_take(event);
        else clients.take_keyboard(event);
        break;
    }
  }
}

}  // namespace

void service(int wait_ms) {
  if (!presenting) return;
  // A long drawing never waits: a wait means it is over.
  if (wait_ms > 0 && activity() == Activity::kDrawing) set_activity(Activity::kIdle);
  end_on_signal();
  present_if_due();
  int wait = std::max(wait_ms, 0);
  if (frame_stale()) {
    const std::uint64_t since = backend().ticks_ms() - last_present_ms;
    wait = std::min<int>(wait, present_due() ? 0 : static_cast<int>(frame_ms - since));
  }
  backend().pump(queue, wait);
  note_queue_length("events", queue.size());
  end_on_signal();
  dispatch();
  expire_title_notice();
  present_if_due();
}

void present_now() {
  if (presenting && frame_stale()) present();
}

std::uint64_t now_ms() { return backend().ticks_ms(); }

void invalidate_frame() { caret_may_have_changed = true; }

void start_presenting(const Clients& connected) {
  clients = connected;
  presenting = true;
  first_frame = true;
  caret_may_have_changed = true;
  presented_caret = CaretState{};
  last_present_ms = 0;
}

void stop_presenting() { presenting = false; }

void end_program(int status) {
  clients.close();
  std::exit(status);
}

void install_signal_handlers() {
  std::signal(SIGINT, handle_signal);
  std::signal(SIGTERM, handle_signal);
  // A closed pipe on standard output fails the write that reports a saved picture; it
  // must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
}

unsigned break_calls = 0;

bool service_long_drawing() {
  static std::uint64_t last_service_ms = 0;
  const std::uint64_t now = now_ms();
  if (now - last_service_ms > kStaleBreakMs) clients.take_escape();
  last_service_ms = now;
  set_activity(Activity::kDrawing);
  service(0);
  return clients.take_escape();
}

}  // namespace platform
