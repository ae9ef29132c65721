// SPDX-License-Identifier: MIT
// What the program tells a user who follows it without seeing the screen: short
// announcements (a prompt, an answer, the end of a plot) and a description of what the
// screen shows now. A display that can pass them on (the page's live region and the
// canvas's accessible name) listens; the others have no listener and drop them.
#pragma once

#include <string>

namespace platform {

enum class Announcement {
  kSay,       // said once, politely, after what is being said
  kDescribe,  // what the screen shows now, until the next description
};

// Hands `utf8` to the listener, if there is one.
void announce(Announcement kind, const std::string& utf8);

// Who hears: at most one, or none (nullptr).
void listen_to_announcements(void (*listener)(Announcement kind, const std::string& utf8));

}  // namespace platform
