// SPDX-License-Identifier: MIT
#include "platform/core/announce.h"

namespace platform {
namespace {

// Passes announcements straight to one listener; nothing is stored, so those made before it is set
// are lost.
void (*heard_by)(Announcement, const std::string&) = nullptr;

}  // namespace

void announce(Announcement kind, const std::string& utf8) {
  if (heard_by) heard_by(kind, utf8);
}

void listen_to_announcements(void (*listener)(Announcement kind, const std::string& utf8)) { heard_by = listener; }

}  // namespace platform
