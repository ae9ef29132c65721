// SPDX-License-Identifier: MIT
#include "platform/pc/speaker.h"

#include <chrono>
#include <thread>

#include "platform/backends/backend.h"
#include "platform/core/system.h"
#include "platform/pc/graphics.h"

// Plays tones through the backend, with frequency 0 as silence, and waits by plain sleep or, with
// graphics open, by servicing the platform.
void sound(unsigned frequency) { platform::backend().tone(static_cast<int>(frequency)); }

void nosound() { platform::backend().tone(0); }

void delay(unsigned delay_ms) {
  if (!platform::graphics_active()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    return;
  }
  const std::uint64_t deadline = platform::now_ms() + delay_ms;
  // The clock is read again each round because service can return early when an event comes.
  for (std::uint64_t now = platform::now_ms(); now < deadline; now = platform::now_ms())
    platform::service(static_cast<int>(deadline - now));
}
