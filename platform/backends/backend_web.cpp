// SPDX-License-Identifier: MIT
// Browser backend: the screen on the page's <canvas id="screen">, pointer, keys and
// typed text from the page's input script, the page's pointer as the cursor and the
// speaker through Web Audio. Waits yield to the browser (the program is built with
// ASYNCIFY), and the input script wakes a waiting program at once. Frames are shown at
// the browser's animation frames (the first one at the program's first yield): the area
// changed since the last one is converted once and put on the canvas as a sub-rectangle.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/core/activity.h"
#include "platform/core/announce.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/screen.h"

extern "C" void vertamo_draw_frame();

namespace {

constexpr const char* kCanvas = "#screen";
// A long computation that never waits still lets the browser show a frame this often.
constexpr double kYieldEveryMs = 16;

// Zero from the start as all static memory is, not allocated and cleared at start-up.
alignas(4) std::array<std::uint8_t, platform::kScreenWidth * platform::kScreenHeight * 4> rgba{};
double last_yield_ms = 0;
// What the next animation frame shows: the latest frame's caret over the union of the
// areas presented since the last animation frame.
platform::Frame shown_next;
bool frame_requested = false;
// The program's first frame is shown just before the program first yields rather than
// at the next animation frame, so that the page's first screen is not held back a frame.
bool first_frame_shown = false;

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
  if (Module.frameRequest) return;
  Module.frameRequest = requestAnimationFrame(() => { Module.frameRequest = 0; _vertamo_draw_frame(); });
});

