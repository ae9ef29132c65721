// SPDX-License-Identifier: MIT
// SDL2 backend: a resizable window showing the screen as large as fits (see scaler.h:
// any scale in fill mode, whole-number scales in whole mode, F10 switches), fullscreen
// on F11 or Alt+Enter, the system pointer as the mouse cursor, and the speaker as a
// square wave on the default audio device. Frames are scaled straight into the window
// surface, and only the changed rectangle is sent to the display. In fullscreen, where
// no title shows, a title notice is laid over the presented picture while it lasts.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/video_drivers.h"
#include "platform/core/queue_report.h"
#include "platform/core/signal_wakeup.h"
#include "platform/core/title_notice.h"
#include "platform/pixels/cp437.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/notice_banner.h"
#include "platform/pixels/scaler.h"
#include "platform/pixels/screen.h"

namespace {

constexpr int kAudioRate = 48000;
constexpr int kMinimumWidth = 320, kMinimumHeight = 240;

struct SdlState {
  SDL_Window* window = nullptr;
  platform::ScaleMode mode = platform::ScaleMode::kFill;
  platform::Scaler scaler;
  platform::Placement shown;         // the picture, in pixels of the window surface
  int surface_w = 0, surface_h = 0;  // the size `shown` was placed for
  double pixels_per_point = 1;       // window surface pixels per window coordinate
  SDL_Surface* staging = nullptr;    // a 32-bit copy, only for a surface of another depth
  platform::Frame last;              // the screen and caret shown, for a redraw
  int pointer_x = platform::kScreenWidth / 2, pointer_y = platform::kScreenHeight / 2;  // last on the picture
  unsigned pressed = 0;              // the buttons whose press the program was given
  SDL_Rect windowed{};               // the window's place before fullscreen
  bool full_by_hand = false;         // fullscreen as a borderless window over the display
  SDL_AudioDeviceID audio = 0;
  bool audio_failed = false;
  std::atomic<int> tone_hz{0};
  double phase = 0;  // in periods; touched only by the audio thread
  std::string notice;  // a title notice in code page 437, empty while the title is the program's
  // Asked for before the first frame, carried out after it: nobody sees the pointer, the
  // least size or the icon before the window shows anything, and each costs round trips
  // to the display.
  bool first_shown = false;
  bool cursor_wanted = true, cursor_applied = true;  // SDL shows the pointer at first
  std::vector<std::uint32_t> icon;
  int icon_size = 0;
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

// The pixels the scaler writes: the window surface itself when it holds 32-bit pixels,
// else a 32-bit staging surface of its size that is blitted over.
SDL_Surface* target(SDL_Surface* surface) {
  if (surface->format->BytesPerPixel == 4) return surface;
  if (sdl.staging && (sdl.staging->w != surface->w || sdl.staging->h != surface->h)) {
    SDL_FreeSurface(sdl.staging);
    sdl.staging = nullptr;
  }
  if (!sdl.staging)
    sdl.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
  return sdl.staging;
}

// Scales the frame's `area` into the window surface and writes the window surface
// rectangles written to `written`; returns how many (none when nothing was drawn).
int draw(SDL_Surface* surface, const platform::Frame& frame, const platform::ChangedArea& area,
         SDL_Rect written[platform::ChangedArea::kMostRects]) {
  SDL_Surface* out = target(surface);
  if (!out || !frame.screen) return 0;
  std::uint32_t colours[platform::kColours];
  for (int i = 0; i < platform::kColours; ++i) {
    const std::uint32_t c = platform::shown_colour(*frame.screen, i);
    colours[i] = SDL_MapRGB(out->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  }
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return 0;
  const std::ptrdiff_t pitch = out->pitch / 4;
  std::uint32_t* origin = static_cast<std::uint32_t*>(out->pixels) + sdl.shown.y * pitch + sdl.shown.x;
  int count = 0;
  for (const platform::Rect& part : area) {
    const platform::Rect r = sdl.scaler.scale(frame, colours, part, origin, pitch);
    if (!r.empty()) written[count++] = SDL_Rect{sdl.shown.x + r.left, sdl.shown.y + r.top, r.width(), r.height()};
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  if (out != surface)
    for (int i = 0; i < count; ++i) SDL_BlitSurface(out, &written[i], surface, &written[i]);
  return count;
}

bool fullscreen() {
  return sdl.window && (sdl.full_by_hand || (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP));
}

// Lays the title notice over the window surface in fullscreen, in font pixels as large
// as the picture's whole scale; false when none shows.
bool draw_notice(SDL_Surface* surface, SDL_Rect& written) {
  if (sdl.notice.empty() || !fullscreen()) return false;
  SDL_Surface* out = target(surface);
  if (!out || (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0)) return false;
  const int scale = std::max(1, sdl.shown.height / platform::kScreenHeight);
  const platform::Rect r = platform::draw_notice_banner(
      static_cast<std::uint32_t*>(out->pixels), out->pitch / 4, out->w, out->h, sdl.notice, scale,
      SDL_MapRGB(out->format, 255, 255, 255), SDL_MapRGB(out->format, 0, 0, 0));
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  written = SDL_Rect{r.left, r.top, r.width(), r.height()};
  if (out != surface) SDL_BlitSurface(out, &written, surface, &written);
  return !r.empty();
}

// Blackens the window surface around the picture.
void fill_bars(SDL_Surface* surface) {
  const platform::Placement& p = sdl.shown;
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const SDL_Rect bars[] = {{0, 0, surface->w, p.y},
                           {0, p.y + p.height, surface->w, surface->h - p.y - p.height},
                           {0, p.y, p.x, p.height},
                           {p.x + p.width, p.y, surface->w - p.x - p.width, p.height}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
}

// Places the picture for the window's present size and shows it all, bars included.
void redraw() {
  SDL_Surface* surface = sdl.window ? SDL_GetWindowSurface(sdl.window) : nullptr;
  if (!surface) return;
  int points_w = 0, points_h = 0;
  SDL_GetWindowSize(sdl.window, &points_w, &points_h);
  sdl.pixels_per_point = points_w > 0 ? static_cast<double>(surface->w) / points_w : 1;
  sdl.surface_w = surface->w, sdl.surface_h = surface->h;
  sdl.shown = platform::place(surface->w, surface->h, sdl.mode);
  sdl.scaler.resize(sdl.shown.width, sdl.shown.height);
  // Before the first frame there is no picture: the window shows black.
  if (sdl.last.screen) fill_bars(surface);
  else SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_Rect written[platform::ChangedArea::kMostRects];
  draw(surface, sdl.last, platform::Screen::kWhole, written);
  SDL_Rect notice;
  draw_notice(surface, notice);
  SDL_UpdateWindowSurface(sdl.window);
}

// A window position (in window coordinates) as a screen pixel, and whether it is on the
// picture. A position in the bars or outside the window is on none of the program's
// areas: the pointer stays where it last was on the picture.
bool to_screen(int wx, int wy, int& x, int& y) {
  int points_w = 0, points_h = 0;
  SDL_GetWindowSize(sdl.window, &points_w, &points_h);
  bool on_picture = false;
  if (wx >= 0 && wy >= 0 && wx < points_w && wy < points_h) {
    const int px = static_cast<int>(std::floor(wx * sdl.pixels_per_point));
    const int py = static_cast<int>(std::floor(wy * sdl.pixels_per_point));
    int sx = 0, sy = 0;
    on_picture = platform::window_to_screen(sdl.shown, px, py, sx, sy);
    if (on_picture) sdl.pointer_x = sx, sdl.pointer_y = sy;
  }
  x = sdl.pointer_x, y = sdl.pointer_y;
  return on_picture;
}

// Whether a window manager that follows the desktop conventions (and so carries out
// fullscreen requests) runs on the window's X display. Elsewhere the system does.
bool window_manager_runs() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl.window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &value) == Success &&
                     type == XA_WINDOW && count == 1;
  if (value) XFree(value);
  return found;
#else
  return true;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
XErrorHandler default_x_error_handler = nullptr;

// SDL ends its own wait for events by sending an event to the window over a second
// connection; when the window has just been destroyed (the program closing) the server
// answers BadWindow, and Xlib's default handler would end the process with status 1.
// That one answer is harmless; every other error goes to the default handler.
int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return default_x_error_handler ? default_x_error_handler(display, error) : 0;
}
#endif

// Installed before SDL opens the display, so that SDL, which puts back the handler it
// found when it closes the display, puts back this one.
void handle_x_errors() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!default_x_error_handler) default_x_error_handler = XSetErrorHandler(on_x_error);
#endif
}

// Desktop fullscreen, and back to the window's place before it. With no window manager
// to carry the request out, the window itself is laid over the whole display.
void toggle_fullscreen() {
  const bool full = sdl.full_by_hand || (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!full) {
    SDL_GetWindowPosition(sdl.window, &sdl.windowed.x, &sdl.windowed.y);
    SDL_GetWindowSize(sdl.window, &sdl.windowed.w, &sdl.windowed.h);
    SDL_Rect display{};
    if (!window_manager_runs() && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl.window), &display) == 0) {
      sdl.full_by_hand = true;
      SDL_SetWindowBordered(sdl.window, SDL_FALSE);
      SDL_SetWindowPosition(sdl.window, display.x, display.y);
      SDL_SetWindowSize(sdl.window, display.w, display.h);
    } else {
      SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  } else {
    if (sdl.full_by_hand) SDL_SetWindowBordered(sdl.window, SDL_TRUE);
    else SDL_SetWindowFullscreen(sdl.window, 0);
    sdl.full_by_hand = false;
    SDL_SetWindowSize(sdl.window, sdl.windowed.w, sdl.windowed.h);
    SDL_SetWindowPosition(sdl.window, sdl.windowed.x, sdl.windowed.y);
  }
  redraw();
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
               {SDLK_DOWN, Key::kDown},           {SDLK_F4, Key::kF4},         {SDLK_F5, Key::kF5},
               {SDLK_F6, Key::kF6},               {SDLK_F7, Key::kF7},         {SDLK_F8, Key::kF8},
               {SDLK_F9, Key::kF9},               {SDLK_F12, Key::kF12},       {SDLK_F2, Key::kF2}};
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
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button == SDL_BUTTON_LEFT) out.button = 0;
      else if (e.button.button == SDL_BUTTON_RIGHT) out.button = 1;
      else if (e.button.button == SDL_BUTTON_MIDDLE) out.button = 2;
      else return;
      out.type = platform::EventType::kMouseButton;
      out.down = e.type == SDL_MOUSEBUTTONDOWN;
      // A press off the picture is no press for the program; a release is handed on
      // (at the last position on the picture) when the program was given its press.
      const bool on_picture = to_screen(e.button.x, e.button.y, out.x, out.y);
      const unsigned bit = 1u << out.button;
      if (out.down && !on_picture) return;
      if (!out.down && !(sdl.pressed & bit)) return;
      sdl.pressed = out.down ? sdl.pressed | bit : sdl.pressed & ~bit;
      break;
    }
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
      if (key == SDLK_F10) {
        if (!e.key.repeat) {
          sdl.mode = sdl.mode == platform::ScaleMode::kFill ? platform::ScaleMode::kWhole : platform::ScaleMode::kFill;
          redraw();
        }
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

// Ends a wait for events from another thread: an event the core does not take.
void wake_event_wait() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

bool open(std::string& reason) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetEventFilter(merge_motion, nullptr);
  handle_x_errors();
  // With no display SDL fails, or settles for (or is told to use) a driver that shows
  // nothing; either way the user hears which display was missing.
  const auto no_display = [&reason] {
    reason = no_display_reason(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return no_display();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || !video_driver_shows_window(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return no_display();
  }
  // X11 blits the window surface itself (shared memory); going through a GPU texture
  // instead would load a GL driver for a 640 x 480 picture. Elsewhere SDL decides.
  if (std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int scale = initial_scale();
  sdl.window = SDL_CreateWindow("VERTAMO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window || !SDL_GetWindowSurface(sdl.window)) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    close();
    return false;
  }
  sdl.mode = ScaleMode::kFill;
  sdl.last = Frame{};
  sdl.surface_w = sdl.surface_h = 0;
  sdl.full_by_hand = false;
  sdl.pressed = 0;
  sdl.first_shown = false;
  sdl.cursor_wanted = sdl.cursor_applied = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
  sdl.icon.clear();
  SDL_StartTextInput();
  on_signal_wakeup(wake_event_wait);
  return true;
}

void close() {
  on_signal_wakeup(nullptr);
  // Text input first: the input context refers to the window, and Xlib reports a
  // request on it after the window is gone as a fatal error.
  if (sdl.window) SDL_StopTextInput();
  if (sdl.audio) SDL_CloseAudioDevice(sdl.audio);
  close_sample_audio();
  if (sdl.staging) SDL_FreeSurface(sdl.staging);
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl.audio = 0;
  sdl.staging = nullptr;
  sdl.window = nullptr;
  SDL_Quit();
}

// The pointer shows or hides with the next frame or wait for events: whatever it did in
// between nobody saw.
void set_cursor_visible(bool visible) { sdl.cursor_wanted = visible; }

void apply_cursor() {
  if (sdl.cursor_wanted == sdl.cursor_applied) return;
  sdl.cursor_applied = sdl.cursor_wanted;
  SDL_ShowCursor(sdl.cursor_wanted ? SDL_ENABLE : SDL_DISABLE);
}

void apply_icon() {
  if (sdl.icon.empty()) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(sdl.icon.data(), sdl.icon_size, sdl.icon_size, 32,
                                                         sdl.icon_size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon) {
    SDL_SetWindowIcon(sdl.window, icon);
    SDL_FreeSurface(icon);
  }
  sdl.icon.clear();
}

// What waited for the first frame.
void after_first_frame() {
  if (sdl.first_shown) return;
  sdl.first_shown = true;
  SDL_SetWindowMinimumSize(sdl.window, kMinimumWidth, kMinimumHeight);
  apply_icon();
}

void present(const Frame& frame) {
  sdl.last = frame;
  apply_cursor();
  SDL_Surface* surface = sdl.window ? SDL_GetWindowSurface(sdl.window) : nullptr;
  if (!surface) return;
  if (surface->w != sdl.surface_w || surface->h != sdl.surface_h) {
    redraw();
  } else {
    SDL_Rect written[ChangedArea::kMostRects + 1];
    int count = draw(surface, frame, frame.changed, written);
    if (count > 0 && draw_notice(surface, written[count])) ++count;
    if (count > 0) SDL_UpdateWindowSurfaceRects(sdl.window, written, count);
  }
  after_first_frame();
}

void pump(EventQueue& queue, int timeout_ms) {
  apply_cursor();
  SDL_Event e;
  bool got = SDL_PollEvent(&e) != 0;
  if (!got && timeout_ms > 0) got = SDL_WaitEventTimeout(&e, timeout_ms) != 0;
  if (got && reporting_queues())
    note_queue_length("window system", 1 + SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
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

void warp_pointer(int x, int y) {
  if (!sdl.window || !(SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS)) return;
  int px = 0, py = 0;
  screen_to_window(sdl.shown, x, y, px, py);
  sdl.pointer_x = x, sdl.pointer_y = y;
  SDL_WarpMouseInWindow(sdl.window, static_cast<int>(px / sdl.pixels_per_point),
                        static_cast<int>(py / sdl.pixels_per_point));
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
  const bool shown_before = !sdl.notice.empty();
  sdl.notice.clear();
  if (std::strcmp(title, platform::kProgramTitle) != 0) {
    std::string text = title;
    for (std::size_t dash; (dash = text.find("\xE2\x80\x94")) != std::string::npos;) text.replace(dash, 3, "-");
    sdl.notice = platform::utf8_to_cp437(text);
  }
  if ((shown_before || !sdl.notice.empty()) && fullscreen()) redraw();
}

// SDL hands the window manager its own copy of the pixels (_NET_WM_ICON under X11), after
// the first frame.
void set_icon(const std::uint32_t* pixels, int size) {
  if (!sdl.window) return;
  sdl.icon.assign(pixels, pixels + static_cast<std::size_t>(size) * size);
  sdl.icon_size = size;
  if (sdl.first_shown) apply_icon();
}

int refresh_hz() {
  SDL_DisplayMode mode{};
  if (!sdl.window || SDL_GetWindowDisplayMode(sdl.window, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

}  // namespace

const platform::Backend& platform::sdl_backend() {
  static const Backend table{open,       close, present,  pump,      ticks_ms,  set_cursor_visible,
                             warp_pointer, tone, play,   playing,   set_title, refresh_hz,
                             set_icon};
  return table;
}
