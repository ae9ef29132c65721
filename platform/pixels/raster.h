// SPDX-License-Identifier: MIT
// Rasterisers: free functions over a ScreenView of colour indices. The rules all of
// them keep:
// - Clipping: whatever falls outside the view is simply not drawn; the pixels that are
//   drawn are exactly those the unclipped shape has on the view.
// - Any int is a valid coordinate or radius: arithmetic is done in 64 bits, and in 128
//   bits where two 64-bit values are multiplied, so no input overflows.
// - Clip first: work and memory follow the visible part. A line visits only the steps
//   whose major coordinate is on the view; a disc or sector computes only the rows on
//   the view, each row directly, and within a row only the columns on the view; a
//   glyph off the view costs nothing. None allocates beyond the view's size.
#pragma once

#include <cstdint>

#include "platform/pixels/screen.h"

namespace platform {

// Sets the pixel (x, y). Inline: plotting curves point by point calls it per point.
inline void put_pixel(ScreenView v, int x, int y, std::uint8_t colour) {
  if (x >= 0 && y >= 0 && x < v.width && y < v.height) v.pixels[static_cast<std::size_t>(y) * v.width + x] = colour;
}

// The index at (x, y); 0 outside the view.
std::uint8_t get_pixel(ScreenView v, int x, int y);

// Fills, spans and frames return a rectangle holding every pixel whose colour they
// changed. A fill of at most kComparedFill pixels first looks at each row and leaves out
// the rows that are all `colour` already, so that a panel drawn again as it was changes
// nothing; a larger one returns its whole rectangle, clipped to the view.
constexpr long long kComparedFill = 32768;

// Fills every pixel with left <= x <= right and top <= y <= bottom, edges included.
// Nothing is drawn when left > right or top > bottom.
Rect fill_rect(ScreenView v, int left, int top, int right, int bottom, std::uint8_t colour);

// A one-pixel line from (x1, y1) to (x2, y2), both end points drawn. With n the
// larger of |x2 - x1| and |y2 - y1|, pixel i (0 to n) moves i steps along the major
// axis and round(i * minor / n) along the other, a half rounding away from (x1, y1).
// Horizontal, vertical and 45-degree lines therefore hold no surprises.
// A line that is neither a row nor a column returns its bounding box, clipped.
Rect draw_line(ScreenView v, int x1, int y1, int x2, int y2, std::uint8_t colour);

// The four lines joining the corner pixels (left, top), (right, top), (right, bottom)
// and (left, bottom).
Rect draw_rect(ScreenView v, int left, int top, int right, int bottom, std::uint8_t colour);

// Draws the set bits of a glyph 8 pixels wide and `height` rows high with its
// top-left pixel at (x, y); bit 7 of a row is its leftmost pixel. Pixels of unset bits
// keep their colour.
void draw_glyph(ScreenView v, int x, int y, const std::uint8_t* rows, int height,
                std::uint8_t colour);

// Like draw_glyph, but unset bits are painted `background`: the whole 8-pixel-wide cell
// is drawn.
void draw_glyph_cell(ScreenView v, int x, int y, const std::uint8_t* rows, int height,
                     std::uint8_t colour, std::uint8_t background);

// A filled disc about (cx, cy). Its outline is the midpoint circle of `radius`
// (symmetric in all eight octants, reaching exactly cx +- radius and cy +- radius),
// drawn in `outline`; the pixels between the outline's ends on each row are `fill`.
// The circle is the incremental one from (radius, 0), which keeps x on the next row
// while x(x - 1) + y^2 < radius^2 and otherwise steps it in; each row is found
// directly, so a radius of 10^9 costs no more than the rows it shows.
// A negative radius draws nothing.
void fill_disc(ScreenView v, int cx, int cy, int radius, std::uint8_t fill,
               std::uint8_t outline);

// A pie slice from angle `start_deg` to `end_deg`, counter-clockwise from the +x
// direction with the screen's y axis pointing down. A span of 360 degrees or more is
// the whole disc of fill_disc. Otherwise the disc's pixels whose direction from the
// centre lies within the span are `fill`, and the arc with the two radii bounding it
// are `outline`.
void fill_sector(ScreenView v, int cx, int cy, int start_deg, int end_deg, int radius,
                 std::uint8_t fill, std::uint8_t outline);

// Paints `fill` from the seed (x, y) over every pixel reachable through the four
// direct neighbours without crossing a pixel of colour `border`. A diagonal chain of
// border pixels, such as a 45-degree line, therefore holds the fill. Nothing happens
// when the seed lies outside the view or is of the border colour.
void flood_fill(ScreenView v, int x, int y, std::uint8_t border, std::uint8_t fill);

}  // namespace platform