EM_JS(void, js_cancel_frame, (), {
  if (Module.frameRequest > 0) cancelAnimationFrame(Module.frameRequest);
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

// Sampled sound through Web Audio: one buffer source at a time on the page's
// AudioContext, which web/play.js makes or resumes inside the key press or click that
// asks for a sound, where the browser allows audio to start.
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

EM_JS(void, js_closed, (), {
  if (Module.onGraphicsClosed) Module.onGraphicsClosed();
});

// The page's input script (web/input.js) keeps the events, bounded, and hands them over
// as records of five numbers: kind, then two to four fields.
constexpr int kRecordFields = 5;
constexpr int kRecordsPerTake = 256;
enum RecordKind { kMove = 0, kButton = 1, kNamedKey = 2, kCharacter = 3 };
// The named keys in the order of the page's list.
constexpr platform::Key kNamedKeys[] = {
    platform::Key::kEnter, platform::Key::kBackspace, platform::Key::kEscape, platform::Key::kTab,
    platform::Key::kLeft,  platform::Key::kRight,     platform::Key::kUp,     platform::Key::kDown,
    platform::Key::kF5,    platform::Key::kF6,        platform::Key::kF7,     platform::Key::kF4,
    platform::Key::kF8,    platform::Key::kF9,        platform::Key::kF2};

EM_JS(int, js_take_input, (int* records, int capacity), {
  if (!Module.takeInput) return 0;
  const taken = Module.takeInput(capacity);
  for (let i = 0; i < taken.length; i++) HEAP32.set(taken[i], (records >> 2) + 5 * i);
  return taken.length;
});

EM_JS(void, js_activity, (int now), {
  if (Module.onActivity) Module.onActivity(now);
});

std::string utf8(std::uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// One record as an event; false for a record this build does not know.
bool to_event(const int* r, platform::Event& event) {
  using platform::EventType;
  switch (r[0]) {
    case kMove:
      event.type = EventType::kMouseMove;
      event.x = r[1], event.y = r[2];
      return true;
    case kButton:
      if (r[3] < 0 || r[3] > 2) return false;
      event.type = EventType::kMouseButton;
      event.x = r[1], event.y = r[2];
      event.button = r[3];
      event.down = r[4] != 0;
      return true;
    case kNamedKey:
      if (r[1] < 0 || r[1] >= static_cast<int>(std::size(kNamedKeys))) return false;
      event.type = EventType::kKey;
      event.key = kNamedKeys[r[1]];
      event.shift = r[2] != 0;
      event.repeat = r[3] != 0;
      return true;
    case kCharacter:
      if (r[1] < 0x20 || r[1] > 0x10FFFF || (r[1] >= 0xD800 && r[1] <= 0xDFFF)) return false;
      event.type = EventType::kText;
      event.text = utf8(static_cast<std::uint32_t>(r[1]));
      return true;
    default:
      return false;
  }
}

void take_input(platform::EventQueue& queue) {
  int records[kRecordsPerTake * kRecordFields];
  int count = 0;
  do {
    count = js_take_input(records, kRecordsPerTake);
    const auto stamp = static_cast<std::uint64_t>(emscripten_get_now());
    for (int i = 0; i < count; ++i) {
      platform::Event event;
      if (!to_event(records + i * kRecordFields, event)) continue;
      event.time_ms = stamp;
      queue.push_back(std::move(event));
    }
  } while (count == kRecordsPerTake);
}

EM_JS(int, js_input_waiting, (), {
  return Module.inputWaiting ? Module.inputWaiting() : 0;
});

void tell_page(platform::Activity now) { js_activity(static_cast<int>(now)); }

// The page's live region and the canvas's accessible name (web/access.js).
EM_JS(void, js_announce, (int kind, const char* text, int length), {
  if (Module.onAnnounce) Module.onAnnounce(kind, new TextDecoder().decode(HEAPU8.slice(text, text + length)));
});

void tell_page_aloud(platform::Announcement kind, const std::string& text) {
  js_announce(static_cast<int>(kind), text.data(), static_cast<int>(text.size()));
}

using namespace platform;


bool open(std::string& reason) {
  if (emscripten_set_canvas_element_size(kCanvas, kScreenWidth, kScreenHeight) != EMSCRIPTEN_RESULT_SUCCESS) {
    reason = "the page has no canvas with the id \"screen\"";
    return false;
  }
  listen_to_activity(tell_page);
  listen_to_announcements(tell_page_aloud);
  last_yield_ms = emscripten_get_now();
  return true;
}

void close() {
  listen_to_activity(nullptr);
  listen_to_announcements(nullptr);
  js_cancel_frame();
  frame_requested = false;
  shown_next.changed = ChangedArea{};
  js_tone(0);
  js_play(nullptr, 0, 0);
  js_closed();
}

// The canvas takes RGBA bytes: each colour index's 32-bit value in that byte order.
void rgba_colours(const Screen& s, std::uint32_t colours[kColours]) {
  std::uint32_t argb[kColours];
  shown_colours(s, argb);
  for (int i = 0; i < kColours; ++i)
    colours[i] = 0xFF000000u | ((argb[i] & 0xFF) << 16) | (argb[i] & 0xFF00) | ((argb[i] >> 16) & 0xFF);
}

// Keeps the frame for the next animation frame, which converts and shows it (the first
// one for the program's first yield).
void present(const Frame& frame) {
  const ChangedArea changed = shown_next.changed;
  shown_next = frame;
  shown_next.changed.add(changed);
  if (!frame_requested) {
    frame_requested = true;
    if (first_frame_shown) js_request_frame();
  }
}

void pump(EventQueue& queue, int timeout_ms) {
  if (!first_frame_shown && frame_requested) {
    first_frame_shown = true;
    vertamo_draw_frame();
  }
  const double now = emscripten_get_now();
  if (!js_input_waiting() && timeout_ms > 0) {
    js_wait(timeout_ms);
    last_yield_ms = emscripten_get_now();
  } else if (now - last_yield_ms >= kYieldEveryMs) {
    js_wait(0);
    last_yield_ms = emscripten_get_now();
  }
  take_input(queue);
}

std::uint64_t ticks_ms() { return static_cast<std::uint64_t>(emscripten_get_now()); }

void set_cursor_visible(bool visible) { js_set_cursor(visible ? 1 : 0); }

void warp_pointer(int, int) {}  // a page cannot move the user's pointer

void tone(int hz) { js_tone(hz); }

void play(const float* samples, std::size_t count, int rate) { js_play(samples, static_cast<int>(count), rate); }

bool playing() { return js_playing() != 0; }

void set_title(const char*) {}

// The page shows its own icons (the manifest's and the HTML's).

int refresh_hz() { return 60; }

}  // namespace

// Called at an animation frame: converts what changed since the last one and shows it.
extern "C" EMSCRIPTEN_KEEPALIVE void vertamo_draw_frame() {
  using namespace platform;
  frame_requested = false;
  const ChangedArea changed = shown_next.changed;
  shown_next.changed = ChangedArea{};
  if (changed.empty() || shown_next.screen == nullptr) return;
  std::uint32_t colours[kColours];
  rgba_colours(*shown_next.screen, colours);
  for (const Rect& part : changed) {
    const Rect area = part.clipped(Screen::kWhole);
    if (area.empty()) continue;
    convert_area(shown_next, colours, area, reinterpret_cast<std::uint32_t*>(rgba.data()), kScreenWidth);
    js_put_area(rgba.data(), area.left, area.top, area.width(), area.height());
  }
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
                             warp_pointer, tone, play,   playing,   set_title, refresh_hz,
                             nullptr};  // the page takes its icon from the screen (web/view.js)
  return table;
}
