// Turning the index screen into the 32-bit pixels that backends show.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace platform {

// Writes the 640 x 480 screen as 0xAARRGGBB pixels through its palette, with byte
// shuffles where the processor has them.
void render_frame(const Screen& s, std::uint32_t* out);

// The same with a plain loop, on any processor.
void render_frame_portable(const Screen& s, std::uint32_t* out);

// Draws the text caret, an underline in `colour` over the bottom two rows of the 8 x 16
// cell whose top-left pixel is (x, y), into a rendered frame.
void overlay_caret(std::uint32_t* frame, int x, int y, std::uint32_t colour);

}  // namespace platform
