// SPDX-License-Identifier: MIT
// Keys answered the moment the core receives them, wherever the program is: at the
// menu, during a read or during a long drawing.
#pragma once

#include "platform/core/events.h"

namespace platform {

using KeyAction = void (*)();

// Makes `action` answer `key` (no action: the key goes its usual way again).
void set_key_action(Key key, KeyAction action);

// Runs the action of a key event, if its key has one; a held key's repeats are taken
// without running it again. True when the event was taken.
bool run_key_action(const Event& event);

}  // namespace platform
