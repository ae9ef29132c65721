/*
 * Runs the event loop of the program: each pass of service shows a changed screen if a frame is
 * due, pumps backend events into a queue, and hands them to the mouse driver or the console. A
 * frame counts as stale when the screen's generation differs from the one last shown or when it
 * was invalidated. Signals are only noted by their handler and acted on between these steps, so
 * graphics are closed from ordinary code.
 */
#include "platform/system.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"

namespace platform {
namespace {

// Frames are shown at most this often; a wait is cut short when one falls due.
constexpr std::uint64_t kFrameMs = 8;
// An Esc older than this, seen before a long drawing began, does not stop it.
constexpr std::uint64_t kStaleBreakMs = 250;

EventQueue queue;
std::vector<std::uint32_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
std::uint64_t presented_generation = 0;
bool frame_invalid = true;
std::uint64_t last_present_ms = 0;
volatile std::sig_atomic_t pending_signal = 0;

bool frame_stale() { return frame_invalid || screen().generation != presented_generation; }

void present() {
  render_frame(screen(), frame.data());
  int caret_x = 0, caret_y = 0;
  if (console_caret(caret_x, caret_y)) overlay_caret(frame.data(), caret_x, caret_y, shown_colour(screen(), kConsoleColour));
  backend::present(frame.data());
  presented_generation = screen().generation;
  frame_invalid = false;
  last_present_ms = backend::ticks_ms();
}

void present_if_due() {
  if (frame_stale() && backend::ticks_ms() - last_present_ms >= kFrameMs) present();
}

void handle_signal(int sig) { pending_signal = sig; }

void end_on_signal() {
  const int sig = pending_signal;
  if (sig == 0) return;
  closegraph();
  // With the default action restored, raising the signal again ends the process by that signal, as
  // its parent expects to see; the _Exit below is reached only if raise returns.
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
        // end_program does not return, so this case cannot fall through to the mouse.
        end_program(0);
      case EventType::kMouseMove:
      case EventType::kMouseButton:
        mouse_driver_take(event);
        break;
      case EventType::kText:
      case EventType::kKey:
        console_take(event);
        break;
    }
  }
}

}  // namespace

void service(int wait_ms) {
  if (!graphics_active()) return;
  end_on_signal();
  present_if_due();
  int wait = std::max(wait_ms, 0);
  if (frame_stale()) {
    const std::uint64_t since = backend::ticks_ms() - last_present_ms;
    // Sleeps no longer than the rest of the frame time: 3 ms after the last frame, at most 5 ms.
    wait = std::min<int>(wait, since >= kFrameMs ? 0 : static_cast<int>(kFrameMs - since));
  }
  backend::pump(queue, wait);
  // Checked again, since a signal may have come during the wait.
  end_on_signal();
  dispatch();
  present_if_due();
}

void present_now() {
  if (graphics_active() && frame_stale()) present();
}

std::uint64_t now_ms() { return backend::ticks_ms(); }

void invalidate_frame() { frame_invalid = true; }

void end_program(int status) {
  closegraph();
  std::exit(status);
}

void install_signal_handlers() {
  std::signal(SIGINT, handle_signal);
  std::signal(SIGTERM, handle_signal);
}

unsigned break_calls = 0;

bool service_long_drawing() {
  static std::uint64_t last_service_ms = 0;
  const std::uint64_t now = now_ms();
  // A gap this long marks a new drawing, and the Esc taken here is dropped; one that arrives in
  // the service call below still counts.
  if (now - last_service_ms > kStaleBreakMs) take_escape();
  last_service_ms = now;
  service(0);
  return take_escape();
}

}  // namespace platform
