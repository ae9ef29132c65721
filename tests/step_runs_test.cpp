// SPDX-License-Identifier: MIT
// The runs of x = x + step against the loop itself: every point where the loop is short
// enough to run, and every join between runs where it is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/numbers/step_runs.h"

namespace {

using platform::StepSequence;

std::vector<double> loop_points(double step, double limit, bool& passes) {
  std::vector<double> points;
  double x = 0;
  for (;;) {
    points.push_back(x);
    const double next = x + step;
    if (next == x) {
      passes = false;
      return points;
    }
    if (!(next <= limit)) {
      passes = true;
      return points;
    }
    x = next;
  }
}

void expect_same_points(double step, double limit) {
  bool passes = false;
  const std::vector<double> expected = loop_points(step, limit, passes);
  const StepSequence sequence(step, limit);
  ASSERT_EQ(sequence.size(), expected.size()) << step << " to " << limit;
  EXPECT_EQ(sequence.passes_limit(), passes) << step;
  for (std::uint64_t n = 0; n < expected.size(); ++n) ASSERT_EQ(sequence.at(n), expected[n]) << step << ", point " << n;
}

TEST(StepRuns, EveryPointAsTheLoopComputesIt) {
  struct Case {
    double step, limit;
  };
  const Case cases[] = {
      {5.0, 595},                   // a pulsation sum of 1: 0, 5, ..., 595
      {5 / 3.0, 595},               // a sum of 3
      {5 / 40960.0, 595},           // 2^-13: lands exactly on 595
      {5 / 40961.0, 595},
      {5 / 1e5, 595},
      {0x1.0000000000001p-10, 595},  // an odd last bit: halfway increments in the next binade
      {0x1.8000000000001p-17, 595},
      {3 * 0x1p-20, 595},
      {0x1p-53, 0x1p-40},           // increments that stop moving x (halfway, then below)
      {0x1.8p-53, 0x1p-40},
      {0x1.0000000000001p-53, 0x1p-40},
      {1e-3, 0.7},
      {595, 595},
      {600, 595},
  };
  for (const Case& c : cases) expect_same_points(c.step, c.limit);
}

TEST(StepRuns, RandomStepsAtEveryScale) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 200; ++i) {
    // Steps of random significand at scales where the loop has up to a few million points.
    const double limit = std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                    std::uniform_int_distribution<int>(-30, 12)(random));
    const double step = limit * std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                                           -std::uniform_int_distribution<int>(0, 21)(random));
    expect_same_points(step, limit);
  }
}

// At sums where the loop has up to 10^15 points, each run's increment reproduces the loop
// at its first points and its last, and the loop's next step from the last point of a
// run is the first point of the next.
TEST(StepRuns, RunsJoinAsTheLoopStepsAtLargeSums) {
  for (const double sum : {1e7, 3.3e9, 1e12, 1e13, 7e13, 8.7e13}) {
    const double step = 5 / sum;
    const StepSequence sequence(step, 595);
    ASSERT_TRUE(sequence.passes_limit()) << sum;
    const auto& runs = sequence.runs();
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const platform::StepRun& run = runs[r];
      for (std::uint64_t i : {std::uint64_t{0}, std::uint64_t{1}, run.count / 2, run.count - 2}) {
        if (run.count < 2 || i + 1 >= run.count) continue;
        const double x = run.start + static_cast<double>(i) * run.increment;
        ASSERT_EQ(x + step, run.start + static_cast<double>(i + 1) * run.increment) << sum << ", run " << r;
      }
      const double last = run.start + static_cast<double>(run.count - 1) * run.increment;
      if (r + 1 < runs.size()) {
        ASSERT_EQ(last + step, runs[r + 1].start) << sum << ", run " << r;
        ASSERT_EQ(runs[r + 1].first, run.first + run.count);
      } else {
        EXPECT_LE(last, 595);
        EXPECT_GT(last + step, 595) << sum;
        EXPECT_EQ(sequence.size(), run.first + run.count);
      }
    }
  }
}

TEST(StepRuns, ASumThatStopsMovingXEndsWhereTheLoopStops) {
  const double step = 5 / 2e14;
  const StepSequence sequence(step, 595);
  EXPECT_FALSE(sequence.passes_limit());
  const double last = sequence.at(sequence.size() - 1);
  EXPECT_EQ(last + step, last);
  EXPECT_NE(sequence.at(sequence.size() - 2) + step, sequence.at(sequence.size() - 2));
  EXPECT_LT(last, 595);
}

// Blocks of points, of every length, across the joins of the runs: each point as at()
// gives it, and so as the loop computes it.
TEST(StepRuns, FillGivesThePointsOfAnyBlock) {
  for (const double step : {5.0, 5 / 3.0, 0x1.0000000000001p-10, 5 / 40000.0}) {
    const StepSequence sequence(step, 595);
    std::vector<double> block(300);
    for (std::uint64_t first = 0, length = 1; first < sequence.size(); first += length, length = length % 300 + 1) {
      const int count = static_cast<int>(std::min<std::uint64_t>(length, sequence.size() - first));
      sequence.fill(first, count, block.data());
      for (int i = 0; i < count; ++i) ASSERT_EQ(block[i], sequence.at(first + i)) << step << ", point " << first + i;
    }
  }
}

// A step that does not move x, or is not a number: the loop's one point.
TEST(StepRuns, AStepOfZeroInfinityOrNoNumberIsOnePoint) {
  for (const double step : {0.0, double{INFINITY}, double{NAN}}) {
    const StepSequence sequence(step, 595);
    ASSERT_EQ(sequence.size(), 1u) << step;
    EXPECT_EQ(sequence.at(0), 0) << step;
  }
}

TEST(StepRuns, FirstWhereFindsTheFirstPointOfAColumn) {
  const StepSequence sequence(5 / 1e5, 595);
  for (int column : {24, 100, 300, 617, 618}) {
    const std::uint64_t n = sequence.first_where([&](double x) { return x + 23 >= column; });
    if (column == 618) {
      EXPECT_EQ(n, sequence.size());  // 595 itself is never reached at this sum
      continue;
    }
    EXPECT_GE(sequence.at(n) + 23, column);
    EXPECT_LT(sequence.at(n - 1) + 23, column);
  }
}

}  // namespace
