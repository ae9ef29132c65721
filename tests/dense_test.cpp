// SPDX-License-Identifier: MIT
// The plot above the dense threshold against a plain step-by-step loop: every pixel of
// the three bands the same, in every regime of the curves, for the dimmed and the
// bright pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/curva.h"
#include "app/densa.h"
#include "app/onde.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"
#include "support/step_loop.h"

namespace {

class Dense : public ::testing::Test {
 protected:
  void SetUp() override { start_graphics(); }
  void TearDown() override { closegraph(); }

  // Plots `bright` (after `dimmed`, when given) on empty bands and compares the screen
  // with the loop's.
  void expect_loop_pixels(const std::string& name, const Waves& bright, const Waves* dimmed = nullptr) {
    piano_onda();
    std::vector<std::uint8_t> expected = current_indices();
    if (dimmed) step_loop(expected, *dimmed, 5, 7, 9);
    step_loop(expected, bright, 6, 8, 10);
    set_current(bright);
    if (dimmed) set_previous(*dimmed);
    canc_old = dimmed ? 1 : 0;
    const int unproven = righe_senza_prova;
    draw_onda();
    EXPECT_TRUE(same_screen(expected, current_indices(), name)) << name;
    EXPECT_EQ(righe_senza_prova, unproven) << name << ": every row decided by a step or by all candidates";
  }
};

TEST_F(Dense, EveryRegimeLightsTheLoopsPixels) {
  struct Case {
    const char* name;
    Waves w;
  };
  const Case cases[] = {
      {"filling, equal pulsations", {40, 5e4, 0, 30, 5e4, 5}},
      {"filling, crests cut", {60, 3e4, 2, 55, 7e4, -4}},
      {"filling, integer crests", {10, 6e4, 3, 10, 4e4, -7}},
      {"a wave moving 2.6 rows a step", {-104.558, 20285.21, 15.726, 99.3283, 20714.79, -17.293}},
      {"the sum's narrow peaks", {18.2873, 117386.5, -45.851, -18.7283, 70499.1, 20.863}},
      {"large amplitudes", {1e4, 6e4, 3, 1e4, 4e4, -7}},
      {"huge amplitudes", {1e300, 6e4, 3, -1e300, 4e4, -7}},
      {"one wave still", {20, 1e5, 0, 30, 0, 7}},
      {"threshold sum 40 960", {20, 40960, 0, 20, 0, 0}},
      {"threshold sum 81 920", {20, 40000, 1, 35, 41920, 2}},
      {"negative amplitudes and phases", {-35, 3e4, -12, -41, 2e4, -30}},
      {"a negative pulsation", {30, -2e4, 1, 25, 7e4, 2}},
      // Rows of the sum far from its extremes, but found near the faster wave's crests.
      {"pulsations 2 : 1, rows near the crests", {856.51771033086516, 211884.90039076647, 40.761268727376475,
                                                  -488.85031778395944, 105942.45019538325, 41.788210294899315}},
      {"pulsations of opposite signs, rows near the crests", {16, -1036626.0507872731, 0, -43.134398296485955,
                                                              1243951.2609447278, 1.7714010700118124}},
  };
  for (const Case& c : cases) expect_loop_pixels(c.name, c.w);
}

// Random values from a fixed seed, drawn to reach every regime: sums just above the
// threshold to a few hundred thousand, pulsations in simple ratios or not, or of
// opposite signs; amplitudes from a fraction of a row to far beyond the bands, equal,
// opposite, whole or zero; phases anywhere.
TEST_F(Dense, RandomValuesInEveryRegime) {
  std::mt19937_64 random(2024);
  const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int i = 0; i < 24; ++i) {
    const double sum = std::exp(uniform(std::log(40960.0), std::log(2.5e5)));
    const double ratios[] = {0.5, 0.6, 2 / 3.0, 0.25, 1, -0.3, 1.7};
    const double share = pick(3) == 0 ? uniform(0, 1) : ratios[pick(7)];
    const auto amplitude = [&]() {
      switch (pick(6)) {
        case 0: return std::round(uniform(1, 40));
        case 1: return uniform(0.2, 80);
        case 2: return std::exp(uniform(std::log(40.0), std::log(3e4)));
        case 3: return std::exp(uniform(std::log(1e5), std::log(1e200)));
        case 4: return 0.0;
        default: return uniform(10, 45);
      }
    };
    const double b1 = amplitude() * (pick(2) ? 1 : -1);
    const int relation = pick(4);
    const double b2 = relation == 0 ? b1 : relation == 1 ? -b1 : amplitude() * (pick(2) ? 1 : -1);
    const Waves w{b1, sum * share, pick(3) ? uniform(-50, 50) : 0, b2, sum * (1 - share), pick(3) ? uniform(-50, 50) : 0};
    const std::string name = "random case " + std::to_string(i);
    if (pick(4) == 0) {
      const Waves before{amplitude(), sum * 0.5, 1, amplitude(), sum * 0.5, 2};
      expect_loop_pixels(name, w, &before);
    } else {
      expect_loop_pixels(name, w);
    }
  }
}

// Values whose plots at sums of 10^6 and 10^7 (columns of 2*10^5 and 2*10^6 steps) need
// more candidates than 2^20: on the sum's rows near its extremes (amplitude 30,
// pulsations 3 : 2 or not in a simple ratio) and on rows where large amplitudes pass
// seldom.
struct LongColumnCase {
  const char* name;
  Waves w;
};
const LongColumnCase long_column_cases[] = {
    {"amplitude 30, 3 : 2", {30, 6e5, 3, 30, 4e5, -7}},
    {"amplitude 1000, 3 : 2", {1000, 6e5, 3, 1000, 4e5, -7}},
    {"amplitude 30, no simple ratio", {30, 7.236e6, -12.5, 30, 2.764e6, 31}},
};

