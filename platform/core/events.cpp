// SPDX-License-Identifier: MIT
#include "platform/core/events.h"

namespace platform {
namespace {

// Events whose loss the user would notice beyond a missed keystroke: a button left
// down or up, a drawing that cannot be stopped, a window that cannot be closed.
bool kept_when_full(const Event& e) {
  return e.type == EventType::kMouseButton || e.type == EventType::kQuit ||
         (e.type == EventType::kKey && e.key == Key::kEscape);
}

}  // namespace

void EventQueue::push_back(Event event) {
  ++offered_;
  if (event.type == EventType::kMouseMove && !events_.empty() && events_.back().type == EventType::kMouseMove) {
    events_.back() = std::move(event);
    return;
  }
  const bool repeated_close =
      event.type == EventType::kQuit && !events_.empty() && events_.back().type == EventType::kQuit;
  const bool fits = events_.size() < kMaxEvents ||
                    (kept_when_full(event) && events_.size() < kMaxEvents + kReserve) ||
                    (event.type == EventType::kQuit && !repeated_close);
  if (fits) events_.push_back(std::move(event));
}

}  // namespace platform
