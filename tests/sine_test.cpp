// SPDX-License-Identifier: MIT
// The exactly reduced sine against the C library's sine of the same arguments.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/numbers/sine.h"

namespace {

// Distance in units in the last place between two doubles of the same sign.
std::int64_t ulps_apart(double a, double b) {
  // For doubles of the same sign, neighbouring values have neighbouring bit patterns, so the
  // difference of the patterns read as integers counts the steps between them.
  std::int64_t ia, ib;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  // Patterns of opposite sign are not subtracted, as that could overflow. 0.0 and -0.0 compare
  // equal and count as 0 apart; other such pairs get a distance that fails the checks.
  if ((ia < 0) != (ib < 0)) return a == b ? 0 : INT64_MAX;
  return ia > ib ? ia - ib : ib - ia;
}

TEST(ReducedSine, MatchesTheLibraryOverEveryRangeOfLargeArguments) {
  std::mt19937_64 random(7);
  // 1003 exponents of 200 arguments make a total of 200600, so the bound at the end asks for
  // 200198 identical results and leaves room for 402 that differ.
  int exact = 0, total = 0;
  for (int exponent = 21; exponent <= 1023; ++exponent) {
    for (int i = 0; i < 200; ++i) {
      // With unit from 1 up to 2, x covers the whole binade of its exponent and stays finite even
      // at 1023. Odd rounds take the negative side.
      const double unit = std::uniform_real_distribution<double>(1, 2)(random);
      const double x = std::ldexp(unit, exponent) * (i % 2 ? -1 : 1);
      const double ours = platform::reduced_sine(x), library = std::sin(x);
      ASSERT_LE(ulps_apart(ours, library), 1) << x;
      exact += ours == library;
      ++total;
    }
  }
  // The library is not always correctly rounded at such arguments; where the two
  // differ, it is by its last bit.
  EXPECT_GE(exact, total * 998 / 1000) << exact << " of " << total << " identical";
}

TEST(SeriesSine, WithinOneUnitInTheLastPlaceOfTheLibraryAtEveryScale) {
  std::mt19937_64 random(11);
  for (int exponent = -40; exponent <= 60; ++exponent) {
    // Counted afresh for each exponent, so that a poor scale cannot hide behind good ones: 50 of
    // its 500 results may differ.
    int exact = 0;
    for (int i = 0; i < 500; ++i) {
      const double unit = std::uniform_real_distribution<double>(1, 2)(random);
      const double x = std::ldexp(unit, exponent) * (i % 2 ? -1 : 1);
      const double ours = platform::series_sine(x), library = std::sin(x);
      ASSERT_LE(ulps_apart(ours, library), 1) << x;
      exact += ours == library;
    }
    EXPECT_GE(exact, 450) << "2^" << exponent << ": " << exact << " of 500 identical";
  }
}

TEST(SeriesSine, ValuesThePlotsMeetExactly) {
  struct Case {
    double x, sine;
    const char* name;
  };
  // The products are only close to quarter turns, but the sine is so flat there that the nearest
  // double is still exactly 1 or -1.
  const Case cases[] = {
      {0.0, 0.0, "zero"},
      {1e-300, 1e-300, "tiny: the argument itself"},
      {15.707963267948966 * 0.1, 1.0, "a quarter turn"},
      {-15.707963267948966 * 0.1, -1.0, "minus a quarter turn"},
      {3 * 1.5707963267948966, -1.0, "three quarter turns"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::series_sine(c.x), c.sine) << c.name;
  // Needs signbit, since an equality check takes 0.0 and -0.0 for the same.
  EXPECT_TRUE(std::signbit(platform::series_sine(-0.0))) << "minus zero keeps its sign";
  for (const double x : {NAN, INFINITY, -INFINITY}) EXPECT_TRUE(std::isnan(platform::series_sine(x))) << x;
}

TEST(ReducedSine, ArgumentsCloseToMultiplesOfAQuarterTurn) {
  struct Case {
    double x;
    const char* name;
  };
  // Near a multiple of pi/2 the subtraction cancels most leading digits, so a reduction with too
  // few digits of pi would show here first.
  const Case cases[] = {
      {6381956970095103.0 * std::ldexp(1.0, 797), "the double closest to a multiple of pi/2"},
      {5.319372648326541e+255, "its neighbourhood"},
      {1647099.3291652855, "about 2^20 quarter turns, where the library's slow reduction begins"},
      {1.5e6, "the first argument reduced here"},
      {DBL_MAX, "the largest double"},
      {-DBL_MAX, "the most negative double"},
      {5.95e6, "sum 1e6 at the right end of the plot"},
      {3e20, "sum 1e20 at mid plot"},
  };
  for (const Case& c : cases)
    EXPECT_LE(ulps_apart(platform::reduced_sine(c.x), std::sin(c.x)), 1) << c.name;
}

TEST(ReducedSine, NotANumberAndInfinityGiveNotANumber) {
  for (const double x : {NAN, INFINITY, -INFINITY}) EXPECT_TRUE(std::isnan(platform::reduced_sine(x))) << x;
}

}  // namespace
