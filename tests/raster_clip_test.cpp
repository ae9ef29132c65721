// SPDX-License-Identifier: MIT
// The rasterisers with coordinates of any size: the visible part is drawn exactly as
// the unclipped shape would have it, at the cost of the visible part only.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/pixels/raster.h"
#include "support/bitmap.h"

namespace {

// Draws lines, discs, sectors and glyphs whose coordinates run to billions through views a few
// pixels wide, and compares the result with a picture worked out by hand. Discs up to radius
// 200000 are compared instead with whole_circle_disc, a slow reference that visits the entire
// outline; beyond that only written pictures are used. Colour 2 is the fill and 8 the outline of
// discs and sectors.
TEST(HugeCoordinates, LinesLightTheirVisiblePixels) {
  struct Case { int x1, y1, x2, y2; std::string expected; const char* name; };
  // The ends lie so far apart that their difference overflows an int: INT_MAX - INT_MIN is 2^32 -
  // 1. In the steep case x goes from 3 to 4 and is exactly 3.5 at y = 0, so that row settles which
  // way a half rounds: column 4.
  const Case cases[] = {
      {-2000000000, -2000000000, 2000000000, 2000000000,
       rows({"1.....", ".1....", "..1...", "...1..", "....1.", ".....1"}), "diagonal"},
      {-2000000000 + 5, 2000000000, 2000000000 + 5, -2000000000,
       rows({".....1", "....1.", "...1..", "..1...", ".1....", "1....."}), "anti-diagonal"},
      {INT_MIN, 0, INT_MAX, 2,
       rows({"......", "111111", "......", "......", "......", "......"}), "shallow, whole int range"},
      {3, -2000000000, 4, 2000000000,
       rows({"....1.", "....1.", "....1.", "....1.", "....1.", "....1."}), "steep, the half rounds away"},
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN,
       rows({"1.....", ".1....", "..1...", "...1..", "....1.", ".....1"}), "corner to corner, backwards"},
  };
  for (const Case& c : cases) {
    Bitmap b(6, 6);
    platform::draw_line(b.view(), c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(b.text(), c.expected) << c.name;
  }
}

// The incremental midpoint disc, walking the whole circle: what fill_disc must match.
void whole_circle_disc(Bitmap& b, long long cx, long long cy, long long r, std::uint8_t fill, std::uint8_t outline) {
  // Half-width of each row, indexed by dy + r; -1 marks a row the outline has not reached yet.
  std::vector<long long> half(2 * r + 1, -1);
  std::vector<std::pair<long long, long long>> ring;
  auto mark = [&](long long dx, long long dy) {
    // Near the top and bottom several outline points share a row, so the widest one has to win.
    half[dy + r] = std::max(half[dy + r], std::llabs(dx));
    ring.emplace_back(dx, dy);
  };
  // One octant is walked and mirrored eight ways. For r = 2: (2, 0) with d = -1, then (2, 1) with
  // d = 2, then x drops to 1 below y = 2 and the walk ends.
  long long x = r, y = 0, d = 1 - r;
  while (x >= y) {
    mark(x, y), mark(-x, y), mark(x, -y), mark(-x, -y);
    mark(y, x), mark(-y, x), mark(y, -x), mark(-y, -x);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
  for (long long dy = -r; dy <= r; ++dy) {
    if (cy + dy < 0 || cy + dy >= b.height) continue;
    const long long first = std::max(-half[dy + r], -cx), last = std::min(half[dy + r], b.width - 1 - cx);
    for (long long dx = first; dx <= last; ++dx) b.set(cx + dx, cy + dy, fill);
  }
  // The outline goes on after the fill, which covers the same end pixels.
  for (const auto& [dx, dy] : ring) b.set(cx + dx, cy + dy, outline);
}

TEST(HugeCoordinates, DiscsMatchTheWholeCircleForEveryRadiusUpTo300) {
  for (int r = 0; r <= 300; ++r) {
    const int size = 2 * r + 3;
    Bitmap drawn(size, size), expected(size, size);
    platform::fill_disc(drawn.view(), r + 1, r + 1, r, 2, 8);
    whole_circle_disc(expected, r + 1, r + 1, r, 2, 8);
    ASSERT_EQ(drawn.pixels, expected.pixels) << "radius " << r;
  }
}

TEST(HugeCoordinates, ALargeDiscSeenThroughASmallViewMatchesTheWholeCircle) {
  for (const int r : {1000, 54321, 200000}) {
    for (const double degrees : {90.0, 60.0, 45.0, 30.0, 10.0, 0.0, -45.0, 180.0 + 22.5}) {
      // Screen y grows downwards, hence the plus before the sine. For r = 1000 at 90 degrees the
      // centre is (6, 1006), which puts the top of the circle at (6, 6).
      const double a = degrees * M_PI / 180;
      // A 12 x 12 view on the outline at that angle.
      const long long cx = 6 - std::llround(r * std::cos(a)), cy = 6 + std::llround(r * std::sin(a));
      Bitmap drawn(12, 12), expected(12, 12);
      platform::fill_disc(drawn.view(), static_cast<int>(cx), static_cast<int>(cy), r, 2, 8);
      whole_circle_disc(expected, cx, cy, r, 2, 8);
      ASSERT_EQ(drawn.text(), expected.text()) << "radius " << r << " at " << degrees << " degrees";
    }
  }
}

TEST(HugeCoordinates, ADiscOfRadius1e9ShowsItsTopArcAndFill) {
  Bitmap b(8, 6);
  // The top is at row 1000000002 - 1000000000 = 2, and over eight columns the arc is too flat to
  // leave it.
  platform::fill_disc(b.view(), 4, 1000000002, 1000000000, 2, 8);
  EXPECT_EQ(b.text(), rows({"........", "........", "88888888", "22222222", "22222222", "22222222"}));
  Bitmap inside(4, 4);
  platform::fill_disc(inside.view(), INT_MIN / 2, 0, INT_MAX, 2, 8);
  EXPECT_EQ(inside.text(), rows({"2222", "2222", "2222", "2222"}));
}

TEST(HugeCoordinates, ASectorOfRadius1e9FillsItsQuadrantUpToItsRadii) {
  Bitmap b(6, 4);
  // 270 to 360 degrees, counter-clockwise with y down: the quadrant right of and below
  // the centre, bounded by the radius down column 0 and the radius along row 0.
  platform::fill_sector(b.view(), 0, 0, 270, 360, 1000000000, 2, 8);
  // The arc is a billion pixels away, so the 8s here come from the two radii alone.
  EXPECT_EQ(b.text(), rows({"888888", "822222", "822222", "822222"}));
  Bitmap outside(6, 4);
  platform::fill_sector(outside.view(), 0, 0, 0, 90, 1000000000, 2, 8);
  EXPECT_EQ(outside.text(), rows({"888888", "......", "......", "......"})) << "only the radius along row 0 is seen";
}

TEST(HugeCoordinates, GlyphsAtTheEndsOfTheIntRangeDrawNothing) {
  const std::uint8_t glyph[2] = {0xFF, 0xFF};
  Bitmap b(8, 2);
  // Besides the extremes, -8 and -2 place the 8 x 2 cell just off the left and top edges. At
  // INT_MAX - 3 the cell's right edge would overflow an int.
  for (const auto& [x, y] : {std::pair{INT_MAX, 0}, {INT_MAX - 3, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN},
                             {-8, 0}, {0, -2}}) {
    platform::draw_glyph(b.view(), x, y, glyph, 2, 1);
    platform::draw_glyph_cell(b.view(), x, y, glyph, 2, 1, 3);
  }
  EXPECT_EQ(b.text(), rows({"........", "........"}));
  platform::draw_glyph(b.view(), -7, -1, glyph, 2, 1);
  EXPECT_EQ(b.text(), rows({"1.......", "........"})) << "one pixel of the cell on the view";
}

}  // namespace
