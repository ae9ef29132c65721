// SPDX-License-Identifier: MIT
// The desktop backend's sampled sound, under SDL's file-writing and missing drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/backends/backend.h"

namespace {

// Drives the SDL backend through play, playing and close, and checks the outcome from samples
// captured in a file or from what playing reports. Each test names its audio driver in the
// environment before its first play and closes the backend at its end, before another test picks
// another driver.
const platform::Backend& sdl() { return platform::sdl_backend(); }

// Waits until the backend says the sound has ended, for at most `limit`.
bool ended_within(std::chrono::seconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (sdl().playing()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(SdlSound, SamplesReachTheDeviceInOrderAndThenItIsQuiet) {
  // mkstemp overwrites the X's in place, so the name has to be a writable array.
  char path[] = "/tmp/vertamo-sound-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path, 1);
  std::vector<float> samples(4800);
  // A ramp from -1.0 to 0.99 in steps of 0.01, repeated 24 times. Its first sample is not zero,
  // which lets the search below tell the sound from the silence before it.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 200) / 100.0f - 1.0f;

  sdl().play(samples.data(), samples.size(), 48000);
  EXPECT_TRUE(sdl().playing());
  EXPECT_TRUE(ended_within(std::chrono::seconds(10)));
  sdl().close();

  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::remove(path);
  std::vector<float> written(bytes.size() / sizeof(float));
  std::memcpy(written.data(), bytes.data(), written.size() * sizeof(float));
  // A device writes silence until it is unpaused; the sound starts at its first sample.
  const auto start = std::find_if(written.begin(), written.end(), [](float v) { return v != 0.0f; });
  // Has to stop the test on failure: the comparison below reads samples.size() values from start
  // on.
  ASSERT_GE(written.end() - start, static_cast<std::ptrdiff_t>(samples.size()));
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), start));
  EXPECT_TRUE(std::all_of(start + static_cast<std::ptrdiff_t>(samples.size()), written.end(),
                          [](float v) { return v == 0.0f; }));
}

TEST(SdlSound, PlayingAgainOrNothingStopsWhatPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // One second of sound, so the empty play below comes while it is still running and has to cut it
  // short.
  std::vector<float> samples(48000, 0.25f);
  sdl().play(samples.data(), samples.size(), 48000);
  EXPECT_TRUE(sdl().playing());
  sdl().play(nullptr, 0, 0);
  EXPECT_FALSE(sdl().playing());
  sdl().play(samples.data(), 480, 44100);  // another rate reopens the device
  EXPECT_TRUE(sdl().playing());
  EXPECT_TRUE(ended_within(std::chrono::seconds(10)));
  sdl().close();
}

TEST(SdlSound, WithoutASoundDeviceItIsSilentAndSaysSo) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<float> samples(4800, 0.5f);
  sdl().play(samples.data(), samples.size(), 48000);
  EXPECT_FALSE(sdl().playing());
  sdl().close();
}

}  // namespace
