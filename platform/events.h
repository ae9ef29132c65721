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
  kF5,
  kF6,
  kF7,
  kF12,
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

using EventQueue = std::deque<Event>;

}  // namespace platform
