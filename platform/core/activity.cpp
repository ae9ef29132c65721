// SPDX-License-Identifier: MIT
#include "platform/core/activity.h"

namespace platform {
namespace {

// Keeps one current activity and tells one listener when it changes.
Activity current = Activity::kIdle;
void (*heard_by)(Activity) = nullptr;

}  // namespace

void set_activity(Activity now) {
  if (now == current) return;
  // Stored before the call, so a listener asking activity() gets the new value.
  current = now;
  if (heard_by) heard_by(now);
}

Activity activity() { return current; }

void listen_to_activity(void (*listener)(Activity now)) { heard_by = listener; }

}  // namespace platform
