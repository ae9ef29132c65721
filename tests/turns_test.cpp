// SPDX-License-Identifier: MIT
// Phases in turns against the library's sine and cosine of the same arguments, and the
// phase of exact products against the product's rounded part and its error.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/numbers/turns.h"

namespace {

using platform::Turns;

// Checks phases held as 128-bit unsigned fractions of a turn, where 2^128 units make one whole
// turn and whole turns drop out by wrapping. The helpers turn a phase back into a sine or cosine,
// so that it can be compared with the library's result for the original argument. The other tests
// compare phases with each other or with known fractions, and allow for a few units of rounding
// where the result need not be exact.
constexpr double kTwoPi = 6.283185307179586;

// The sine of a phase, from its signed fraction of a turn.
double sine_of_turns(Turns t) { return std::sin(kTwoPi * platform::signed_turns(t)); }
double cosine_of_turns(Turns t) { return std::cos(kTwoPi * platform::signed_turns(t)); }

TEST(Turns, PhasesGiveTheLibrarysSineAndCosineAtEveryScale) {
  std::mt19937_64 random(3);
  // The exponents run up to that of the largest finite doubles, where an argument spans an
  // enormous number of turns and a plain division by 2 pi would lose the phase entirely.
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
  // M_PI falls short of pi by about 1.2e-16, which is between 2^72 and 2^73 units, well inside
  // this margin.
  EXPECT_GT(half, (Turns{1} << 127) - (Turns{1} << 76));
  EXPECT_NEAR(platform::signed_turns(platform::turns_of(1.0)), 1 / kTwoPi, 1e-17);
  EXPECT_NEAR(platform::signed_turns(platform::turns_of(-1.0)), -1 / kTwoPi, 1e-17);
  // Phases add: the phase of 2x is twice that of x, to a few units.
  for (const double x : {0.3, 1e5, 7.77e13, 1e300}) {
    const Turns twice = platform::turns_of(2 * x), doubled = platform::turns_of(x) * 2;
    const Turns difference = twice - doubled;
    // The difference is unsigned, so a small negative one wraps to just below 2^128; negating it
    // catches that side.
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
    // fma rounds once, so e is the exact error of p and a * b equals p + e. The chosen exponents
    // keep the product below 2^962, far from overflow.
    const double p = a * b, e = std::fma(a, b, -p);
    const Turns expected = platform::turns_of(p) + platform::turns_of(e);
    const Turns got = platform::turns_of_product(a, b), difference = got - expected;
    ASSERT_TRUE(difference < 8 || Turns{0} - difference < 8) << a << " * " << b;
  }
}

TEST(Turns, ProductsOfPhasesAndFractions) {
  const Turns half = Turns{1} << 127, quarter = Turns{1} << 126;
  EXPECT_EQ(platform::turns_times(half, half), quarter);
  // The exact product is 2^127 - 1/2 units, so this expects the result to be rounded down.
  EXPECT_EQ(platform::turns_times(~Turns{0}, half), half - 1);
  std::mt19937_64 random(8);
  for (int i = 0; i < 1000; ++i) {
    const double a = std::uniform_real_distribution<double>(0, 1)(random), b = std::uniform_real_distribution<double>(0, 1)(random);
    const double product = platform::signed_turns(platform::turns_times(platform::turns_from(a), platform::turns_from(b)));
    // A signed phase lies within half a turn of 0, so the nearest whole number is taken off: a
    // product of 0.75 is expected as -0.25.
    const double expected = a * b - std::round(a * b);
    ASSERT_NEAR(product, expected, 1e-15) << a << " " << b;
  }
}

TEST(Turns, NumbersAsWholePartsAndFractions) {
  struct Case {
    double high, low;
    std::int64_t whole;
    double fraction;
  };
  // The whole part is the floor of the exact sum high + low: -2.75 gives -3 and 0.25. In 3.0 -
  // 1e-20 the low part alone moves the whole part down to 2, although the sum rounded to a double
  // would be 3.
  const Case cases[] = {
      {2.75, 0, 2, 0.75},        {-2.75, 0, -3, 0.25},       {1.5, 1e-20, 1, 0.5},
      {3.0, -1e-20, 2, 1 - 1e-20}, {0.9999999999999999, 2e-16, 1, 1e-16}, {1e15 + 0.5, 0, 1000000000000000, 0.5},
  };
  for (const Case& c : cases) {
    const platform::WholeAndTurns r = platform::split_turns(c.high, c.low);
    EXPECT_EQ(r.whole, c.whole) << c.high << " + " << c.low;
    const double fraction = std::ldexp(static_cast<double>(r.fraction), -128);
    EXPECT_NEAR(fraction, c.fraction, 1e-16) << c.high << " + " << c.low;
  }
}

TEST(Turns, FractionsToPhasesAndBack) {
  // The list has -0.5 but not 0.5, since both are the same phase of 2^127 units and reading it
  // back is expected to give the negative one.
  for (const double f : {0.0, 0.25, -0.25, 1e-20, -1e-20, 0.4999999999, -0.5, 0.123456789}) {
    EXPECT_DOUBLE_EQ(platform::signed_turns(platform::turns_from(f)), f) << f;
  }
  EXPECT_EQ(platform::turns_from(0.25), Turns{1} << 126);
  // A quarter turn back is the same phase as three quarters forward.
  EXPECT_EQ(platform::turns_from(-0.25), Turns{3} << 126);
}

}  // namespace
