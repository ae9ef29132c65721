// SDL2 backend: a resizable window showing the screen at an integer scale with crisp
// nearest-neighbour pixels, fullscreen on F11 or Alt+Enter, the system pointer as the
// mouse cursor, and the speaker as a square wave on the default audio device.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/backend.h"
#include "platform/screen.h"

namespace {

constexpr int kAudioRate = 48000;

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_AudioDeviceID audio = 0;
  bool audio_failed = false;
  std::atomic<int> tone_hz{0};
  double phase = 0;  // in periods; touched only by the audio thread
};

SdlState sdl;

void redraw() {
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
  SDL_RenderPresent(sdl.renderer);
}

// Integer scaling keeps every screen pixel the same size; below 1x it cannot apply.
void fit_to_window() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
  const bool fits = w >= platform::kScreenWidth && h >= platform::kScreenHeight;
  SDL_RenderSetIntegerScale(sdl.renderer, fits ? SDL_TRUE : SDL_FALSE);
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

void translate(const SDL_Event& e, platform::EventQueue& queue) {
  platform::Event out(platform::EventType::kMouseMove);
  out.time_ms = e.common.timestamp;
  switch (e.type) {
    case SDL_QUIT:
      out.type = platform::EventType::kQuit;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fit_to_window();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw();
      return;
    case SDL_MOUSEMOTION:
      out.x = e.motion.x, out.y = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) out.button = 0;
      else if (e.button.button == SDL_BUTTON_RIGHT) out.button = 1;
      else if (e.button.button == SDL_BUTTON_MIDDLE) out.button = 2;
      else return;
      out.type = platform::EventType::kMouseButton;
      out.down = e.type == SDL_MOUSEBUTTONDOWN;
      out.x = e.button.x, out.y = e.button.y;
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
      if (enter) out.key = platform::Key::kEnter;
      else if (key == SDLK_BACKSPACE) out.key = platform::Key::kBackspace;
      else if (key == SDLK_ESCAPE) out.key = platform::Key::kEscape;
      else return;
      break;
    }
    default:
      return;
  }
  queue.push_back(std::move(out));
}

}  // namespace

namespace platform::backend {

bool open(std::string& reason) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // With no display SDL may settle for a driver that shows nothing; that is no screen.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    reason = std::string("no display: only SDL's invisible \"") + (driver ? driver : "?") + "\" video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const int scale = initial_scale();
  sdl.window = SDL_CreateWindow("VERTAMO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
  if (sdl.renderer)
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kScreenWidth, kScreenHeight);
  if (!sdl.texture) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(sdl.window, kScreenWidth / 2, kScreenHeight / 2);
  SDL_RenderSetLogicalSize(sdl.renderer, kScreenWidth, kScreenHeight);
  fit_to_window();
  SDL_StartTextInput();
  return true;
}

void close() {
  if (sdl.audio) SDL_CloseAudioDevice(sdl.audio);
  if (sdl.texture) SDL_DestroyTexture(sdl.texture);
  if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl.audio = 0;
  sdl.texture = nullptr;
  sdl.renderer = nullptr;
  sdl.window = nullptr;
  SDL_Quit();
}

void present(const std::uint32_t* pixels) {
  SDL_UpdateTexture(sdl.texture, nullptr, pixels, kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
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
}

std::uint64_t ticks_ms() { return SDL_GetTicks64(); }

void set_cursor_visible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void warp_pointer(int x, int y) {
  if (!sdl.window || !(SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS)) return;
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(sdl.renderer, static_cast<float>(x), static_cast<float>(y), &wx, &wy);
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

}  // namespace platform::backend
