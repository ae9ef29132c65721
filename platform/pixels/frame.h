// SPDX-License-Identifier: MIT
// Turning the index screen into the 32-bit pixels that backends show.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pixels/changed_area.h"
#include "platform/pixels/rect.h"
#include "platform/pixels/screen.h"

namespace platform {

// What the core hands a backend to show: the screen, the part of it to show anew since
// the previous frame (the caret's cells included), and the text caret.
struct Frame {
  const Screen* screen = nullptr;
  ChangedArea changed;
  bool caret = false;
  int caret_x = 0, caret_y = 0;  // top-left pixel of the caret's 8 x 16 cell
};

// The caret is an underline over the bottom two rows of its cell, in this colour index.
constexpr int kCaretColour = 15;
Rect caret_area(int caret_x, int caret_y);

// The 0xAARRGGBB colour of each of the 16 colour indices, as the palette shows it now.
void shown_colours(const Screen& s, std::uint32_t out[kColours]);

// Writes the pixels of `area` of the frame (clipped to the screen), the caret drawn
// over them, as the 32-bit values `colours` gives each colour index (in whatever byte
// order the target wants) into `out`: the 640 x 480 picture, `pitch` pixels from one
// row to the next.
void convert_area(const Frame& f, const std::uint32_t colours[kColours], Rect area, std::uint32_t* out,
                  std::ptrdiff_t pitch);

// Writes the 640 x 480 screen as 0xAARRGGBB pixels through its palette, with byte
// shuffles where the processor has them.
void render_frame(const Screen& s, std::uint32_t* out);

// The same with a plain loop, on any processor.
void render_frame_portable(const Screen& s, std::uint32_t* out);

}  // namespace platform
