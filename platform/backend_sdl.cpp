// SDL2 backend: a resizable window showing the screen at the largest whole-number scale
// that fits (letterboxed, crisp nearest-neighbour pixels), fullscreen on F11 or
// Alt+Enter, the system pointer as the mouse cursor, and the speaker as a square wave
// on the default audio device. Frames are blitted to the window surface.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/screen.h"
#include "platform/video_drivers.h"

namespace {

constexpr int kAudioRate = 48000;

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Surface* frame = nullptr;  // the last frame presented
  SDL_Rect shown{0, 0, platform::kScreenWidth, platform::kScreenHeight};  // where it is in the window
  SDL_AudioDeviceID audio = 0;
  bool audio_failed = false;
  std::atomic<int> tone_hz{0};
  double phase = 0;  // in periods; touched only by the audio thread
};

SdlState sdl;

// Pointer motions are merged as SDL takes them in, so that a flood of them costs no
// memory: while one waits in SDL's queue, later ones only keep the latest position,
// which pump hands on after the queue.
struct MergedMotion {
  bool queued = false, newer = false;
  SDL_MouseMotionEvent latest{};
};
MergedMotion motion;

int merge_motion(void*, SDL_Event* e) {
  if (e->type != SDL_MOUSEMOTION) return 1;
  if (!motion.queued) {
    motion.queued = true;  // the first is queued, and wakes a waiting pump
    return 1;
  }
  motion.newer = true;
  motion.latest = e->motion;
  return 0;
}

// The largest whole-number scale that fits keeps every screen pixel the same size;
// a window smaller than 1x shrinks the picture, keeping its proportions.
SDL_Rect fit(int w, int h) {
  const int whole = std::min(w / platform::kScreenWidth, h / platform::kScreenHeight);
  int sw = platform::kScreenWidth * whole, sh = platform::kScreenHeight * whole;
  if (whole == 0) {
    sw = std::min(w, h * platform::kScreenWidth / platform::kScreenHeight);
    sh = sw * platform::kScreenHeight / platform::kScreenWidth;
  }
  return {(w - sw) / 2, (h - sh) / 2, std::max(sw, 1), std::max(sh, 1)};
}

void redraw() {
  SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
  if (!surface) return;
  sdl.shown = fit(surface->w, surface->h);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_Rect target = sdl.shown;
  SDL_BlitScaled(sdl.frame, nullptr, surface, &target);
  SDL_UpdateWindowSurface(sdl.window);
}

// A window position in screen pixels.
void to_screen(int wx, int wy, int& x, int& y) {
  x = static_cast<int>(std::floor((wx - sdl.shown.x) * static_cast<double>(platform::kScreenWidth) / sdl.shown.w));
  y = static_cast<int>(std::floor((wy - sdl.shown.y) * static_cast<double>(platform::kScreenHeight) / sdl.shown.h));
}

void toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int initial_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Leave room for the window's title bar and borders.
  const int scale = std::min(usable.w / platform::kScreenWidth, (usable.h - 40) / platform::kScreenHeight);
  return std::max(scale, 1);
}

void audio_callback(void*, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = length / static_cast<int>(sizeof(Sint16));
  const int hz = sdl.tone_hz.load();
  for (int i = 0; i < count; ++i) {
    if (hz <= 0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = sdl.phase < 0.5 ? 6000 : -6000;
    sdl.phase += static_cast<double>(hz) / kAudioRate;
    if (sdl.phase >= 1.0) sdl.phase -= 1.0;
  }
}

bool open_audio() {
  if (sdl.audio) return true;
  if (sdl.audio_failed) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_callback;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  sdl.audio_failed = sdl.audio == 0;
  return !sdl.audio_failed;
}

// The keys the core takes besides text, Enter excepted.
bool key_of(SDL_Keycode key, platform::Key& out) {
  using platform::Key;
  static constexpr struct {
    SDL_Keycode sdl;
    Key key;
  } kKeys[] = {{SDLK_BACKSPACE, Key::kBackspace}, {SDLK_ESCAPE, Key::kEscape}, {SDLK_TAB, Key::kTab},
               {SDLK_LEFT, Key::kLeft},           {SDLK_RIGHT, Key::kRight},   {SDLK_UP, Key::kUp},
               {SDLK_DOWN, Key::kDown},           {SDLK_F5, Key::kF5},         {SDLK_F6, Key::kF6},
               {SDLK_F7, Key::kF7},               {SDLK_F12, Key::kF12}};
  for (const auto& k : kKeys)
    if (k.sdl == key) {
      out = k.key;
      return true;
    }
  return false;
}

void translate(const SDL_Event& e, platform::EventQueue& queue) {
  platform::Event out(platform::EventType::kMouseMove);
  out.time_ms = e.common.timestamp;
  switch (e.type) {
    case SDL_QUIT:
      out.type = platform::EventType::kQuit;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw();
      return;
    case SDL_MOUSEMOTION:
      to_screen(e.motion.x, e.motion.y, out.x, out.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) out.button = 0;
      else if (e.button.button == SDL_BUTTON_RIGHT) out.button = 1;
      else if (e.button.button == SDL_BUTTON_MIDDLE) out.button = 2;
      else return;
      out.type = platform::EventType::kMouseButton;
      out.down = e.type == SDL_MOUSEBUTTONDOWN;
      to_screen(e.button.x, e.button.y, out.x, out.y);
      break;
    case SDL_TEXTINPUT:
      out.type = platform::EventType::kText;
      out.text = e.text.text;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      if (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
        if (!e.key.repeat) toggle_fullscreen();
        return;
      }
      out.type = platform::EventType::kKey;
      out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      out.repeat = e.key.repeat != 0;
      if (enter) out.key = platform::Key::kEnter;
      else if (!key_of(key, out.key)) return;
      break;
    }
    default:
      return;
  }
  queue.push_back(std::move(out));
}


