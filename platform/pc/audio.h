// SPDX-License-Identifier: MIT
// Sampled sound through the backend's audio path.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Plays 16-bit mono samples at `rate` hertz, replacing what plays.
void play_samples(const std::vector<std::int16_t>& samples, int rate);

// Stops what plays.
void stop_samples();

// Whether samples are still playing.
bool samples_playing();

}  // namespace platform
