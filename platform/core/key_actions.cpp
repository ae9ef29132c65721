// SPDX-License-Identifier: MIT
#include "platform/core/key_actions.h"

#include <map>

namespace platform {
namespace {

// Holds at most one action per key, looked up as key events arrive.
std::map<Key, KeyAction> actions;

}  // namespace

void set_key_action(Key key, KeyAction action) {
  if (action) actions[key] = action;
  else actions.erase(key);
}

bool run_key_action(const Event& event) {
  if (event.type != EventType::kKey) return false;
  const auto found = actions.find(event.key);
  if (found == actions.end()) return false;
  // A repeat still returns true, so dispatch does not pass it on.
  if (!event.repeat) found->second();
  return true;
}

}  // namespace platform
