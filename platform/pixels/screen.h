// SPDX-License-Identifier: MIT
// The in-memory 640 x 480 screen of colour indices and its two-level colour model:
// 16 palette entries, each pointing at one of 16 colour registers of 6-bit red, green
// and blue. Pixels keep their index, so a palette change recolours what is drawn.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pixels/changed_area.h"
#include "platform/pixels/rect.h"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kColours = 16;

// A plain view of an index bitmap; the rasterisers draw into any such view.
struct ScreenView {
  std::uint8_t* pixels;
  int width;
  int height;
};

struct Rgb6 {
  std::uint8_t red, green, blue;  // 0..63
  bool operator==(const Rgb6& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

struct Screen {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};
  std::array<std::uint8_t, kColours> palette{};  // entry -> colour register
  std::array<Rgb6, kColours> registers{};
  // Counts the drawing operations, so presenting can skip a frame that shows nothing
  // new and tests can see that drawing went on.
  std::uint64_t generation = 0;
  // The pixels changed since presenting last took them (see take_changed).
  ChangedArea changed;

  ScreenView view() { return {pixels.data(), kScreenWidth, kScreenHeight}; }
  // One drawing operation that may have changed the pixels of `area` (clipped here).
  void touch(const Rect& area) {
    ++generation;
    changed.add(area.clipped(kWhole));
  }
  // `operations` drawing operations within `area`, counted at once by a drawing loop.
  void touch(const Rect& area, std::uint64_t operations) {
    generation += operations;
    changed.add(area.clipped(kWhole));
  }
  // A change of the whole screen or of its colours.
  void touch() { touch(kWhole); }
  // The changed area, which then starts again empty.
  ChangedArea take_changed() {
    const ChangedArea r = changed;
    changed = ChangedArea{};
    return r;
  }

  static constexpr Rect kWhole{0, 0, kScreenWidth - 1, kScreenHeight - 1};
};

// The one screen of the process.
Screen& screen();

// Clears the pixels to index 0 and loads the standard 16 colours, entry j pointing at
// register j.
void reset_screen(Screen& s);

// 6-bit component to 8 bits: 0 -> 0, 63 -> 255, evenly in between.
constexpr std::uint8_t expand6(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// The 0xAARRGGBB colour that colour index `index` shows now.
std::uint32_t shown_colour(const Screen& s, int index);

}  // namespace platform
