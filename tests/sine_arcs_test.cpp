// SPDX-License-Identifier: MIT
// The search for the least double where a predicate holds, from a guess, against the
// plain bisection over the whole range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "platform/numbers/sine_arcs.h"

namespace {

// Thresholds anywhere in [-1, 1] and beyond both ends, guesses on them, a few units
// away, far away, outside the range and not numbers.
TEST(LeastDoubleWhere, FromAGuessFindsWhatBisectionFinds) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double edges[] = {-1.0, 1.0, -2.0, 2.0, 0.0, -0.0, DBL_MIN, -DBL_MIN, std::nextafter(1.0, 0.0),
                          std::nextafter(-1.0, 0.0)};
  for (int i = 0; i < 4000; ++i) {
    const double threshold = i < 10 ? edges[i] : unit(random) * (i % 7 == 0 ? 1e-300 : 1);
    const auto holds = [&](double s) { return s >= threshold; };
    const double exact = platform::least_double_where(-1.0, 1.0, holds);
    double near = threshold;
    for (int k = 0; k < i % 5; ++k) near = std::nextafter(near, i % 2 ? INFINITY : -INFINITY);
    const double guesses[] = {threshold, near, unit(random), -1.0, 1.0, -5.0, 5.0, NAN};
    for (const double guess : guesses)
      EXPECT_EQ(platform::least_double_where(-1.0, 1.0, guess, holds), exact)
          << "threshold " << threshold << ", guess " << guess;
  }
}

// Where the predicate holds nowhere below the top, both give the top.
TEST(LeastDoubleWhere, NowhereGivesTheTop) {
  for (const double guess : {-1.0, 0.0, 1.0, 0.5})
    EXPECT_EQ(platform::least_double_where(-1.0, 1.0, guess, [](double) { return false; }), 1.0) << guess;
}

}  // namespace
