// SPDX-License-Identifier: MIT
// The plot area and the curve passes.
#include <gtest/gtest.h>

#include <cmath>

#include "app/onde.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

// Plots waves on a headless 640 by 480 screen and reads the pixels back to pin down where points
// land. The fixture starts graphics and draws the empty plot area with piano_onda; a test then
// fills the program's wave globals, calls draw_onda and counts colours or collects columns.
// Colours 6, 8 and 10 are the current curves of wave 1, wave 2 and their sum; 5, 7 and 9 are the
// dimmed curves of the previous values. LongPlot adds a script that presses Esc during the plot.
const double kQuarterTurnPhase = 15.707963267948966;  // sin(phase * 0.1) is exactly 1

class Plot : public ::testing::Test {
 protected:
  void SetUp() override {
    start_graphics(script());
    piano_onda();
  }
  void TearDown() override { closegraph(); }
  virtual headless::Script script() { return headless::Script{}; }
  // Writes only the current values; a test that wants the dimmed pass must also set ka1 to kf2 and
  // canc_old before draw_onda.
  static void set_waves(double b1, double q1, double g1, double b2, double q2, double g2) {
    a1 = b1, p1 = q1, f1 = g1, a2 = b2, p2 = q2, f2 = g2;
  }
  // Columns of row `y` that hold colour `colour`.
  static std::vector<int> columns(int y, int colour) {
    std::vector<int> found;
    for (int x = 0; x < 640; ++x)
      if (getpixel(x, y) == colour) found.push_back(x);
    return found;
  }
};

TEST_F(Plot, PlotAreaHasThreeFramedBandsWithAxisLines) {
  const auto s = current_indices();
  EXPECT_EQ(s[110 * 640 + 10], 1);
  EXPECT_EQ(s[470 * 640 + 630], 1);
  EXPECT_EQ(s[112 * 640 + 300], 1) << "between the plot area's edge and band 1";
  for (const auto& band : {std::array{20, 115, 620, 205}, {20, 215, 620, 305}, {20, 315, 620, 465}}) {
    EXPECT_EQ(s[band[1] * 640 + band[0]], 2);
    EXPECT_EQ(s[(band[1] + 1) * 640 + band[0] + 1], 3);
    EXPECT_EQ(s[(band[1] + 2) * 640 + band[0] + 2], 4);
    EXPECT_EQ(s[(band[1] + 3) * 640 + band[0] + 3], 0);
  }
  // The inside of a band is columns 23 to 617, 595 pixels. Column 618 is already the innermost
  // frame line, so a curve's last point lands on the frame.
  for (const int row : {160, 260, 390}) {
    EXPECT_EQ(count_colour(s, 23, row, 617, row, 1), 595) << row;
    EXPECT_EQ(s[row * 640 + 22], 4);
    EXPECT_EQ(s[row * 640 + 618], 4);
  }
  EXPECT_EQ(count_colour(s, 23, 118, 617, 202, 0), 595 * 85 - 595);
}

TEST_F(Plot, PulsationSumOneGives120StepsFromColumn23To618) {
  set_waves(0, 1, 0, 0, 0, 0);
  draw_onda();
  std::vector<int> expected;
  // A pulsation sum of 1 gives steps of 5 columns: 23 + 119 * 5 = 618, so both ends are included.
  for (int x = 23; x <= 618; x += 5) expected.push_back(x);
  EXPECT_EQ(expected.size(), 120u);
  EXPECT_EQ(columns(160, 6), expected);
  EXPECT_EQ(columns(260, 8), expected);
  EXPECT_EQ(columns(390, 10), expected);
}

TEST_F(Plot, PointsLieBelowTheAxisForPositiveValuesTruncatedTowardZero) {
  set_waves(10, 1, 0, 0, 0, 0);
  draw_onda();
  EXPECT_EQ(getpixel(183, 169), 6);
  EXPECT_EQ(getpixel(183, 170), 0);
  EXPECT_EQ(getpixel(183, 399), 10) << "the sum: wave 1 moved to row 390";
}

