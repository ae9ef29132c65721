// SPDX-License-Identifier: MIT
// Contracts of the rasterisers, on small bitmaps drawn as text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/pixels/raster.h"
#include "support/bitmap.h"

namespace {

// Checks the drawing primitives one at a time: a test draws on a fresh Bitmap through its view and
// compares the text, where a dot is colour 0, a digit its own colour and F is 15. Where a property
// matters more than a picture, such as a disc's symmetry, it reads the pixels directly at y *
// width + x. Random flood fills are compared with region_by_sweeps, a slow search that must read
// the bitmap before the fill alters it.
TEST(FillRect, IncludesAllFourEdgesAndClips) {
  Bitmap b(6, 4);
  platform::fill_rect(b.view(), 1, 1, 3, 2, 5);
  // The four numbers are two inclusive corners, not a size: of columns 4 to 100 and rows -10 to 0,
  // only columns 4 and 5 of row 0 are on the view.
  platform::fill_rect(b.view(), 4, -10, 100, 0, 7);
  EXPECT_EQ(b.text(), rows({"....77", ".555..", ".555..", "......"}));
}

// Reversed corners mean an empty rectangle and are not swapped, whether it is x or y that is
// reversed.
TEST(FillRect, DrawsNothingWhenGivenTheWrongWayRound) {
  Bitmap b(4, 4);
  platform::fill_rect(b.view(), 3, 0, 1, 3, 5);
  platform::fill_rect(b.view(), 0, 3, 3, 1, 5);
  EXPECT_EQ(b.text(), rows({"....", "....", "....", "...."}));
}

// What a fill, span or frame returns holds every pixel whose colour it changed, and for
// a small one no row that was already all its colour.
TEST(FillRect, ReturnsWhatItChanged) {
  using platform::Rect;
  // An empty Rect stands for no change. The lambdas capture nothing, which lets them convert to
  // the plain function pointer in draw.
  struct Case {
    const char* what;
    std::vector<const char*> before;
    Rect (*draw)(platform::ScreenView);
    Rect changed;
  };
  const auto fill = [](platform::ScreenView v) { return platform::fill_rect(v, 1, 0, 4, 3, 5); };
  const auto column = [](platform::ScreenView v) { return platform::fill_rect(v, 2, 0, 2, 3, 5); };
  const auto frame = [](platform::ScreenView v) { return platform::draw_rect(v, 0, 0, 5, 3, 5); };
  // A fill's result is narrowed by rows, not columns: one wrong pixel at (3, 2) gives columns 1 to
  // 4 of row 2. Changes in rows 0 and 3 give one rectangle that also spans the untouched rows
  // between. The slanting line returns the box of its ends, clipped: row 3 is included although
  // the line only gets there right of the view.
  const Case cases[] = {
      {"a fill on other colours", {"......", "......", "......", "......"}, fill, Rect{1, 0, 4, 3}},
      {"a fill over itself", {".5555.", ".5555.", ".5555.", ".5555."}, fill, Rect{}},
      {"a fill with one row to change", {".5555.", ".5555.", ".55.5.", ".5555."}, fill, Rect{1, 2, 4, 2}},
      {"a fill with the rows between left alone", {".5.55.", ".5555.", ".5555.", ".555.."}, fill, Rect{1, 0, 4, 3}},
      {"a fill clipped", {"......", "......", "......", "......"},
       [](platform::ScreenView v) { return platform::fill_rect(v, -3, 2, 20, 9, 5); }, Rect{0, 2, 5, 3}},
      {"a column over itself but one pixel", {"..5...", "..5...", "......", "..5..."}, column, Rect{2, 2, 2, 2}},
      {"a frame over itself", {"555555", "5....5", "5....5", "555555"}, frame, Rect{}},
      {"a frame with one corner to change", {"555555", "5....5", "5....5", "55555."}, frame, Rect{5, 3, 5, 3}},
      {"a slanting line", {"......", "......", "......", "......"},
       [](platform::ScreenView v) { return platform::draw_line(v, 1, 1, 8, 3, 5); }, Rect{1, 1, 5, 3}},
  };
  for (const Case& c : cases) {
    Bitmap b(6, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) b.set(x, y, c.before[y][x] == '5' ? 5 : 0);
    EXPECT_EQ(c.draw(b.view()), c.changed) << c.what;
  }
}

// Unlike the small fills above, a large one reports its whole area even when no colour changes, so
// a returned rectangle does not prove that a pixel differs.
TEST(FillRect, ALargeFillReturnsItsWholeRectangle) {
  Bitmap b(640, 480);
  const platform::Rect whole{0, 0, 639, 479};
  EXPECT_EQ(platform::fill_rect(b.view(), 0, 0, 639, 479, 0), whole);  // already all 0
}

// Both ends are checked in each direction because a loop that stops one step early would lose the
// last pixel, and a line of one point would vanish.
TEST(DrawLine, DrawsBothEndPointsInEveryDirection) {
  struct Case { int x1, y1, x2, y2; const char* name; };
  const Case cases[] = {{0, 0, 4, 0, "right"}, {4, 0, 0, 0, "left"}, {2, 0, 2, 4, "down"},
                        {2, 4, 2, 0, "up"},    {0, 0, 4, 4, "diagonal"}, {4, 4, 0, 0, "diagonal back"},
                        {0, 4, 4, 0, "rising"}, {3, 3, 3, 3, "single pixel"}};
  for (const Case& c : cases) {
    Bitmap b(5, 5);
    platform::draw_line(b.view(), c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(b.pixels[c.y1 * 5 + c.x1], 1) << c.name;
    EXPECT_EQ(b.pixels[c.y2 * 5 + c.x2], 1) << c.name;
  }
}

TEST(DrawLine, FortyFiveDegreesIsOnePixelPerRowAndColumn) {
  Bitmap b(5, 5);
  platform::draw_line(b.view(), 0, 4, 4, 0, 8);
  EXPECT_EQ(b.text(), rows({"....8", "...8.", "..8..", ".8...", "8...."}));
}

// The exact height is x / 3, rounded to the nearest row: columns 0 and 1 give row 0, columns 2 to
// 4 row 1, columns 5 and 6 row 2.
TEST(DrawLine, ShallowLineStepsEvenlyWithOnePixelPerColumn) {
  Bitmap b(7, 3);
  platform::draw_line(b.view(), 0, 0, 6, 2, 3);
  EXPECT_EQ(b.text(), rows({"33.....", "..333..", ".....33"}));
}

// At row 2 the exact x is 0.5, and the half goes to column 1.
TEST(DrawLine, SteepLineHasOnePixelPerRow) {
  Bitmap b(2, 5);
  platform::draw_line(b.view(), 0, 0, 1, 4, 2);
  EXPECT_EQ(b.text(), rows({"2.", "2.", ".2", ".2", ".2"}));
}

TEST(DrawLine, ClipsLinesThatRunFarOffTheView) {
  Bitmap b(4, 3);
  platform::draw_line(b.view(), -2000000000, 1, 2000000000, 1, 6);
  // This diagonal crosses the view at (0, 0), (1, 1) and (2, 2), and replaces the 6 already at (1,
  // 1).
  platform::draw_line(b.view(), -5, -5, 100, 100, 9);
  EXPECT_EQ(b.text(), rows({"9...", "6966", "..9."}));
}

TEST(DrawRect, JoinsTheCornerPixels) {
  Bitmap b(5, 4);
  platform::draw_rect(b.view(), 0, 0, 4, 3, 2);
  EXPECT_EQ(b.text(), rows({"22222", "2...2", "2...2", "22222"}));
}

TEST(DrawGlyph, DrawsOnlyTheStrokesAndClips) {
  Bitmap b(6, 2);
  b.pixels.assign(b.pixels.size(), 1);
  // The high bit is the leftmost pixel. Drawn from x = 1, the first row lights columns 1 and 3;
  // the last bit of the second row would fall on column 8 and is clipped. Clear bits leave the
  // background of 1s visible.
  const std::uint8_t glyph[2] = {0b10100000, 0b01000001};
  platform::draw_glyph(b.view(), 1, 0, glyph, 2, 4);
  EXPECT_EQ(b.text(), rows({"141411", "114111"}));
}

// Clear bits are painted too, with the last argument's colour, so none of the 1s underneath may
// survive.
TEST(DrawGlyphCell, PaintsTheWholeCell) {
  Bitmap b(8, 1);
  b.pixels.assign(b.pixels.size(), 1);
  const std::uint8_t glyph[1] = {0b10000001};
  platform::draw_glyph_cell(b.view(), 0, 0, glyph, 1, 15, 0);
  EXPECT_EQ(b.text(), rows({"F......F"}));
}

// With the centre at 13 on a 27-pixel side, x mirrors to 26 - x, and swapping x and y reflects
// about the same centre. Radius 12 still leaves a one-pixel margin in which an overshoot would
// show.
TEST(FillDisc, IsSymmetricAndReachesExactlyTheRadius) {
  for (int r = 0; r <= 12; ++r) {
    Bitmap b(27, 27);
    platform::fill_disc(b.view(), 13, 13, r, 2, 8);
    for (int y = 0; y < 27; ++y) {
      for (int x = 0; x < 27; ++x) {
        const auto p = b.pixels[y * 27 + x];
        ASSERT_EQ(p, b.pixels[y * 27 + (26 - x)]) << "mirror x, r " << r;
        ASSERT_EQ(p, b.pixels[(26 - y) * 27 + x]) << "mirror y, r " << r;
        ASSERT_EQ(p, b.pixels[x * 27 + y]) << "transpose, r " << r;
        const int dx = x - 13, dy = y - 13;
        if (std::abs(dx) > r || std::abs(dy) > r) {
          ASSERT_EQ(p, 0) << "outside, r " << r;
        }
      }
    }
    EXPECT_EQ(b.pixels[13 * 27 + 13 + r], 8) << r;
    EXPECT_EQ(b.pixels[(13 - r) * 27 + 13], 8) << r;
    // At r = 0 the centre is itself the outline pixel, already checked as 8 above.
    if (r >= 2) {
      EXPECT_EQ(b.pixels[13 * 27 + 13], 2) << "centre filled, r " << r;
    }
  }
}

// Radius 12 about (12, 12) touches all 25 rows. The scan depends on that, since on an empty row
// first would stay -1.
TEST(FillDisc, HasNoHolesBetweenOutlineAndFill) {
  Bitmap b(25, 25);
  platform::fill_disc(b.view(), 12, 12, 12, 7, 8);
  for (int y = 0; y < 25; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 25; ++x) {
      if (!b.pixels[y * 25 + x]) continue;
      if (first < 0) first = x;
      last = x;
    }
    for (int x = first; x <= last; ++x) ASSERT_NE(b.pixels[y * 25 + x], 0) << x << "," << y;
  }
}

// Angles run counter-clockwise from the right, so 0 to 90 is up and to the right, with both
// bounding radii included. The point (15, 5) is about 7.07 from the centre, inside radius 8, and
// must have the fill colour.
TEST(FillSector, FullTurnIsTheDiscAndAQuarterStaysInItsQuadrant) {
  Bitmap disc(21, 21), full(21, 21), quarter(21, 21);
  platform::fill_disc(disc.view(), 10, 10, 8, 3, 4);
  platform::fill_sector(full.view(), 10, 10, 0, 360, 8, 3, 4);
  EXPECT_EQ(full.pixels, disc.pixels);
  platform::fill_sector(quarter.view(), 10, 10, 0, 90, 8, 3, 4);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      if (quarter.pixels[y * 21 + x]) {
        ASSERT_TRUE(x >= 10 && y <= 10) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(quarter.pixels[5 * 21 + 15], 3);
}

// The line's pixels touch only at their corners, so this holds only if the fill spreads sideways
// and up or down, never diagonally.
TEST(FloodFill, IsHeldByAFortyFiveDegreeLine) {
  Bitmap b(6, 6);
  platform::draw_line(b.view(), 0, 5, 5, 0, 8);
  platform::flood_fill(b.view(), 0, 0, 8, 7);
  EXPECT_EQ(b.text(), rows({"777778", "77778.", "7778..", "778...", "78....", "8....."}));
}

// The inside is a single row, so the 3 can be reached only through the pixel that is already 7. A
// fill that took its own colour as visited would stop there.
TEST(FloodFill, OverpaintsOtherColoursButStopsAtTheBorder) {
  Bitmap b(5, 3);
  platform::draw_rect(b.view(), 0, 0, 4, 2, 8);
  b.pixels[1 * 5 + 2] = 7;  // already the fill colour: still part of the region
  b.pixels[1 * 5 + 3] = 3;
  platform::flood_fill(b.view(), 1, 1, 8, 7);
  EXPECT_EQ(b.text(), rows({"88888", "87778", "88888"}));
}

// Without a bounds check, x = 3 on row 0 would index the first pixel of row 1.
TEST(FloodFill, DoesNothingFromABorderPixelOrOutsideTheView) {
  Bitmap b(3, 3);
  b.pixels[4] = 8;
  platform::flood_fill(b.view(), 1, 1, 8, 7);
  platform::flood_fill(b.view(), -1, 0, 8, 7);
  platform::flood_fill(b.view(), 3, 0, 8, 7);
  EXPECT_EQ(b.text(), rows({"...", ".8.", "..."}));
}

// The region by rows: every pixel 4-connected to the start through pixels that are not
// the border, found again and again until nothing new joins.
std::vector<bool> region_by_sweeps(const Bitmap& b, int x, int y, std::uint8_t border) {
  // The start joins without a test of its colour, so the caller must pass a point that is on the
  // bitmap and not a border pixel.
  std::vector<bool> in(b.pixels.size(), false);
  in[y * b.width + x] = true;
  // Within one sweep the region can run far right and down but gains only one pixel at a time to
  // the left or upwards, hence the repeats. It ends because every further sweep needs a new pixel.
  for (bool grew = true; grew;) {
    grew = false;
    for (int py = 0; py < b.height; ++py)
      for (int px = 0; px < b.width; ++px) {
        const int at = py * b.width + px;
        if (in[at] || b.pixels[at] == border) continue;
        // The edge tests keep the last pixel of a row from counting as a neighbour of the next
        // row's first.
        const bool next_to = (px > 0 && in[at - 1]) || (px + 1 < b.width && in[at + 1]) ||
                             (py > 0 && in[at - b.width]) || (py + 1 < b.height && in[at + b.width]);
        if (next_to) in[at] = grew = true;
      }
  }
  return in;
}

// The seed is fixed, and adding 1 keeps both sides at least one pixel long.
TEST(FloodFill, FillsTheRegionThatRepeatedSweepsFind) {
  std::mt19937 random(23);
  for (int round = 0; round < 200; ++round) {
    Bitmap b(1 + static_cast<int>(random() % 90), 1 + static_cast<int>(random() % 40));
    const int walls = static_cast<int>(random() % 4);  // from open areas to mazes
    // A pixel is a wall with a chance of walls in 8, from none to 3 in 8. The others take 0 to 7,
    // so some already have the fill colour.
    for (auto& p : b.pixels) p = static_cast<int>(random() % 8) < walls ? 8 : static_cast<std::uint8_t>(random() % 8);
    const int x = static_cast<int>(random() % b.width), y = static_cast<int>(random() % b.height);
    // A start on a wall is skipped, because region_by_sweeps would count it as part of the region.
    if (b.pixels[y * b.width + x] == 8) continue;
    const std::vector<bool> in = region_by_sweeps(b, x, y, 8);
    Bitmap expected = b;
    for (std::size_t i = 0; i < in.size(); ++i)
      if (in[i]) expected.pixels[i] = 7;
    platform::flood_fill(b.view(), x, y, 8, 7);
    ASSERT_EQ(b.text(), expected.text()) << "round " << round;
  }
}

}  // namespace
