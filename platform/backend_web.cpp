// Browser backend: the screen on the page's <canvas id="screen">, mouse and keyboard
// through Emscripten's HTML5 events, the page's pointer as the cursor and the speaker
// through Web Audio. Waits yield to the browser (the program is built with ASYNCIFY),
// and an input event wakes a waiting program at once. Frames are shown at the
// browser's animation frames: the area changed since the last one is converted once
// and put on the canvas as a sub-rectangle.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/screen.h"

namespace {

constexpr const char* kCanvas = "#screen";
// A long computation that never waits still lets the browser show a frame this often.
constexpr double kYieldEveryMs = 16;

std::deque<platform::Event> incoming;
std::vector<std::uint8_t> rgba(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight * 4);
double last_yield_ms = 0;
// What the next animation frame shows: the latest frame's caret over the union of the
// areas presented since the last animation frame.
platform::Frame shown_next;
bool frame_requested = false;

EM_JS(void, js_wake, (), {
  if (Module.wakeProgram) {
    const wake = Module.wakeProgram;
    Module.wakeProgram = null;
    wake();
  }
});

// Sleeps up to `ms`, handing control to the browser; an input event ends it early. A
// zero wait is a message to the page's own port: the browser runs what is due (input,
// animation frames) and resumes the program at once, without a timer's clamping.
EM_ASYNC_JS(void, js_wait, (int ms), {
  await new Promise(resolve => {
    if (ms <= 0) {
      if (!Module.yieldChannel) {
        Module.yieldChannel = new MessageChannel();
        Module.yieldChannel.port1.onmessage = () => { const done = Module.yieldDone; Module.yieldDone = null; done(); };
      }
      Module.yieldDone = () => { Module.wakeProgram = null; resolve(); };
      Module.wakeProgram = null;
      Module.yieldChannel.port2.postMessage(0);
      return;
    }
    const timer = setTimeout(() => { Module.wakeProgram = null; resolve(); }, ms);
    Module.wakeProgram = () => { clearTimeout(timer); resolve(); };
  });
});

EM_JS(void, js_request_frame, (), {
  if (!Module.frameRequest) Module.frameRequest = requestAnimationFrame(() => { Module.frameRequest = 0; _vertamo_draw_frame(); });
});

EM_JS(void, js_cancel_frame, (), {
  if (Module.frameRequest) cancelAnimationFrame(Module.frameRequest);
  Module.frameRequest = 0;
});

// Puts the area (left, top, width, height) of the 640 x 480 RGBA picture at `pixels` on
// the canvas, through the page's own view when it has one.
EM_JS(void, js_put_area, (const std::uint8_t* pixels, int left, int top, int width, int height), {
  const picture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 640 * 480 * 4), 640, 480);
  if (Module.showArea) Module.showArea(picture, left, top, width, height);
  else document.getElementById("screen").getContext("2d").putImageData(picture, 0, 0, left, top, width, height);
});

EM_JS(void, js_keep_picture, (const std::uint8_t* pixels), {
  Module.picture = new ImageData(new Uint8ClampedArray(HEAPU8.slice(pixels, pixels + 640 * 480 * 4).buffer), 640, 480);
});

EM_JS(void, js_set_cursor, (int visible), {
  document.getElementById("screen").style.cursor = visible ? "default" : "none";
});

EM_JS(void, js_tone, (int hz), {
  if (hz <= 0) {
    if (Module.toneNode) { Module.toneNode.stop(); Module.toneNode = null; }
    return;
  }
  try {
    Module.audio = Module.audio || new AudioContext();
    const node = Module.audio.createOscillator();
    node.type = "square";
    node.frequency.value = hz;
    const gain = Module.audio.createGain();
    gain.gain.value = 0.1;
    node.connect(gain).connect(Module.audio.destination);
    node.start();
    if (Module.toneNode) Module.toneNode.stop();
    Module.toneNode = node;
  } catch (e) {
  }
});

EM_JS(void, js_closed, (), {
  if (Module.onGraphicsClosed) Module.onGraphicsClosed();
});

void push(platform::Event event) {
  event.time_ms = static_cast<std::uint64_t>(emscripten_get_now());
  incoming.push_back(std::move(event));
  js_wake();
}

// Canvas CSS pixels to screen pixels, whatever the page's scale.
void to_screen(const EmscriptenMouseEvent* e, int& x, int& y) {
  double css_w = platform::kScreenWidth, css_h = platform::kScreenHeight;
  emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
  x = static_cast<int>(e->targetX * platform::kScreenWidth / (css_w > 0 ? css_w : 1));
  y = static_cast<int>(e->targetY * platform::kScreenHeight / (css_h > 0 ? css_h : 1));
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
  platform::Event event(platform::EventType::kMouseMove);
  to_screen(e, event.x, event.y);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (e->button == 0) event.button = 0;
    else if (e->button == 2) event.button = 1;
    else if (e->button == 1) event.button = 2;
    else return EM_FALSE;
    event.type = platform::EventType::kMouseButton;
    event.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  }
  push(std::move(event));
  return EM_TRUE;
}

EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void*) {
  if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
  platform::Event event(platform::EventType::kKey);
  if (std::strcmp(e->key, "Enter") == 0) {
    event.key = platform::Key::kEnter;
  } else if (std::strcmp(e->key, "Backspace") == 0) {
    event.key = platform::Key::kBackspace;
  } else if (std::strcmp(e->key, "Escape") == 0) {
    event.key = platform::Key::kEscape;
  } else {
    // A printable key names itself: one character, in UTF-8.
    const auto lead = static_cast<unsigned char>(e->key[0]);
    const std::size_t length = std::strlen(e->key);
    const std::size_t expected = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    if (length == 0 || length != expected) return EM_FALSE;
    event.type = platform::EventType::kText;
    event.text = e->key;
  }
  push(std::move(event));
  return EM_TRUE;
}


using namespace platform;


bool open(std::string& reason) {
  if (emscripten_set_canvas_element_size(kCanvas, kScreenWidth, kScreenHeight) != EMSCRIPTEN_RESULT_SUCCESS) {
    reason = "the page has no canvas with the id \"screen\"";
    return false;
  }
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, on_mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_mouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, on_mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key);
  last_yield_ms = emscripten_get_now();
  return true;
}

void close() {
  js_cancel_frame();
  frame_requested = false;
  shown_next.changed = Rect{};
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  js_tone(0);
  js_closed();
}

// The canvas takes RGBA bytes: each colour index's 32-bit value in that byte order.
void rgba_colours(const Screen& s, std::uint32_t colours[kColours]) {
  std::uint32_t argb[kColours];
  shown_colours(s, argb);
  for (int i = 0; i < kColours; ++i)
    colours[i] = 0xFF000000u | ((argb[i] & 0xFF) << 16) | (argb[i] & 0xFF00) | ((argb[i] >> 16) & 0xFF);
}

// Keeps the frame for the next animation frame, which converts and shows it.
void present(const Frame& frame) {
  const Rect changed = shown_next.changed;
  shown_next = frame;
  shown_next.changed.add(changed);
  if (!frame_requested) {
    frame_requested = true;
    js_request_frame();
  }
}

void pump(EventQueue& queue, int timeout_ms) {
  const double now = emscripten_get_now();
  if (incoming.empty() && timeout_ms > 0) {
    js_wait(timeout_ms);
    last_yield_ms = emscripten_get_now();
  } else if (now - last_yield_ms >= kYieldEveryMs) {
    js_wait(0);
    last_yield_ms = emscripten_get_now();
  }
  while (!incoming.empty()) {
    queue.push_back(std::move(incoming.front()));
    incoming.pop_front();
  }
}

std::uint64_t ticks_ms() { return static_cast<std::uint64_t>(emscripten_get_now()); }

void set_cursor_visible(bool visible) { js_set_cursor(visible ? 1 : 0); }

void warp_pointer(int, int) {}  // a page cannot move the user's pointer

void tone(int hz) { js_tone(hz); }

void play(const float*, std::size_t, int) {}

bool playing() { return false; }

void set_title(const char*) {}

int refresh_hz() { return 60; }

}  // namespace

// Called at an animation frame: converts what changed since the last one and shows it.
extern "C" EMSCRIPTEN_KEEPALIVE void vertamo_draw_frame() {
  using namespace platform;
  frame_requested = false;
  const Rect area = shown_next.changed.clipped(Screen::kWhole);
  shown_next.changed = Rect{};
  if (area.empty() || shown_next.screen == nullptr) return;
  std::uint32_t colours[kColours];
  rgba_colours(*shown_next.screen, colours);
  convert_area(shown_next, colours, area, reinterpret_cast<std::uint32_t*>(rgba.data()), kScreenWidth);
  js_put_area(rgba.data(), area.left, area.top, area.width(), area.height());
}

// Leaves the whole screen as it is now, through the palette and without the caret, in
// Module.picture as a 640 x 480 ImageData: the picture the page saves.
extern "C" EMSCRIPTEN_KEEPALIVE void vertamo_picture() {
  using namespace platform;
  std::vector<std::uint8_t> picture(rgba.size());
  Frame whole;
  whole.screen = &screen();
  std::uint32_t colours[kColours];
  rgba_colours(screen(), colours);
  convert_area(whole, colours, Screen::kWhole, reinterpret_cast<std::uint32_t*>(picture.data()), kScreenWidth);
  js_keep_picture(picture.data());
}

const platform::Backend& platform::web_backend() {
  static const Backend table{open,       close, present,  pump,      ticks_ms,  set_cursor_visible,
                             warp_pointer, tone, play,   playing,   set_title, refresh_hz};
  return table;
}
