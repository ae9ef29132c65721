// SPDX-License-Identifier: MIT
#include "platform/pc/audio.h"

#include "platform/backends/backend.h"

namespace platform {

// Scales each sample to a float from -1 to just under 1, so -32768 becomes -1.0 and 16384 becomes
// 0.5, for the backend.
void play_samples(const std::vector<std::int16_t>& samples, int rate) {
  std::vector<float> scaled(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) scaled[i] = static_cast<float>(samples[i]) / 32768.0f;
  backend().play(scaled.data(), scaled.size(), rate);
}

void stop_samples() { backend().play(nullptr, 0, 0); }

bool samples_playing() { return backend().playing(); }

}  // namespace platform
