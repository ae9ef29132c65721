/*
 * Implements the drawing calls over one shared screen of colour indices. A drawing call takes the
 * current colours from the state here, draws through a view of the screen and marks the screen as
 * changed; showing it is left to the event loop. initgraph opens the backend and resets colours,
 * screen and console, and closegraph closes the backend again. The outcome of the last initgraph
 * is kept for graphresult and grapherrormsg.
 */
#include "platform/graphics.h"

#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/mouse_driver.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "platform/system.h"

namespace {

constexpr int kDetectedDriver = 9;  // the 16-colour adapter
constexpr int kDetectedMode = 2;    // its 640 x 480 mode

struct GraphicsState {
  bool active = false;
  int result = grOk;
  std::string failure_reason;
  std::uint8_t colour = 15;
  std::uint8_t fill_colour = 15;
};

GraphicsState state;

// Keeps the low four bits, so 17 becomes 1 and -1 becomes 15.
std::uint8_t to_index(int colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

platform::ScreenView view() { return platform::screen().view(); }

void changed() { platform::screen().touch(); }

}  // namespace

namespace platform {

bool graphics_active() { return state.active; }

}  // namespace platform

void initgraph(int* graphdriver, int* graphmode, const char*) {
  // Opening twice closes the first display. If the new open then fails, graphics stay inactive and
  // the caller's driver and mode are left unwritten.
  if (state.active) closegraph();
  std::string reason;
  if (!platform::backend::open(reason)) {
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
  // The resets come before present_now, so the first frame does not show what an earlier session
  // drew.
  platform::reset_screen(platform::screen());
  platform::reset_console();
  platform::mouse_driver_start();
  platform::install_signal_handlers();
  platform::invalidate_frame();
  platform::present_now();
}

// Reading the result does not clear it; it stands until the next initgraph.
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
  if (!state.active) return;
  // The tone call needs the backend still open, so it precedes close.
  platform::backend::tone(0);
  platform::backend::close();
  state.active = false;
}

void setrgbpalette(int colornum, int red, int green, int blue) {
  auto& registers = platform::screen().registers;
  // Components keep six bits: 63 is the strongest and 64 wraps to 0.
  registers[to_index(colornum)] = {static_cast<std::uint8_t>(red & 63),
                                   static_cast<std::uint8_t>(green & 63),
                                   static_cast<std::uint8_t>(blue & 63)};
  changed();
}

void setpalette(int colornum, int color) {
  // Pixels keep their indices; only the colour they are shown in changes, from the next frame on.
  platform::screen().palette[to_index(colornum)] = to_index(color);
  changed();
}

void setfillstyle(int, int color) { state.fill_colour = to_index(color); }

void setcolor(int color) { state.colour = to_index(color); }

int getcolor() { return state.colour; }

void bar(int left, int top, int right, int bottom) {
  platform::fill_rect(view(), left, top, right, bottom, state.fill_colour);
  changed();
}

void line(int x1, int y1, int x2, int y2) {
  platform::draw_line(view(), x1, y1, x2, y2, state.colour);
  changed();
}

void rectangle(int left, int top, int right, int bottom) {
  platform::draw_rect(view(), left, top, right, bottom, state.colour);
  changed();
}

void putpixel(int x, int y, int color) {
  platform::put_pixel(view(), x, y, to_index(color));
  changed();
}

int getpixel(int x, int y) { return platform::get_pixel(view(), x, y); }

void outtextxy(int x, int y, const char* textstring) {
  for (long cell = 0; textstring && textstring[cell]; ++cell) {
    // Without the unsigned cast, bytes from 0x80 up could become negative font indices.
    const auto byte = static_cast<unsigned char>(textstring[cell]);
    const long left = x + 8 * cell;
    // Text starting at x = 632 shows one character, as the second would start at 640. A null
    // string draws nothing.
    if (left >= platform::kScreenWidth) break;
    platform::draw_glyph(view(), static_cast<int>(left), y, platform::kFont8x8[byte], 8, state.colour);
  }
  changed();
}

void pieslice(int x, int y, int stangle, int endangle, int radius) {
  platform::fill_sector(view(), x, y, stangle, endangle, radius, state.fill_colour, state.colour);
  changed();
}

void floodfill(int x, int y, int border) {
  // The border is a colour index reduced to four bits; the area takes the fill colour, not the
  // drawing colour.
  platform::flood_fill(view(), x, y, to_index(border), state.fill_colour);
  changed();
}