struct Unproven {
  int column, curve;
  double from, to;
};
std::vector<Unproven> unproven_rows;

// Plots the values on empty bands and compares every 30th column with every one of its
// steps: `checked` band rows of those columns were decided without proof, `wrong` pixels
// differ from the loop's, each expected in a row without proof.
void compare_long_columns(const LongColumnCase& c, int& checked, int& wrong) {
  annota_senza_prova = [](int column, int curve, double from, double to, double, int, int) {
    unproven_rows.push_back({column, curve, from, to});
  };
  const int low[3] = {117, 217, 317}, high[3] = {203, 303, 463};
  unproven_rows.clear();
  piano_onda();
  const std::vector<std::uint8_t> empty = current_indices();
  set_current(c.w);
  canc_old = 0;
  draw_onda();
  annota_senza_prova = nullptr;
  const std::vector<std::uint8_t> drawn = current_indices();
  checked = 0, wrong = 0;
  for (int column = 30; column < 618; column += 30) {
    const ColumnSteps steps = column_steps(c.w, column, 4);
    for (int curve = 0; curve < 3; ++curve)
      for (int row = low[curve]; row < high[curve]; ++row) {
        const std::size_t at = static_cast<std::size_t>(row * 640 + column);
        bool without_proof = false;
        for (const Unproven& u : unproven_rows)
          without_proof = without_proof || (u.column == column && u.curve == curve && u.from < row + 1 && u.to >= row);
        checked += without_proof;
        if ((drawn[at] != empty[at]) == steps.lit[curve][row]) continue;
        EXPECT_TRUE(without_proof) << c.name << ": column " << column << ", row " << row;
        ++wrong;
      }
  }
}

// With a bound of 2^20 candidates a pass reaches it on these values. Every pixel that
// differs from the loop's is a row without proof, and few of them do: a dark row would
// be wrong for most of them.
TEST_F(Dense, RowsWithoutProofAgainstEveryStepOfTheirColumns) {
  const long bound = candidati_per_passata;
  candidati_per_passata = 1L << 20;
  for (const LongColumnCase& c : long_column_cases) {
    int checked, wrong;
    compare_long_columns(c, checked, wrong);
    EXPECT_GT(checked, 20) << c.name;
    EXPECT_LE(wrong * 10, checked) << c.name;
  }
  candidati_per_passata = bound;
}

// With the pass's own bound the same plots decide every row by a step or by all its
// candidates, and those columns are the loop's to the pixel.
TEST_F(Dense, LongColumnsWithinThePassBoundAreTheLoops) {
  for (const LongColumnCase& c : long_column_cases) {
    const int unproven = righe_senza_prova;
    int checked, wrong;
    compare_long_columns(c, checked, wrong);
    EXPECT_EQ(righe_senza_prova, unproven) << c.name;
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// A phase of 2*10^15 puts wave 1's arguments on a grid of 1/32 radian, which moves its
// value by thousands of rows: its rows are found one by one. In every column checked
// against all of its 6*10^6 steps each of wave 1's rows is proven and the loop's, while
// the pass's candidates run out on the sum's rows.
TEST_F(Dense, AWaveOnACoarseGridProvesEachOfItsRows) {
  const LongColumnCase c{"wave 1 on a coarse grid", {3e5, 2e7, 2e15, 20, 1e7, 3}};
  int checked, wrong;
  compare_long_columns(c, checked, wrong);
  int wave_rows = 0;
  for (const Unproven& u : unproven_rows) wave_rows += u.curve == 0;
  EXPECT_EQ(wave_rows, 0);
  EXPECT_GT(checked, 0) << "the sum's rows still reach the bound";
  // How the rule fares on such a grid, for the README.
  std::printf("%s: %d rows without proof in the checked columns, %d of them drawn wrong\n", c.name, checked, wrong);
}

// At a sum of 10^12 the crest rows are reached only by steps whose sine rounds to 1 or
// next to it: in every column some do, and the loop lights wave 1 from row 130 to 190
// and wave 2 from 235 to 285.
TEST_F(Dense, AtAHugeSumEveryColumnReachesTheCrestRows) {
  piano_onda();
  set_current({30, 4e11, 0, 25, 6e11, 5});
  canc_old = 0;
  draw_onda();
  const std::vector<std::uint8_t> s = current_indices();
  for (int x = 23; x <= 617; ++x) {
    EXPECT_EQ(count_colour(s, x, 118, x, 202, 6), 61) << "wave 1, column " << x;
    EXPECT_EQ(count_colour(s, x, 130, x, 190, 6), 61) << "wave 1, column " << x;
    EXPECT_EQ(count_colour(s, x, 218, x, 302, 8), 51) << "wave 2, column " << x;
    EXPECT_EQ(count_colour(s, x, 235, x, 285, 8), 51) << "wave 2, column " << x;
  }
}

TEST_F(Dense, ADimmedPassThenABrightOne) {
  const Waves before{40, 5e4, 0, 30, 5e4, 5}, after{25, 3e4, 1, 40, 2e4, -2};
  expect_loop_pixels("dimmed then bright", after, &before);
}

}  // namespace
