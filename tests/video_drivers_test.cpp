// SPDX-License-Identifier: MIT
// Which SDL video drivers count as a display.
#include <gtest/gtest.h>

#include "platform/backends/video_drivers.h"

namespace {

// Names match whole and without regard to case: "X11" and "kmsdrm" pass, while "x1", "x11 " with
// its trailing space, "wayland-egl" and the empty name do not.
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

// The rows fix an order of blame: a driver that shows no window comes first, so "dummy" is named
// even with DISPLAY at ":0"; otherwise the displays that are set are named, and null and empty
// both count as not set.
TEST(VideoDrivers, NoDisplayNamesWhatTheUserSetOrDidNotSet) {
  const struct {
    // The first three may be null, but reason may not, as it is appended to a std::string below.
    const char *driver, *display, *wayland, *reason;
  } cases[] = {
      {nullptr, nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are not set"},
      {"", "", "", "DISPLAY and WAYLAND_DISPLAY are not set"},
      {"x11", nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are not set"},
      {"dummy", ":0", nullptr, "SDL_VIDEODRIVER=dummy shows no window"},
      {"offscreen", nullptr, nullptr, "SDL_VIDEODRIVER=offscreen shows no window"},
      {nullptr, ":7", nullptr, "cannot reach DISPLAY=:7"},
      {nullptr, nullptr, "wayland-1", "cannot reach WAYLAND_DISPLAY=wayland-1"},
      {"wayland", ":7", "wayland-1", "cannot reach DISPLAY=:7 nor WAYLAND_DISPLAY=wayland-1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::no_display_reason(c.driver, c.display, c.wayland),
              std::string("no display to open a window on: ") + c.reason);
}

}  // namespace
