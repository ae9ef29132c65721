// Drawing loops that set many single pixels hand them over in batches: the pixels are
// set as one putpixel call each would set them, and the screen counts them as that
// many drawing operations, with one update of its changed area per batch.
#pragma once

#include "platform/rect.h"

namespace platform {

// Sets pixel (columns[i], rows[i]) to `colour` for i from 0 to count - 1, in order,
// and counts each as one drawing operation, all within the area `within` (clipped to
// the screen), which the screen takes as changed. Points outside it (a row of -1, say)
// are skipped and not counted.
void put_points(const int* columns, const int* rows, int count, int colour, const Rect& within);

// Sets the pixels of `column` from row `top` to row `bottom`, both included: one
// drawing operation, clipped to the screen.
void put_column(int column, int top, int bottom, int colour);

}  // namespace platform
