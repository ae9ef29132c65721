// SPDX-License-Identifier: MIT
// World-coordinate drawing, the angle and geometry helpers, and the beep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/mondo.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

// Checks how world coordinates become pixels on a headless 640 by 480 screen. A World test opens
// graphics with colour 12, usually sets a window with f_window, draws through the f_ calls, then
// reads the result back with getpixel or counts colour 12 with lit(). The window's scale and the
// last end point (xto, yto) are globals that carry over from one call to the next, so the order of
// calls inside a test matters. The remaining tests cover the angle and distance helpers and the
// beep's length on the virtual clock.
class World : public ::testing::Test {
 protected:
  void SetUp() override {
    start_graphics();
    setcolor(12);
  }
  void TearDown() override { closegraph(); }
  static int lit() { return count_colour(current_indices(), 0, 0, 639, 479, 12); }
};

TEST_F(World, BeforeTheFirstWindowEverythingLandsOnPixel00) {
  f_putpixel(300, 200, 12);
  EXPECT_EQ(getpixel(0, 0), 12);
  // Both ends map to pixel (0, 0), which is lit already, so the count stays at 1.
  f_line(10, 10, 500, 400);
  EXPECT_EQ(lit(), 1);
}

TEST_F(World, LinetoBeforeAnyLineStartsFromWorld00) {
  f_window(0, 0, 640, 480);
  f_lineto(5, 0);
  EXPECT_EQ(lit(), 6);
  EXPECT_EQ(getpixel(0, 0), 12);
  EXPECT_EQ(getpixel(5, 0), 12);
  EXPECT_EQ(xto, 5);
  EXPECT_EQ(yto, 0);
}

TEST_F(World, IdentityWindowTruncatesTowardZero) {
  f_window(0, 0, 640, 480);
  EXPECT_EQ(lx, 1);
  EXPECT_EQ(ax, 0);
  f_putpixel(10.9, 20.99, 12);
  EXPECT_EQ(getpixel(10, 20), 12);
  f_putpixel(-0.7, 5, 12);
  EXPECT_EQ(getpixel(0, 5), 12) << "column -0.7 is column 0, not -1";
  f_putpixel(639.9, 479.9, 12);
  EXPECT_EQ(getpixel(639, 479), 12);
}

TEST_F(World, UpsideDownWindowPointsTheYAxisUp) {
  f_window(-1, 1, 1, -1);
  EXPECT_LT(ly, 0);
  struct Case { double x, y; int px, py; };
  // The window is 2 units wide and high, so a unit is 320 columns and -240 rows: (0.5, 0.5) gives
  // (0.5 + 1) * 320 = 480 and (0.5 - 1) * -240 = 120.
  for (const Case c : {Case{0, 0, 320, 240}, Case{-1, 1, 0, 0}, Case{0.5, 0.5, 480, 120}}) {
    f_putpixel(c.x, c.y, 12);
    EXPECT_EQ(getpixel(c.px, c.py), 12) << c.x << "," << c.y;
  }
  EXPECT_EQ(lit(), 3);
}

TEST_F(World, LinetoAfterANewWindowMapsTheStoredWorldPointThroughIt) {
  f_window(0, 0, 640, 480);
  f_line(0, 0, 10, 10);
  EXPECT_EQ(xto, 10);
  f_window(0, 0, 320, 240);  // twice the scale
  setcolor(13);
  // The stored point is world (10, 10), not pixel (10, 10), so the line runs from (20, 20) to (20,
  // 40): 21 pixels, both ends included.
  f_lineto(10, 20);
  EXPECT_EQ(getpixel(20, 20), 13);
  EXPECT_EQ(getpixel(20, 40), 13);
  EXPECT_EQ(count_colour(current_indices(), 0, 0, 639, 479, 13), 21);
  EXPECT_EQ(yto, 20);
}

TEST_F(World, ADegenerateWindowChangesNothing) {
  f_window(0, 0, 640, 480);
  f_window(3, 0, 3, 10);
  f_window(0, 7, 10, 7);
  EXPECT_EQ(lx, 1);
  EXPECT_EQ(ly, 1);
  f_putpixel(4, 4, 12);
  EXPECT_EQ(getpixel(4, 4), 12);
}

TEST_F(World, CoordinatesBeyondTheIntRangeDrawNothing) {
  f_window(0, 0, 640, 480);
  const double huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
  f_putpixel(huge, 5, 12);
  f_putpixel(5, -huge, 12);
  f_putpixel(nan, 5, 12);
  f_line(5, 5, huge, 5);
  f_line(nan, 5, 6, 6);
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(xto, 6) << "the end point is still kept";
  f_line(-3e9, 100, 3e9, 100);  // beyond int: nothing, not a wrapped line
  EXPECT_EQ(lit(), 0);
  f_line(-2e9, 100, 2e9, 100);  // inside int: clipped to the screen
  EXPECT_EQ(lit(), 640);
}

TEST(Geometry, AnglesDistancesAndRotation) {
  EXPECT_EQ(grad_rad(180), 3.1415927f);
  EXPECT_EQ(rad_grad(3.1415927f), 180.0f);
  EXPECT_FLOAT_EQ(grad_rad(90), 1.5707964f);
  EXPECT_EQ(distanza(0, 0, 0, 3, 4, 0), 5.0f);
  EXPECT_EQ(distanza(1, 2, 3, 1, 2, 3), 0.0f);
  EXPECT_EQ(distanza(1, 2, 3, 2, 4, 5), 3.0f);
  float x1 = 0, y1 = 0;
  rotax(1, 0, 0, 0, 90, x1, y1);
  EXPECT_EQ(y1, 1.0f);
  // A quarter turn in float leaves a tiny negative cosine; the result is expected unrounded, hence
  // the check that it is not 0.
  EXPECT_NEAR(x1, -4.371139e-8f, 1e-14f);
  EXPECT_NE(x1, 0.0f);
  rotax(3, 2, 2, 2, 180, x1, y1);  // turning about a centre
  EXPECT_NEAR(x1, 1.0f, 1e-6f);
  EXPECT_NEAR(y1, 2.0f, 1e-6f);
}

TEST(Beep, SoundsOneThousandHertzForOneHundredMillisecondsOfVirtualTime) {
  start_graphics();
  const std::uint64_t before = headless::now_ms();
  beep();
  EXPECT_EQ(headless::now_ms() - before, 100u);
  ASSERT_EQ(headless::tones().size(), 1u);
  EXPECT_EQ(headless::tones()[0].hz, 1000);
  EXPECT_EQ(headless::tones()[0].end_ms - headless::tones()[0].start_ms, 100u);
  closegraph();
}

}  // namespace
