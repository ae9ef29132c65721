// SPDX-License-Identifier: MIT
// The whole present of a frame through the SDL window (scaling into the window
// surface and sending it to the X server), against sending the same window surface
// unchanged: the part that any program on this path pays. Run under an X server.
//   present_bench WIDTH HEIGHT   prints "present_ms=... push_ms=..." (medians)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/screen.h"

namespace {

constexpr int kRounds = 15, kFramesPerRound = 20;

double median_ms(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double time_ms(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFramesPerRound; ++i) f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
         kFramesPerRound;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: present_bench WIDTH HEIGHT\n");
    return 2;
  }
  const platform::Backend& sdl = platform::sdl_backend();
  std::string reason;
  if (!sdl.open(reason)) {
    std::fprintf(stderr, "present_bench: %s\n", reason.c_str());
    return 1;
  }
  SDL_Window* window = SDL_GetWindowFromID(1);
  if (!window) return 1;
  SDL_SetWindowSize(window, std::atoi(argv[1]), std::atoi(argv[2]));
  platform::EventQueue events;
  sdl.pump(events, 200);
  platform::Screen& screen = platform::screen();
  platform::reset_screen(screen);
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>(i * 13 % 16);
  platform::Frame frame;
  frame.screen = &screen;
  frame.changed = platform::Screen::kWhole;
  sdl.present(frame);
  std::vector<double> present, push;
  for (int round = 0; round < kRounds; ++round) {
    present.push_back(time_ms([&] { sdl.present(frame); }));
    push.push_back(time_ms([&] { SDL_UpdateWindowSurface(window); }));
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  std::printf("window=%dx%d present_ms=%.3f push_ms=%.3f\n", w, h, median_ms(present), median_ms(push));
  sdl.close();
  return 0;
}
