// SPDX-License-Identifier: MIT
// Drawing loops that set many single pixels hand them over in batches: the pixels are
// set as one putpixel call each would set them, and the screen counts them as that
// many drawing operations, with one update of its changed area per batch.
#pragma once

#include <cstdint>

#include "platform/pixels/rect.h"

namespace platform {

// Sets to `colour` the pixels at offsets[0] to offsets[count - 1] in the screen's
// pixels (row * 640 + column) that lie in the rows of `within`, in order, and counts
// each as one drawing operation; any other offset (-1, say) is skipped and not counted.
// The caller keeps the points it sets within `within`, which the screen takes as
// changed.
void put_offsets(const int* offsets, int count, int colour, const Rect& within);

// One curve's points for put_offsets: their offsets, colour and area, and whether the
// caller knows that every offset lies in the rows of the area (then none is tested).
struct PointList {
  const int* offsets;
  int colour;
  Rect within;
  bool in_rows = false;
};

// One list's `count` points, each as put_offsets sets it; none is tested where the list
// is in_rows.
void put_offsets(const PointList& list, int count);

// The points of three curves, `count` each, set in the order of a loop over i that sets
// point i of the first, then of the second, then of the third curve, each as
// put_offsets sets its list's.
void put_offsets(const PointList& first, const PointList& second, const PointList& third, int count);

// Sets the pixels at offsets[0] to offsets[count - 1] that lie in the rows of `within`
// back to their values in `from`, a 640 x 480 picture of colour indices laid out as the
// screen's pixels: one drawing operation each, any other offset skipped and not
// counted, with `within` taken as changed.
void restore_offsets(const int* offsets, int count, const std::uint8_t* from, const Rect& within);

// Sets the pixels of `column` from row `top` to row `bottom`, both included: one
// drawing operation, clipped to the screen.
void put_column(int column, int top, int bottom, int colour);

}  // namespace platform
