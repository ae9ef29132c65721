// SPDX-License-Identifier: MIT
#include "platform/pc/graphics.h"

#include <algorithm>
#include <string>

#include "platform/backends/backend.h"
#include "platform/core/system.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pixels/fonts.h"
#include "platform/pixels/raster.h"
#include "platform/pixels/screen.h"

namespace {

// Offers a classic set of drawing calls over one shared screen. `initgraph` opens the backend,
// resets the screen, console and mouse and starts presenting; `closegraph` ends this. In between,
// drawing calls take their colours from `state`, change the pixels through the raster functions
// and pass the affected area to the screen's `touch`. Palette calls and flood fills pass the whole
// screen.
constexpr int kDetectedDriver = 9;  // the 16-colour adapter
constexpr int kDetectedMode = 2;    // its 640 x 480 mode

struct GraphicsState {
  bool active = false;
  int result = grOk;
  std::string failure_reason;
  // Both colours stay within 0 to 15, because the setters store them through `to_index`.
  std::uint8_t colour = 15;
  std::uint8_t fill_colour = 15;
};

GraphicsState state;

// Keeps the low four bits, so numbers out of range wrap: 16 gives 0 and -1 gives 15.
std::uint8_t to_index(int colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

platform::ScreenView view() { return platform::screen().view(); }

// One drawing operation within the inclusive rectangle with these corners, clipped to
// the screen; coordinates of any size.
void changed(long long x1, long long y1, long long x2, long long y2) {
  // Limits go one past the screen on both sides, so an area wholly outside stays outside instead
  // of shrinking onto an edge pixel: on a 640-wide screen, x = 5000 becomes 641.
  auto clamp = [](long long v, int high) { return static_cast<int>(std::clamp<long long>(v, -1, high + 1)); };
  platform::screen().touch(platform::Rect{clamp(std::min(x1, x2), platform::kScreenWidth),
                                          clamp(std::min(y1, y2), platform::kScreenHeight),
                                          clamp(std::max(x1, x2), platform::kScreenWidth),
                                          clamp(std::max(y1, y2), platform::kScreenHeight)});
}

void changed_all() { platform::screen().touch(); }

}  // namespace

namespace platform {

bool graphics_active() { return state.active; }

}  // namespace platform

void initgraph(int* graphdriver, int* graphmode, const char*) {
  if (state.active) closegraph();
  std::string reason;
  // On failure the caller's driver and mode variables and the screen stay as they were, and the
  // reason is kept for `grapherrormsg`.
  if (!platform::backend().open(reason)) {
    state.result = grNotDetected;
    state.failure_reason = reason;
    return;
  }
  if (graphdriver) *graphdriver = kDetectedDriver;
  if (graphmode) *graphmode = kDetectedMode;
  state.active = true;
  state.result = grOk;
  state.colour = 15;
  state.fill_colour = 15;
  platform::reset_screen(platform::screen());
  platform::reset_console();
  platform::mouse_driver_start();
  platform::install_signal_handlers();
  // Comes last, once the screen, console and mouse driver these functions work on have been reset.
  platform::start_presenting({platform::mouse_driver_take, platform::console_take, platform::console_reading,
                              platform::console_caret, platform::take_escape, closegraph});
}

int graphresult() { return state.result; }

const char* grapherrormsg(int errorcode) {
  // Static, so the returned pointer outlives the call; the next call overwrites the text.
  static std::string message;
  switch (errorcode) {
    case grOk:
      message = "No error";
      break;
    case grNotDetected:
      message = "Graphics hardware not detected";
      if (!state.failure_reason.empty()) message += " (" + state.failure_reason + ")";
      break;
    default:
      message = "Graphics error (" + std::to_string(errorcode) + ")";
      break;
  }
  return message.c_str();
}

void closegraph() {
  // A second call does nothing, so `initgraph` and the presenter can both use this function.
  if (!state.active) return;
  platform::backend().tone(0);
  platform::backend().close();
  state.active = false;
  platform::stop_presenting();
}

void setrgbpalette(int colornum, int red, int green, int blue) {
  auto& registers = platform::screen().registers;
  // Each component keeps its low six bits: 63 is the maximum, and 64 wraps to 0.
  registers[to_index(colornum)] = {static_cast<std::uint8_t>(red & 63),
                                   static_cast<std::uint8_t>(green & 63),
                                   static_cast<std::uint8_t>(blue & 63)};
  changed_all();
}

void setpalette(int colornum, int color) {
  // The entry holds another index from 0 to 15, not an RGB value.
  platform::screen().palette[to_index(colornum)] = to_index(color);
  changed_all();
}

// The pattern argument is ignored; only the colour counts.
void setfillstyle(int, int color) { state.fill_colour = to_index(color); }

void setcolor(int color) { state.colour = to_index(color); }

int getcolor() { return state.colour; }

void bar(int left, int top, int right, int bottom) {
  platform::screen().touch(platform::fill_rect(view(), left, top, right, bottom, state.fill_colour));
}

void line(int x1, int y1, int x2, int y2) {
  platform::screen().touch(platform::draw_line(view(), x1, y1, x2, y2, state.colour));
}

void rectangle(int left, int top, int right, int bottom) {
  platform::screen().touch(platform::draw_rect(view(), left, top, right, bottom, state.colour));
}

void putpixel(int x, int y, int color) {
  platform::put_pixel(view(), x, y, to_index(color));
  changed(x, y, x, y);
}

int getpixel(int x, int y) { return platform::get_pixel(view(), x, y); }

void outtextxy(int x, int y, const char* textstring) {
  // Starts one left of `x` to mean that nothing is drawn yet. "ABC" at x = 100 ends with 123.
  long long right = x - 1LL;
  for (long cell = 0; textstring && textstring[cell]; ++cell) {
    const auto byte = static_cast<unsigned char>(textstring[cell]);
    const long left = x + 8 * cell;
    // Later cells lie even further right, so the rest of the text can be skipped.
    if (left >= platform::kScreenWidth) break;
    platform::draw_glyph(view(), static_cast<int>(left), y, platform::kFont8x8[byte], 8, state.colour);
    right = left + 7;
  }
  if (right >= x) changed(x, y, right, y + 7);
  else platform::screen().touch(platform::Rect{});
}

void pieslice(int x, int y, int stangle, int endangle, int radius) {
  platform::fill_sector(view(), x, y, stangle, endangle, radius, state.fill_colour, state.colour);
  // Takes the square around the full circle, whatever the angles: radius 10 at (100, 100) gives 90
  // to 110 both ways. `1LL` keeps large sums from overflowing int.
  if (radius >= 0) changed(x - 1LL * radius, y - 1LL * radius, x + 1LL * radius, y + 1LL * radius);
  else platform::screen().touch(platform::Rect{});
}

void floodfill(int x, int y, int border) {
  platform::flood_fill(view(), x, y, to_index(border), state.fill_colour);
  changed_all();
}