using namespace platform;

void close();
void close_sample_audio();

bool open(std::string& reason) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetEventFilter(merge_motion, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // With no display SDL may settle for, or be told to use, a driver that shows nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || !video_driver_shows_window(driver)) {
    reason = std::string("no display: SDL's \"") + (driver ? driver : "?") + "\" video driver shows no window";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // X11 blits the window surface itself (shared memory); going through a GPU texture
  // instead would load a GL driver for a 640 x 480 picture. Elsewhere SDL decides.
  if (std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int scale = initial_scale();
  sdl.window = SDL_CreateWindow("VERTAMO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (sdl.window)
    sdl.frame = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sdl.frame || !SDL_GetWindowSurface(sdl.window)) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    close();
    return false;
  }
  SDL_SetSurfaceBlendMode(sdl.frame, SDL_BLENDMODE_NONE);
  SDL_SetWindowMinimumSize(sdl.window, kScreenWidth / 4, kScreenHeight / 4);
  SDL_StartTextInput();
  return true;
}

void close() {
  // Text input first: the input context refers to the window, and Xlib reports a
  // request on it after the window is gone as a fatal error.
  if (sdl.window) SDL_StopTextInput();
  if (sdl.audio) SDL_CloseAudioDevice(sdl.audio);
  close_sample_audio();
  if (sdl.frame) SDL_FreeSurface(sdl.frame);
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl.audio = 0;
  sdl.frame = nullptr;
  sdl.window = nullptr;
  SDL_Quit();
}

void present(const Frame& frame) {
  std::uint32_t colours[kColours];
  shown_colours(*frame.screen, colours);
  convert_area(frame, colours, frame.changed, static_cast<std::uint32_t*>(sdl.frame->pixels),
               sdl.frame->pitch / static_cast<int>(sizeof(std::uint32_t)));
  redraw();
}

void pump(EventQueue& queue, int timeout_ms) {
  SDL_Event e;
  bool got = SDL_PollEvent(&e) != 0;
  if (!got && timeout_ms > 0) got = SDL_WaitEventTimeout(&e, timeout_ms) != 0;
  while (got) {
    translate(e, queue);
    got = SDL_PollEvent(&e) != 0;
  }
  motion.queued = false;
  if (motion.newer) {
    e.motion = motion.latest;
    motion.newer = false;
    translate(e, queue);
  }
}

std::uint64_t ticks_ms() { return SDL_GetTicks64(); }

void set_cursor_visible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void warp_pointer(int x, int y) {
  if (!sdl.window || !(SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS)) return;
  const int wx = sdl.shown.x + (2 * x + 1) * sdl.shown.w / (2 * kScreenWidth);
  const int wy = sdl.shown.y + (2 * y + 1) * sdl.shown.h / (2 * kScreenHeight);
  SDL_WarpMouseInWindow(sdl.window, wx, wy);
}

void tone(int hz) {
  sdl.tone_hz.store(std::max(hz, 0));
  if (hz <= 0) {
    if (sdl.audio) SDL_PauseAudioDevice(sdl.audio, 1);
    return;
  }
  if (open_audio()) SDL_PauseAudioDevice(sdl.audio, 0);
}

// Sampled sound: a device of its own beside the tone's, fed through SDL's queue at the
// rate of the samples. Opened at the first sound; no device means silence.
struct SampleAudio {
  SDL_AudioDeviceID device = 0;
  int rate = 0;
  bool failed = false;
};

SampleAudio samples_out;

void close_sample_audio() {
  if (samples_out.device) SDL_CloseAudioDevice(samples_out.device);
  samples_out = SampleAudio{};
}

bool open_sample_audio(int rate) {
  if (samples_out.device && samples_out.rate == rate) return true;
  if (samples_out.failed) return false;
  close_sample_audio();
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) samples_out.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  samples_out.failed = samples_out.device == 0;
  samples_out.rate = samples_out.failed ? 0 : rate;
  return !samples_out.failed;
}

void play(const float* samples, std::size_t count, int rate) {
  if (samples_out.device) {
    SDL_PauseAudioDevice(samples_out.device, 1);
    SDL_ClearQueuedAudio(samples_out.device);
  }
  if (count == 0 || rate <= 0 || !open_sample_audio(rate)) return;
  if (SDL_QueueAudio(samples_out.device, samples, static_cast<Uint32>(count * sizeof(float))) == 0)
    SDL_PauseAudioDevice(samples_out.device, 0);
}

bool playing() { return samples_out.device && SDL_GetQueuedAudioSize(samples_out.device) > 0; }

// Xlib converts a title for the window manager by the C library's character type; in
// the "C" locale the program runs in, a title with any non-ASCII character never
// reaches the desktop. The title is set in a UTF-8 locale, then the locale put back.
void set_title(const char* title) {
  if (!sdl.window) return;
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(sdl.window, title);
  std::setlocale(LC_CTYPE, previous.c_str());
}

int refresh_hz() {
  SDL_DisplayMode mode{};
  if (!sdl.window || SDL_GetWindowDisplayMode(sdl.window, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

}  // namespace

const platform::Backend& platform::sdl_backend() {
  static const Backend table{open,       close, present,  pump,      ticks_ms,  set_cursor_visible,
                             warp_pointer, tone, play,   playing,   set_title, refresh_hz};
  return table;
}
