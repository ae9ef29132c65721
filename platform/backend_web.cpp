// Browser backend: the screen on the page's <canvas id="screen">, mouse and keyboard
// through Emscripten's HTML5 events, the page's pointer as the cursor and the speaker
// through Web Audio. Waits yield to the browser (the program is built with ASYNCIFY),
// and an input event wakes a waiting program at once.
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

EM_JS(void, js_wake, (), {
  if (Module.wakeProgram) {
    const wake = Module.wakeProgram;
    Module.wakeProgram = null;
    wake();
  }
});

// Sleeps up to `ms`, handing control to the browser; an input event ends it early.
EM_ASYNC_JS(void, js_wait, (int ms), {
  await new Promise(resolve => {
    const timer = setTimeout(() => { Module.wakeProgram = null; resolve(); }, ms);
    Module.wakeProgram = () => { clearTimeout(timer); resolve(); };
  });
});

EM_JS(void, js_present, (const std::uint8_t* pixels, int width, int height), {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  context.putImageData(new ImageData(data, width, height), 0, 0);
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

// Sampled sound through Web Audio: one buffer source at a time on the page's
// AudioContext. The context is made or resumed inside the key press or click that asks
// for a sound, where the browser allows audio to start.
EM_JS(void, js_unlock_audio, (), {
  try {
    Module.audio = Module.audio || new AudioContext();
    if (Module.audio.state === "suspended") Module.audio.resume();
  } catch (e) {
  }
});

EM_JS(void, js_play, (const float* samples, int count, int rate), {
  if (Module.playSource) {
    Module.playSource.onended = null;
    Module.playSource.stop();
    Module.playSource = null;
  }
  if (count <= 0) return;
  try {
    Module.audio = Module.audio || new AudioContext();
    const buffer = Module.audio.createBuffer(1, count, rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    const source = Module.audio.createBufferSource();
    source.buffer = buffer;
    source.connect(Module.audio.destination);
    source.onended = () => { if (Module.playSource === source) Module.playSource = null; };
    source.start();
    Module.playSource = source;
  } catch (e) {
  }
});

EM_JS(int, js_playing, (), { return Module.playSource ? 1 : 0; });

// Keys that are not text, by the browser's names for them.
bool command_key(const char* name, platform::Key& out) {
  using platform::Key;
  static constexpr struct {
    const char* name;
    Key key;
  } kKeys[] = {{"ArrowLeft", Key::kLeft}, {"ArrowRight", Key::kRight}, {"ArrowUp", Key::kUp},
               {"ArrowDown", Key::kDown}, {"F5", Key::kF5},            {"F6", Key::kF6},
               {"F7", Key::kF7}};
  for (const auto& k : kKeys)
    if (std::strcmp(k.name, name) == 0) {
      out = k.key;
      return true;
    }
  return false;
}

bool is_sound_key(platform::Key key) {
  return key == platform::Key::kF5 || key == platform::Key::kF6 || key == platform::Key::kF7;
}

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
  } else if (command_key(e->key, event.key)) {
    event.shift = e->shiftKey;
    event.repeat = e->repeat;
    if (is_sound_key(event.key)) js_unlock_audio();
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
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  js_tone(0);
  js_play(nullptr, 0, 0);
  js_closed();
}

// The canvas takes RGBA bytes: each colour index's 32-bit value in that byte order.
void present(const Frame& frame) {
  std::uint32_t argb[kColours], colours[kColours];
  shown_colours(*frame.screen, argb);
  for (int i = 0; i < kColours; ++i)
    colours[i] = 0xFF000000u | ((argb[i] & 0xFF) << 16) | (argb[i] & 0xFF00) | ((argb[i] >> 16) & 0xFF);
  convert_area(frame, colours, frame.changed, reinterpret_cast<std::uint32_t*>(rgba.data()), kScreenWidth);
  js_present(rgba.data(), kScreenWidth, kScreenHeight);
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

void play(const float* samples, std::size_t count, int rate) { js_play(samples, static_cast<int>(count), rate); }

bool playing() { return js_playing() != 0; }

void set_title(const char*) {}

int refresh_hz() { return 60; }

}  // namespace

const platform::Backend& platform::web_backend() {
  static const Backend table{open,       close, present,  pump,      ticks_ms,  set_cursor_visible,
                             warp_pointer, tone, play,   playing,   set_title, refresh_hz};
  return table;
}
