// SPDX-License-Identifier: MIT
#include "platform/core/command_keys.h"

#include <deque>

namespace platform {
namespace {

// A held key repeats about 30 times a second; more than this waiting is stale.
constexpr std::size_t kMaxKept = 16;

std::deque<Event> kept;

}  // namespace

bool is_command_key(const Event& event) {
  if (event.type != EventType::kKey) return false;
  switch (event.key) {
    case Key::kLeft:
    case Key::kRight:
    case Key::kUp:
    case Key::kDown:
    case Key::kF4:
    case Key::kF5:
    case Key::kF6:
    case Key::kF7:
    case Key::kF8:
    case Key::kF9:
    case Key::kF12:
    case Key::kTab:    // at the menu; while a read waits it is white space for the console
    case Key::kEnter:  // at the menu; while a read waits it ends the line
      return true;
    default:
      return false;
  }
}

void command_key_take(const Event& event) {
  if (kept.size() == kMaxKept) kept.pop_front();
  kept.push_back(event);
}

bool take_command_key(Event& out) {
  if (kept.empty()) return false;
  out = std::move(kept.front());
  kept.pop_front();
  return true;
}

void clear_command_keys() { kept.clear(); }

}  // namespace platform
