// SPDX-License-Identifier: MIT
// Which SDL video drivers count as a display.
#include <gtest/gtest.h>

#include "platform/backends/video_drivers.h"

namespace {

TEST(VideoDrivers, OnlyDriversThatShowAWindowAreADisplay) {
  const struct {
    const char* driver;
    bool shows;
  } cases[] = {
      {"x11", true},     {"wayland", true},  {"KMSDRM", true},     {"kmsdrm", true},  {"windows", true},
      {"cocoa", true},   {"X11", true},      {"dummy", false},     {"evdev", false},  {"offscreen", false},
      {"", false},       {"x1", false},      {"x11 ", false},      {"wayland-egl", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::video_driver_shows_window(c.driver), c.shows) << c.driver;
}

}  // namespace
