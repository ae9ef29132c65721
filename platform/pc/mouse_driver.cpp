// SPDX-License-Identifier: MIT
#include "platform/pc/mouse_driver.h"

#include <algorithm>

#include "platform/backends/backend.h"
#include "platform/core/queue_report.h"
#include "platform/core/system.h"
#include "platform/pc/dos.h"
#include "platform/pixels/screen.h"

namespace platform {
namespace {

constexpr int kButtons = 3;
constexpr std::uint16_t kPresent = 0xFFFF;
// A status or release query that finds nothing new waits this long for an event, so
// that a program polling without pause does not spin a CPU core.
constexpr int kIdleWaitMs = 25;
// At most this many pointer events wait for a query; beyond, the oldest are applied at
// once, as a driver updating itself in real time would have, so none is lost.
constexpr std::size_t kMaxPending = 256;
// After this long with no event, nothing drawn and no sound, the program is only
// waiting for the user: such a query sleeps until an event comes, waking this seldom.
constexpr std::uint64_t kQuietAfterMs = 2000;
constexpr int kQuietWaitMs = 2000;
// Queries this far apart mean the program was busy in between; events from that time
// are applied all at once, as a driver updating itself in real time would have.
constexpr std::uint64_t kBusyGapMs = 50;

struct ButtonCounts {
  std::uint16_t presses = 0, releases = 0;
  int press_x = 0, press_y = 0, release_x = 0, release_y = 0;
};

struct DriverState {
  int x = kScreenWidth / 2, y = kScreenHeight / 2;
  int min_x = 0, max_x = kScreenWidth - 1, min_y = 0, max_y = kScreenHeight - 1;
  std::uint16_t buttons = 0;
  ButtonCounts counts[kButtons];
  int hide_level = -1;  // the cursor shows at 0
  EventQueue pending;  // consecutive moves merged
  std::uint64_t last_query_ms = 0;
  std::uint64_t quiet_generation = 0;  // the screen's drawing count through the quiet spell
  std::uint64_t quiet_since_ms = 0;    // when the last event came or drawing was seen
  bool cursor_shown = false;
};

DriverState driver;

void clamp_position() {
  driver.x = std::clamp(driver.x, driver.min_x, driver.max_x);
  driver.y = std::clamp(driver.y, driver.min_y, driver.max_y);
}

void sync_cursor() {
  const bool shown = driver.hide_level >= 0;
  if (shown != driver.cursor_shown) {
    driver.cursor_shown = shown;
    backend().set_cursor_visible(shown);
  }
}

void apply(const Event& e) {
  driver.x = e.x;
  driver.y = e.y;
  clamp_position();
  if (e.type != EventType::kMouseButton || e.button < 0 || e.button >= kButtons) return;
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << e.button);
  ButtonCounts& c = driver.counts[e.button];
  if (e.down && !(driver.buttons & bit)) {
    driver.buttons |= bit;
    ++c.presses;
    c.press_x = driver.x, c.press_y = driver.y;
  } else if (!e.down && (driver.buttons & bit)) {
    driver.buttons &= static_cast<std::uint16_t>(~bit);
    ++c.releases;
    c.release_x = driver.x, c.release_y = driver.y;
  }
}

// Applies the events that have come in. While the program polls, at most one button
// change is applied per query, so that every press, however short, is seen down by a
// query before its release; after a busy spell everything is applied.
bool apply_pending() {
  const std::uint64_t now = now_ms();
  const bool busy = now - driver.last_query_ms > kBusyGapMs;
  driver.last_query_ms = now;
  bool applied = false, button_changed = false;
  while (!driver.pending.empty()) {
    const Event& e = driver.pending.front();
    if (e.type == EventType::kMouseButton) {
      if (button_changed && !busy) break;
      button_changed = true;
    }
    apply(e);
    driver.pending.pop_front();
    applied = true;
  }
  return applied;
}

// Brings the state up to date before a query answers.
void refresh(bool may_wait) {
  service(0);
  const std::uint64_t now = now_ms();
  if (screen().generation != driver.quiet_generation) driver.quiet_since_ms = now;
  driver.quiet_generation = screen().generation;
  const bool applied = apply_pending();
  if (applied || !driver.pending.empty()) driver.quiet_since_ms = now;
  if (applied || !may_wait || !driver.pending.empty()) return;
  const bool quiet = now - driver.quiet_since_ms >= kQuietAfterMs && !backend().playing();
  service(quiet ? kQuietWaitMs : kIdleWaitMs);
  driver.last_query_ms = now_ms();  // time spent waiting here is not busy time
  apply_pending();
}

void reset_state() {
  EventQueue pending = std::move(driver.pending);
  const int x = driver.x, y = driver.y;
  const std::uint16_t buttons = driver.buttons;
  driver = DriverState{};
  // The pointer is the system's: reset keeps where it is and which buttons are down.
  driver.pending = std::move(pending);
  driver.x = x, driver.y = y;
  driver.buttons = buttons;
  driver.last_query_ms = now_ms();
  driver.cursor_shown = true;
  sync_cursor();
}

void answer_counts(MouseRegisters& r, bool presses) {
  refresh(true);
  r.ax = driver.buttons;
  const int button = r.bx;
  if (button < 0 || button >= kButtons) {
    r.bx = 0;
    return;
  }
  ButtonCounts& c = driver.counts[button];
  std::uint16_t& count = presses ? c.presses : c.releases;
  r.bx = count;
  count = 0;
  r.cx = static_cast<std::uint16_t>(presses ? c.press_x : c.release_x);
  r.dx = static_cast<std::uint16_t>(presses ? c.press_y : c.release_y);
}

void set_range(int& low, int& high, std::uint16_t a, std::uint16_t b) {
  const int lo = static_cast<std::int16_t>(a), hi = static_cast<std::int16_t>(b);
  low = std::min(lo, hi);
  high = std::max(lo, hi);
  clamp_position();
}

}  // namespace

