// SPDX-License-Identifier: MIT
// The curve pass against a plain step-by-step loop: the same pixels and drawing count
// where every step is drawn, the same pixels where a column holds very many steps (see
// also dense_test.cpp), and every sum ending.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "app/curva.h"
#include "app/onde.h"
#include "curve_table.h"
#include "platform/backends/headless.h"
#include "platform/core/system.h"
#include "platform/numbers/vector_sine.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/screen.h"
#include "support/screen_check.h"
#include "support/session.h"
#include "support/step_loop.h"

namespace {

class Curve : public ::testing::Test {
 protected:
  void SetUp() override {
    start_graphics();
    piano_onda();
  }
  void TearDown() override { closegraph(); }
};

TEST_F(Curve, SamePixelsAndDrawingCountAsTheStepByStepLoop) {
  struct Case {
    const char* name;
    Waves bright;
    bool dimmed_first;
    Waves dimmed;
  };
  const Case cases[] = {
      {"sum 1", {30, 1, 0, 20, 0, 3}, false, {}},
      {"sum 2", {30, 1, 0, 25, 1, 5}, false, {}},
      {"sum 100, crests cut", {60, 40, 2, 50, 60, 7}, false, {}},
      {"sum 2500", {30, 1250, 0, 25, 1250, 5}, false, {}},
      {"sum 10 000", {42, 3000, 1, 17, 7000, -4}, false, {}},
      {"just below the dense columns", {40, 20000, 0, 30, 20000, 5}, false, {}},
      {"huge pulsations of opposite sign", {40, 1e9, 0, 30, -1e9 + 50, 5}, false, {}},
      {"negative amplitudes and phases", {-35, 7.5, -12, -41, 3.25, -30}, false, {}},
      // Crests a ten-thousandth inside rows 202 and 217: curves known to stay in their
      // bands, whose points are set untested.
      {"crests just inside the bands", {42.9999, 2, 15.707963267948966, 42.9999, 2, -15.707963267948966}, false, {}},
      {"dimmed then bright", {30, 2, 0, 20, 3, 0}, true, {40, 5, 3, 10, 1, 9}},
      {"dimmed with the same values", {30, 20, 1, 20, 30, 2}, true, {30, 20, 1, 20, 30, 2}},
      // Curves that leave their bands, dimmed and bright: only their points in the bands
      // are kept, set and counted.
      {"dimmed then bright, crests cut", {50, 3000, 0, 45, 3000, 5}, true, {60, 40, 2, 50, 60, 7}},
  };
  for (const Case& c : cases) {
    piano_onda();
    std::vector<std::uint8_t> expected = current_indices();
    std::uint64_t stores = 0;
    if (c.dimmed_first) stores += step_loop(expected, c.dimmed, 5, 7, 9);
    stores += step_loop(expected, c.bright, 6, 8, 10);

    set_current(c.bright);
    set_previous(c.dimmed);
    canc_old = c.dimmed_first ? 1 : 0;
    const std::uint64_t before = platform::screen().generation;
    draw_onda();
    EXPECT_TRUE(same_screen(expected, current_indices(), "curve")) << c.name;
    EXPECT_EQ(platform::screen().generation - before, stores) << c.name << ": one drawing operation per pixel set";
  }
}

// The block's sines in vector lanes, under each instruction set, against the loop of
// the library's sine: the same pixels at the edges the certificate guards.
TEST_F(Curve, VectorSinesGiveTheLibraryLoopsPixelsUnderEveryInstructionSet) {
  std::vector<Waves> cases;
  for (const CurveCase& c : curve_table()) cases.push_back({c.b1, c.q1, c.g1, c.b2, c.q2, c.g2});
  for (const platform::VectorIsa isa :
       {platform::VectorIsa::kPlain, platform::VectorIsa::kSse2, platform::VectorIsa::kAvx2Fma}) {
    platform::use_vector_isa(isa);
    if (platform::vector_isa() != isa) continue;  // not on this processor
    for (std::size_t i = 0; i < cases.size(); ++i) {
      piano_onda();
      std::vector<std::uint8_t> expected = current_indices();
      const std::uint64_t stores = step_loop(expected, cases[i], 6, 8, 10);
      set_current(cases[i]);
      canc_old = 0;
      const std::uint64_t before = platform::screen().generation;
      draw_onda();
      EXPECT_TRUE(same_screen(expected, current_indices(), "vector"))
          << platform::vector_isa_name(isa) << ", case " << i;
      EXPECT_EQ(platform::screen().generation - before, stores) << platform::vector_isa_name(isa) << ", case " << i;
    }
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

TEST(CurveSession, PlotAfterAChangeOfValuesShowsTheDimmedAndBrightPointsOfTheLoop) {
  start_graphics();
  piano_onda();
  std::vector<std::uint8_t> expected = current_indices();
  closegraph();
  const Waves first{30, 2, 0, 20, 3, 0}, changed{40, 5, 3, 10, 1, 9};
  step_loop(expected, first, 6, 8, 10);
  step_loop(expected, first, 5, 7, 9);
  step_loop(expected, changed, 6, 8, 10);
  ASSERT_GT(count_colour(expected, 23, 118, 617, 202, 5), 0) << "dimmed points left between the bright ones";

  reset_program_state();
  headless::Script user;
  user.wait(100).click(60, 50).type("30 2 0 20 3 0\n").wait(50).click(60, 90).wait(50);
  user.click(530, 50).type("40 5 3 10 1 9\n").wait(50).click(60, 90).wait(50).move(300, 30).wait(50);
  user.snapshot("plot");
  ASSERT_EQ(run_program(click_close_box(user)), 0);
  const std::vector<std::uint8_t>& shown = snapshot_named("plot").pixels;
  std::vector<std::uint8_t> plot_area(shown.size(), 0), expected_area(expected.size(), 0);
  for (int y = 110; y <= 470; ++y)
    for (int x = 10; x <= 630; ++x) {
      plot_area[y * 640 + x] = shown[y * 640 + x];
      expected_area[y * 640 + x] = expected[y * 640 + x];
    }
  EXPECT_TRUE(same_screen(expected_area, plot_area, "after-change"));
}

// A pass said to end before the next service of the window does: from wherever the
// count of steps stands, its steps do not reach the next service. Where no such promise
// can be made, the answer is no.
TEST_F(Curve, APassWithoutStopsEndsBeforeTheNextService) {
  constexpr std::uint64_t per_service = platform::kBreakCallsPerService;
  for (const double sum : {0.3, 2.0, 10.0, 99.9, 500.0}) {
    platform::break_calls = 0;
    ASSERT_TRUE(passata_senza_fermate(sum)) << sum;
    passata_esatta(30, sum / 2, 0, 25, sum / 2, 5, 6, 8, 10);
    const std::uint64_t steps = platform::break_calls;
    for (std::uint64_t at = per_service - steps - 1024; at < per_service; ++at) {
      platform::break_calls = at;
      if (passata_senza_fermate(sum)) {
        ASSERT_LT(at + steps, per_service) << sum;
      }
    }
  }
  platform::break_calls = 0;
  for (const double sum : {0.0, -4.0, double{NAN}, double{INFINITY}, 5 * passi_densi, 1e9})
    EXPECT_FALSE(passata_senza_fermate(sum)) << sum;
}

TEST_F(Curve, EveryFramePresentedDuringLongPassesShowsTheScreen) {
  headless::check_every_frame(true);
  const int frames_before = headless::frames_presented();
  set_current({40, 20000, 0, 30, 20000, 5});  // about 4.8 million steps, one at a time
  draw_onda();
  set_current({40, 5e6, 0, 30, 5e6, 5});  // dense columns
  draw_onda();
  headless::check_every_frame(false);
  EXPECT_GT(headless::frames_presented(), frames_before + 2);
  EXPECT_EQ(headless::frame_mismatches(), 0);
}

// Rows of colour `colour` in each plotted column 23 to 618 within rows top to bottom.
std::vector<std::set<int>> runs(const std::vector<std::uint8_t>& pixels, int top, int bottom, int colour) {
  std::vector<std::set<int>> rows(596);
  for (int x = 23; x <= 618; ++x)
    for (int y = top; y <= bottom; ++y)
      if (pixels[y * 640 + x] == colour) rows[x - 23].insert(y);
  return rows;
}

TEST_F(Curve, DenseColumnsDifferFromEveryStepOnlyAtTheEndsOfTheirRuns) {
  struct Case {
    const char* name;
    Waves w;
  };
  const Case cases[] = {
      {"sum 1e5, equal pulsations", {40, 5e4, 0, 30, 5e4, 5}},
      {"sum 1e5, crests cut", {60, 3e4, 2, 55, 7e4, -4}},
      {"sum 1e6, unequal pulsations", {42, 3e5, 1, 25, 7e5, 3}},
      {"sum 1e6, one wave still", {20, 1e6, 0, 30, 0, 7}},
  };
  for (const Case& c : cases) {
    piano_onda();
    std::vector<std::uint8_t> exact = current_indices();
    step_loop(exact, c.w, 6, 8, 10);
    set_current(c.w);
    canc_old = 0;
    draw_onda();
    const std::vector<std::uint8_t> dense = current_indices();

    int lit = 0, differing = 0;
    const struct { int top, bottom, colour; } bands[] = {{117, 202, 6}, {217, 302, 8}, {317, 462, 10}};
    for (const auto& band : bands) {
      const auto exact_runs = runs(exact, band.top, band.bottom, band.colour);
      const auto dense_runs = runs(dense, band.top, band.bottom, band.colour);
      for (int column = 0; column < 596; ++column) {
        const std::set<int>& e = exact_runs[column];
        const std::set<int>& d = dense_runs[column];
        lit += static_cast<int>(e.size());
        if (e.empty() || d.empty()) {
          EXPECT_EQ(e.size() + d.size(), 0u) << c.name << ", column " << column + 23 << ", colour " << band.colour;
          continue;
        }
        EXPECT_EQ(static_cast<int>(d.size()), *d.rbegin() - *d.begin() + 1) << "a dense run has no gaps";
        EXPECT_LE(std::abs(*d.begin() - *e.begin()), 1) << c.name << ", column " << column + 23;
        EXPECT_LE(std::abs(*d.rbegin() - *e.rbegin()), 1) << c.name << ", column " << column + 23;
        const std::set<int> ends{*d.begin(), *d.rbegin(), *e.begin(), *e.rbegin()};
        for (int y = std::min(*d.begin(), *e.begin()); y <= std::max(*d.rbegin(), *e.rbegin()); ++y) {
          if (d.count(y) == e.count(y)) continue;
          ++differing;
          EXPECT_EQ(ends.count(y), 1u) << c.name << ": column " << column + 23 << " differs inside its run, row " << y;
        }
      }
    }
    EXPECT_LE(differing, lit / 1000) << c.name << ": " << differing << " of " << lit << " lit pixels differ";
  }
}

// Where the loop stops advancing x (a sum of 1e20) each column is drawn from the range
// the curve covers in it. Below, the steps' own rows are drawn: every row between the
// crests, and a crest's own row only in columns where a step reaches the crest's value.
TEST_F(Curve, HugeSumsEndWithTheCurveAcrossTheBand) {
  struct Case {
    const char* name;
    Waves w;
    bool stops_advancing;
  };
  const Case cases[] = {
      {"sum 1e7", {30, 5e6, 0, 25, 5e6, 5}, false},
      {"sum 1e12", {30, 4e11, 0, 25, 6e11, 5}, false},
      {"sum 1e20", {30, 5e19, 0, 25, 5e19, 5}, true},
  };
  for (const Case& c : cases) {
    piano_onda();
    set_current(c.w);
    draw_onda();
    const auto s = current_indices();
    for (int x = 23; x <= 617; ++x) {
      ASSERT_EQ(count_colour(s, x, 130, x, 189, 6), 60) << c.name << ", column " << x;
      ASSERT_EQ(count_colour(s, x, 235, x, 284, 8), 50) << c.name << ", column " << x;
      ASSERT_GE(count_colour(s, x, 318, x, 462, 10), 100) << c.name << ", column " << x;
      if (c.stops_advancing) {
        ASSERT_EQ(count_colour(s, x, 118, x, 202, 6), 60) << c.name << ", column " << x;
        ASSERT_EQ(count_colour(s, x, 218, x, 302, 8), 50) << c.name << ", column " << x;
      } else {
        ASSERT_EQ(count_colour(s, x, 118, x, 202, 6) - count_colour(s, x, 190, x, 190, 6), 60) << c.name << ", " << x;
        ASSERT_EQ(count_colour(s, x, 218, x, 302, 8) - count_colour(s, x, 285, x, 285, 8), 50) << c.name << ", " << x;
      }
    }
  }
}

// The rows of one column as the loop lights them, from its own steps.
std::vector<std::set<int>> column_by_its_steps(const Waves& w, int column) {
  const ColumnSteps steps = column_steps(w, column, 4);
  std::vector<std::set<int>> rows(3);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 480; ++r)
      if (steps.lit[c][r]) rows[c].insert(r);
  return rows;
}

// Sums too large for the whole loop to run in a test: a few columns against every step
// of those columns. A crest reached or not by a step, an amplitude so large that the
// steps cross the band a few times each in a column.
TEST_F(Curve, AtHugeSumsColumnsAsTheirStepsLightThem) {
  struct Case {
    const char* name;
    Waves w;
  };
  const Case cases[] = {
      {"sum 1e7, crests", {30, 5e6, 0, 25, 5e6, 5}},
      {"sum 1e8, a huge amplitude", {1e6, 5e7, 0, 0, 5e7, 0}},
  };
  for (const Case& c : cases) {
    piano_onda();
    set_current(c.w);
    draw_onda();
    const auto s = current_indices();
    const struct { int top, bottom, colour; } bands[] = {{117, 202, 6}, {217, 302, 8}, {317, 462, 10}};
    for (const int column : {23, 318, 617}) {
      const std::vector<std::set<int>> expected = column_by_its_steps(c.w, column);
      for (int b = 0; b < 3; ++b) {
        std::set<int> drawn;
        for (int y = bands[b].top; y <= bands[b].bottom; ++y)
          if (s[y * 640 + column] == bands[b].colour) drawn.insert(y);
        EXPECT_EQ(drawn, expected[b]) << c.name << ", column " << column << ", band " << b + 1;
      }
    }
  }
}

TEST_F(Curve, TheLargestPulsationEnds) {
  // Its argument overflows beyond about x = 100: no number, nothing drawn there.
  set_current({30, DBL_MAX, 0, 20, 0, 5});
  draw_onda();
  const auto s = current_indices();
  EXPECT_GT(count_colour(s, 23, 118, 100, 202, 6), 0);
  EXPECT_EQ(count_colour(s, 140, 118, 618, 202, 6), 0);
  EXPECT_EQ(count_colour(s, 23, 218, 617, 302, 8), 595) << "wave 2, still, in every column";
  for (const int colour : {6, 8, 10})
    EXPECT_EQ(count_colour(s, 0, 0, 639, 479, colour),
              count_colour(s, 23, 118, 618, 202, colour) + count_colour(s, 23, 218, 618, 302, colour) +
                  count_colour(s, 23, 318, 618, 462, colour))
        << colour;
}

}  // namespace
