// SPDX-License-Identifier: MIT
// Keys the program's own flow never reads (arrows, function keys; Tab and Enter outside
// a read): the core keeps them here, in order and bounded, for the extras that answer
// them at the menu.
#pragma once

#include "platform/core/events.h"

namespace platform {

// Whether `event` is a command key rather than input for the text console.
bool is_command_key(const Event& event);

// Keeps a command key; the oldest are dropped beyond a small bound.
void command_key_take(const Event& event);

// Gives the oldest command key kept, if any.
bool take_command_key(Event& out);

// Forgets every command key kept.
void clear_command_keys();

}  // namespace platform