void mouse_driver_call(MouseRegisters& r) {
  switch (r.ax) {
    case 0x00:  // reset and presence report
    case 0x21:  // software reset
      reset_state();
      r.ax = kPresent;
      r.bx = 2;
      break;
    case 0x01:  // show cursor
      if (driver.hide_level < 0) ++driver.hide_level;
      sync_cursor();
      break;
    case 0x02:  // hide cursor
      --driver.hide_level;
      sync_cursor();
      break;
    case 0x03:  // pointer position and buttons
      refresh(false);
      r.bx = driver.buttons;
      r.cx = static_cast<std::uint16_t>(driver.x);
      r.dx = static_cast<std::uint16_t>(driver.y);
      break;
    case 0x04:  // set pointer position
      driver.x = static_cast<std::int16_t>(r.cx);
      driver.y = static_cast<std::int16_t>(r.dx);
      clamp_position();
      backend().warp_pointer(driver.x, driver.y);
      break;
    case 0x05:  // button press information
      answer_counts(r, true);
      break;
    case 0x06:  // button release information
      answer_counts(r, false);
      break;
    case 0x07:  // horizontal range
      set_range(driver.min_x, driver.max_x, r.cx, r.dx);
      break;
    case 0x08:  // vertical range
      set_range(driver.min_y, driver.max_y, r.cx, r.dx);
      break;
    default:
      break;
  }
}

void mouse_driver_take(const Event& event) {
  driver.pending.push_back(event);
  note_queue_length("pointer", driver.pending.size());
  while (driver.pending.size() > kMaxPending) {
    apply(driver.pending.front());
    driver.pending.pop_front();
  }
}

std::size_t mouse_driver_pending() { return driver.pending.size(); }

void mouse_driver_start() {
  driver = DriverState{};
  driver.cursor_shown = true;
  sync_cursor();
}

}  // namespace platform

void intr(int intno, REGPACK* preg) {
  if (intno != 0x33 || !preg) return;
  platform::MouseRegisters r{preg->r_ax, preg->r_bx, preg->r_cx, preg->r_dx};
  platform::mouse_driver_call(r);
  preg->r_ax = r.ax, preg->r_bx = r.bx, preg->r_cx = r.cx, preg->r_dx = r.dx;
}

void geninterrupt(int intno, std::uint16_t ax, std::uint16_t cx, std::uint16_t dx) {
  if (intno != 0x33) return;
  platform::MouseRegisters r{ax, 0, cx, dx};
  platform::mouse_driver_call(r);
}
