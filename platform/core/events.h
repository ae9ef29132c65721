// SPDX-License-Identifier: MIT
// Input events, as every backend delivers them into the core's queue.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace platform {

enum class EventType {
  kMouseMove,    // pointer at (x, y), in screen pixels
  kMouseButton,  // `button` (0 left, 1 right, 2 middle) went `down` or up at (x, y)
  kText,         // `text`: characters typed, UTF-8
  kKey,          // `key` pressed (`shift` held with it); `repeat` when held down
  kQuit,         // the user closed the window
};

enum class Key {
  kEnter,
  kBackspace,
  kEscape,
  kTab,
  kLeft,
  kRight,
  kUp,
  kDown,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF12,
  kF2,
};

struct Event {
  Event() = default;
  explicit Event(EventType t, std::uint64_t time = 0) : type(t), time_ms(time) {}

  EventType type = EventType::kMouseMove;
  std::uint64_t time_ms = 0;  // on the backend's clock
  int x = 0, y = 0;
  int button = 0;
  bool down = false;
  Key key = Key::kEnter;
  bool shift = false;
  bool repeat = false;
  std::string text;
};

// The events waiting for the core, in order and bounded, so that memory stays flat
// under any flood. A pointer move that follows a move replaces it (only the latest
// position matters). Up to kMaxEvents are kept; beyond that, button changes, Esc and a
// close are still kept up to kMaxEvents + kReserve, and everything else is dropped. A
// close is dropped only right after another.
class EventQueue {
 public:
  static constexpr std::size_t kMaxEvents = 4096;
  static constexpr std::size_t kReserve = 1024;

  void push_back(Event event);
  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }
  Event& front() { return events_.front(); }
  const Event& back() const { return events_.back(); }
  const Event& operator[](std::size_t i) const { return events_[i]; }
  void pop_front() { events_.pop_front(); }
  void clear() { events_.clear(); }
  // How many events were offered to push_back so far, merged and dropped ones included.
  std::uint64_t offered() const { return offered_; }

 private:
  std::deque<Event> events_;
  std::uint64_t offered_ = 0;
};

}  // namespace platform
