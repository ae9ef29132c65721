// SPDX-License-Identifier: MIT
// Measures a program in a running X server (DISPLAY) from the outside, by watching
// screen pixels and pressing the mouse through the XTest extension.
//
//   x11_probe startup PROGRAM X Y RRGGBB
//       time from exec until screen pixel (X, Y) shows colour RRGGBB, then the
//       program's peak resident memory: prints "startup_ms=... peak_rss_kb=..."
//   x11_probe session PROGRAM LEFT TOP
//       the program's window at (LEFT, TOP): its idle CPU share over 5 s, then the
//       delay from a press on "DISEGNA ONDA" to the first plotted pixel:
//       prints "idle_cpu_percent=... press_to_draw_ms=..."
//   x11_probe prompt PROGRAM LEFT TOP
//       at the first prompt of NUOVA ONDA, the delay from each of six digit keys to its
//       echo on the screen, the keys at scattered moments of the caret's blinking:
//       prints "key_to_echo_median_ms=... key_to_echo_max_ms=..."
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

unsigned long pixel_at(Display* d, int x, int y) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return p;
}

// Polls until (x, y) shows `colour`; false after 20 s.
bool wait_for_colour(Display* d, int x, int y, unsigned long colour) {
  const auto start = Clock::now();
  while (pixel_at(d, x, y) != colour)
    if (ms_since(start) > 20000) return false;
  return true;
}

pid_t launch(const char* program) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

long status_field_kb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

// User plus system CPU time of a process, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

int startup(Display* d, const char* program, int x, int y, unsigned long colour) {
  const auto start = Clock::now();
  const pid_t pid = launch(program);
  if (!wait_for_colour(d, x, y, colour)) {
    stop(pid);
    std::fprintf(stderr, "x11_probe: the expected pixel never showed\n");
    return 1;
  }
  const double startup_ms = ms_since(start);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::printf("startup_ms=%.1f peak_rss_kb=%ld\n", startup_ms, status_field_kb(pid, "VmHWM"));
  stop(pid);
  return 0;
}

int session(Display* d, const char* program, int left, int top) {
  const pid_t pid = launch(program);
  if (!wait_for_colour(d, left + 634, top + 17, 0x00FF00)) {  // the emblem: main screen drawn
    stop(pid);
    std::fprintf(stderr, "x11_probe: the main screen never showed\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double cpu_before = cpu_seconds(pid);
  const auto idle_start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const double idle_percent = 100.0 * (cpu_seconds(pid) - cpu_before) / (ms_since(idle_start) / 1000.0);

  // Before any entry a plot draws its first step: wave 1 at (23, 160), bright red.
  XTestFakeMotionEvent(d, -1, left + 60, top + 90, 0);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto press = Clock::now();
  XTestFakeButtonEvent(d, 1, True, 0);
  XSync(d, False);
  const bool drawn = wait_for_colour(d, left + 23, top + 160, 0xFF0000);
  const double latency_ms = ms_since(press);
  XTestFakeButtonEvent(d, 1, False, 0);
  XSync(d, False);
  stop(pid);
  if (!drawn) {
    std::fprintf(stderr, "x11_probe: the plot never showed\n");
    return 1;
  }
  std::printf("idle_cpu_percent=%.2f press_to_draw_ms=%.2f\n", idle_percent, latency_ms);
  return 0;
}

int prompt(Display* d, const char* program, int left, int top) {
  const pid_t pid = launch(program);
  if (!wait_for_colour(d, left + 634, top + 17, 0x00FF00)) {
    stop(pid);
    std::fprintf(stderr, "x11_probe: the main screen never showed\n");
    return 1;
  }
  XTestFakeMotionEvent(d, -1, left + 60, top + 50, 0);  // NUOVA ONDA
  XTestFakeButtonEvent(d, 1, True, 0);
  XTestFakeButtonEvent(d, 1, False, 0);
  XSync(d, False);
  if (!wait_for_colour(d, left + 20, top + 120, 0x797979)) {  // the input panel
    stop(pid);
    std::fprintf(stderr, "x11_probe: the prompt never showed\n");
    return 1;
  }
  // The answer echoes from column 29 of row 9; a 7 lights its top bar, row 2 of the cell.
  const KeyCode seven = XKeysymToKeycode(d, XK_7);
  std::vector<double> delays;
  for (int i = 0; i < 6; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + 97 * i));
    const auto press = Clock::now();
    XTestFakeKeyEvent(d, seven, True, 0);
    XTestFakeKeyEvent(d, seven, False, 0);
    XSync(d, False);
    if (!wait_for_colour(d, left + 8 * (28 + i), top + 16 * 8 + 2, 0xC3C3C3)) {
      stop(pid);
      std::fprintf(stderr, "x11_probe: a key was never echoed\n");
      return 1;
    }
    delays.push_back(ms_since(press));
  }
  stop(pid);
  std::sort(delays.begin(), delays.end());
  std::printf("key_to_echo_median_ms=%.2f key_to_echo_max_ms=%.2f\n", delays[delays.size() / 2], delays.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11_probe: no display\n");
    return 2;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "startup" && argc == 6)
    return startup(d, argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::strtoul(argv[5], nullptr, 16));
  if (mode == "session" && argc == 5) return session(d, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (mode == "prompt" && argc == 5) return prompt(d, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: x11_probe startup PROGRAM X Y RRGGBB | session|prompt PROGRAM LEFT TOP\n");
  return 2;
}
