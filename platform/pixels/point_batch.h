// SPDX-License-Identifier: MIT
// Drawing loops that set many single pixels hand them over in batches: the pixels are
// set as one putpixel call each would set them, and the screen counts them as that
// many drawing operations, with one update of its changed area per batch.
#pragma once

#include <cstdint>

#include "platform/pixels/rect.h"

namespace platform {

// Sets to `colour` the pixels at offsets[0] to offsets[count - 1] in the screen's
// pixels (row * 640 + column), in order, and counts each as one drawing operation. The
// caller keeps the points within `within`, which the screen takes as changed. Offsets
// off the screen (-1, say) are skipped and not counted.
void put_offsets(const int* offsets, int count, int colour, const Rect& within);

// Sets the pixels at offsets[0] to offsets[count - 1] back to their values in `from`, a
// 640 x 480 picture of colour indices laid out as the screen's pixels: one drawing
// operation each, skipped and not counted off the screen, with `within` taken as changed.
void restore_offsets(const int* offsets, int count, const std::uint8_t* from, const Rect& within);

// Sets the pixels of `column` from row `top` to row `bottom`, both included: one
// drawing operation, clipped to the screen.
void put_column(int column, int top, int bottom, int colour);

}  // namespace platform