TEST_F(Plot, BandTestsAreStrictOnTheUnroundedValues) {
  struct Case { double amplitude; int row; bool drawn; };
  for (const Case c : {Case{-43, 117, false}, Case{43, 203, false}, Case{-42.5, 117, true}, Case{42.9, 202, true}}) {
    piano_onda();
    // With both pulsations 0 only the point at column 23 is drawn, and this phase makes its value
    // the amplitude itself. 160 - 43 = 117 lies on the limit and is refused; 160 - 42.5 = 117.5
    // passes and is then cut to row 117.
    set_waves(c.amplitude, 0, kQuarterTurnPhase, 0, 0, 0);
    draw_onda();
    EXPECT_EQ(getpixel(23, c.row) == 6, c.drawn) << c.amplitude;
    EXPECT_EQ(columns(c.row, 6).size(), c.drawn ? 1u : 0u) << c.amplitude;
  }
}

TEST_F(Plot, ZeroAmplitudeDrawsOnTheAxisAcrossTheBand) {
  set_waves(30, 2, 0, 0, 0, 0);
  draw_onda();
  // Wave 1's pulsation of 2 sets the step for both waves: 595 / 2.5 = 238 steps, so 239 points.
  EXPECT_EQ(columns(260, 8).size(), 239u);
  // Band 3 shows wave 1 moved down to row 390.
  for (int x = 23; x <= 618; ++x) {
    for (int y = 118; y <= 202; ++y) {
      if (getpixel(x, y) == 6) {
        ASSERT_EQ(getpixel(x, y + 230), 10) << x << "," << y;
      }
    }
  }
}

TEST_F(Plot, CrestsAreCutInTheirBandsButTheSumUsesTheUncutValues) {
  set_waves(60, 1, 0, 0, 0, 0);
  draw_onda();
  const auto s = current_indices();
  EXPECT_EQ(count_colour(s, 23, 118, 617, 202, 6) < 120, true);
  // The sum stays within 60 rows of row 390, from 330 to 450, which fits band 3, so all 120 points
  // show.
  EXPECT_EQ(count_colour(s, 23, 318, 618, 462, 10), 120);
  EXPECT_EQ(count_colour(s, 0, 0, 639, 116, 6), 0);
  EXPECT_EQ(count_colour(s, 0, 204, 639, 479, 6), 0);
}

// The README's things to try: up to an amplitude of 43 a wave keeps every point in its
// band, above it its crests leave the band while the sum band shows them; phases 31.4159
// apart cancel, the sum on its axis.
TEST_F(Plot, TheCrestsLeaveTheBandAbove43AndOppositePhasesCancel) {
  for (const double amplitude : {43.0, 44.0}) {
    SCOPED_TRACE(amplitude);
    start_graphics();
    piano_onda();
    set_waves(amplitude, 1, 0, 0, 0, 0);
    draw_onda();
    const auto s = current_indices();
    // At 43 no sampled point reaches the limit exactly, so all 120 stay; at 44 the points nearest
    // a crest pass it and drop out.
    EXPECT_EQ(count_colour(s, 23, 117, 618, 203, 6) == 120, amplitude <= 43) << "wave 1's points in its band";
    EXPECT_EQ(count_colour(s, 23, 318, 618, 462, 10), 120) << "the sum's";
    closegraph();
  }
  start_graphics();
  piano_onda();
  set_waves(30, 2, 0, 30, 2, 31.4159);
  draw_onda();
  const auto s = current_indices();
  // 31.4159 * 0.1 falls just short of pi, so the sum is a tiny value of either sign, and one just
  // below 390 is cut to row 389. Steps of 1.25 columns give 477 points.
  EXPECT_GT(count_colour(s, 23, 389, 618, 390, 10), 400);
  EXPECT_EQ(count_colour(s, 23, 318, 618, 388, 10) + count_colour(s, 23, 391, 618, 462, 10), 0);
}

TEST_F(Plot, DimmedPassRunsOnceAfterAChangeAndTheBrightPointsStayOnTop) {
  set_waves(20, 1, 0, 20, 2, 0);
  ka1 = 20, kp1 = 1, kf1 = 0, ka2 = 20, kp2 = 2, kf2 = 0;
  canc_old = 1;
  draw_onda();
  EXPECT_EQ(canc_old, 0);
  const auto s = current_indices();
  EXPECT_EQ(count_colour(s, 0, 0, 639, 479, 5) + count_colour(s, 0, 0, 639, 479, 7) +
                count_colour(s, 0, 0, 639, 479, 9),
            0)
      << "same values: every dimmed point was drawn over";

  piano_onda();
  ka1 = 30, kf1 = 3, kp2 = 3;
  canc_old = 1;
  draw_onda();
  const auto both = current_indices();
  EXPECT_GT(count_colour(both, 23, 118, 617, 202, 5), 20);
  EXPECT_GT(count_colour(both, 23, 218, 617, 302, 7), 20);
  EXPECT_GT(count_colour(both, 23, 318, 617, 462, 9), 20);
  // Drawing the area afresh wipes the dimmed points; the plot before cleared canc_old, so none
  // come back.
  piano_onda();
  draw_onda();
  EXPECT_EQ(count_colour(current_indices(), 0, 0, 639, 479, 5), 0) << "the second plot has no dimmed pass";
}

