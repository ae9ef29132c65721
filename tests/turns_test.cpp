// SPDX-License-Identifier: MIT
// Phases in turns against the library's sine and cosine of the same arguments, and the
// phase of exact products against the product's rounded part and its error.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/numbers/turns.h"

namespace {

using platform::Turns;

constexpr double kTwoPi = 6.283185307179586;

// The sine of a phase, from its signed fraction of a turn.
double sine_of_turns(Turns t) { return std::sin(kTwoPi * platform::signed_turns(t)); }
double cosine_of_turns(Turns t) { return std::cos(kTwoPi * platform::signed_turns(t)); }

TEST(Turns, PhasesGiveTheLibrarysSineAndCosineAtEveryScale) {
  std::mt19937_64 random(3);
  for (int exponent = -30; exponent <= 1023; ++exponent) {
    for (int i = 0; i < 20; ++i) {
      const double x = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random), exponent) * (i % 2 ? -1 : 1);
      const Turns t = platform::turns_of(x);
      ASSERT_NEAR(sine_of_turns(t), std::sin(x), 1e-15) << x;
      ASSERT_NEAR(cosine_of_turns(t), std::cos(x), 1e-15) << x;
    }
  }
}

TEST(Turns, SmallArgumentsAndWholeTurns) {
  EXPECT_EQ(platform::turns_of(0.0), Turns{0});
  EXPECT_EQ(platform::turns_of(-0.0), Turns{0});
  // pi as a double is a little short of half a turn.
  const Turns half = platform::turns_of(M_PI);
  EXPECT_LT(half, Turns{1} << 127);
  EXPECT_GT(half, (Turns{1} << 127) - (Turns{1} << 76));
  EXPECT_NEAR(platform::signed_turns(platform::turns_of(1.0)), 1 / kTwoPi, 1e-17);
  EXPECT_NEAR(platform::signed_turns(platform::turns_of(-1.0)), -1 / kTwoPi, 1e-17);
  // Phases add: the phase of 2x is twice that of x, to a few units.
  for (const double x : {0.3, 1e5, 7.77e13, 1e300}) {
    const Turns twice = platform::turns_of(2 * x), doubled = platform::turns_of(x) * 2;
    const Turns difference = twice - doubled;
    EXPECT_TRUE(difference < 8 || Turns{0} - difference < 8) << x;
  }
}

TEST(Turns, ExactProductsPhaseAsTheirRoundedPartPlusTheirError) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 2000; ++i) {
    const double a = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                                std::uniform_int_distribution<int>(-60, 900)(random));
    const double b = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                                std::uniform_int_distribution<int>(-60, 60)(random));
    const double p = a * b, e = std::fma(a, b, -p);
    const Turns expected = platform::turns_of(p) + platform::turns_of(e);
    const Turns got = platform::turns_of_product(a, b), difference = got - expected;
    ASSERT_TRUE(difference < 8 || Turns{0} - difference < 8) << a << " * " << b;
  }
}

TEST(Turns, FractionsToPhasesAndBack) {
  for (const double f : {0.0, 0.25, -0.25, 1e-20, -1e-20, 0.4999999999, -0.5, 0.123456789}) {
    EXPECT_DOUBLE_EQ(platform::signed_turns(platform::turns_from(f)), f) << f;
  }
  EXPECT_EQ(platform::turns_from(0.25), Turns{1} << 126);
  EXPECT_EQ(platform::turns_from(-0.25), Turns{3} << 126);
}

}  // namespace