TEST_F(Plot, UnusableSumsDrawTheFirstStepAndEnd) {
  // A pulsation that is not a number, or infinite times the x = 0 of the first step,
  // makes that wave's value not a number, so its first point is not drawn either.
  struct Case { double q1, q2; bool wave1, wave2; const char* name; };
  // The amplitudes are 0, so a usable value falls on the axis. 1e308 + 1e308 overflows to infinity
  // and the step becomes 0, yet 1e308 * 0 is still 0, so both waves draw their first point.
  const Case cases[] = {{0, 0, true, true, "zero, as before any entry"},
                        {-1, 0.5, true, true, "negative"},
                        {NAN, 1, false, true, "not a number"},
                        {1e308, 1e308, true, true, "infinite: the step cannot move x"},
                        {INFINITY, -INFINITY, false, false, "infinity minus infinity"}};
  const std::vector<int> first{23}, none{};
  for (const Case& c : cases) {
    piano_onda();
    set_waves(0, c.q1, 0, 0, c.q2, 0);
    draw_onda();
    EXPECT_EQ(columns(160, 6), c.wave1 ? first : none) << c.name;
    EXPECT_EQ(columns(260, 8), c.wave2 ? first : none) << c.name;
    EXPECT_EQ(columns(390, 10), c.wave1 && c.wave2 ? first : none) << c.name;
  }
}

TEST_F(Plot, OverflowingAmplitudesDrawOnlyInsideTheBands) {
  set_waves(1e308, 3, 0, 1e308, 5, 0);
  draw_onda();
  // There is no piano_onda between the two plots, so their points add up and one count covers
  // both.
  set_waves(-1e308, 3, 1, 1e308, 3, 1);
  draw_onda();
  const auto s = current_indices();
  for (const int colour : {6, 8, 10}) {
    EXPECT_EQ(count_colour(s, 0, 0, 639, 479, colour),
              count_colour(s, 23, 118, 618, 202, colour) + count_colour(s, 23, 218, 618, 302, colour) +
                  count_colour(s, 23, 318, 618, 462, colour))
        << colour;
  }
}

class LongPlot : public Plot {
 protected:
  headless::Script script() override {
    headless::Script user;
    user.wait(40).type("\x1b");
    return user;
  }
};

TEST_F(LongPlot, HugeStepCountKeepsTheWindowAliveAndEscStopsIt) {
  // A step is 5 / 1e6 of a column, about 119 million steps for the full width, so Esc comes long
  // before the end.
  set_waves(40, 1e6, 0, 0, 0, 0);
  const int frames_before = headless::frames_presented();
  draw_onda();
  EXPECT_GT(headless::frames_presented(), frames_before + 2) << "frames shown while the curve grows";
  EXPECT_GE(headless::now_ms(), 40u);
  const std::vector<int> drawn = columns(160, 6);
  ASSERT_FALSE(drawn.empty());
  EXPECT_LT(drawn.back(), 100) << "stopped long before the right end";
}

TEST_F(LongPlot, EscDuringTheDimmedPassStopsThePlot) {
  set_waves(40, 1, 0, 0, 0, 0);
  // Only the previous pulsation is huge; the bright curve would take 120 steps, so Esc has to land
  // in the dimmed one.
  ka1 = 40, kp1 = 1e6, kf1 = 0;
  canc_old = 1;
  draw_onda();
  // The flag is cleared even when Esc cuts the dimmed pass short.
  EXPECT_EQ(canc_old, 0);
  EXPECT_GT(count_colour(current_indices(), 23, 118, 617, 202, 5), 0);
  EXPECT_EQ(count_colour(current_indices(), 23, 118, 617, 202, 6), 0) << "no bright pass after Esc";
}

}  // namespace
