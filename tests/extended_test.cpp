// SPDX-License-Identifier: MIT
// The 64-bit-significand reals: IEEE special cases and rounding on a table, and every
// operation against the x87's own long double on random operands, bit for bit.
#include "platform/numbers/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

using platform::Extended;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Equal as the same double, NaNs of any sign and payload alike.
::testing::AssertionResult same(double got, double want) {
  if ((std::isnan(got) && std::isnan(want)) || bits(got) == bits(want))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << got << " instead of " << want;
}

TEST(Extended, SpecialValuesAndSignedZeros) {
  struct Case {
    const char* what;
    Extended value;
    double expected;
  };
  const Case cases[] = {
      {"inf - inf", Extended(kInf) - kInf, kNaN},
      {"0 * inf", Extended(0.0) * kInf, kNaN},
      {"0 / 0", Extended(0.0) / 0.0, kNaN},
      {"inf / inf", Extended(kInf) / kInf, kNaN},
      {"NaN + 1", Extended(kNaN) + 1.0, kNaN},
      {"1 / 0", Extended(1.0) / 0.0, kInf},
      {"-1 / 0", Extended(-1.0) / 0.0, -kInf},
      {"1 / -inf", Extended(1.0) / -kInf, -0.0},
      {"-0 + -0", Extended(-0.0) + -0.0, -0.0},
      {"x - x", Extended(3.5) - 3.5, 0.0},
      {"-0 * 5", Extended(-0.0) * 5.0, -0.0},
      {"inf + 1", Extended(kInf) + 1.0, kInf},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(static_cast<double>(c.value), c.expected)) << c.what;
}

TEST(Extended, RangeBeyondDoubleUntilStoredAndGradualUnderflow) {
  const Extended big = Extended(DBL_MAX) * 4.0;
  EXPECT_TRUE(same(static_cast<double>(big), kInf)) << "stored, it overflows";
  EXPECT_TRUE(same(static_cast<double>(big / 8.0), DBL_MAX / 2)) << "unstored, it does not";
  EXPECT_TRUE(same(static_cast<double>(Extended(DBL_MIN) / 4.0), DBL_MIN / 4)) << "subnormal";
  EXPECT_TRUE(same(static_cast<double>(Extended(DBL_TRUE_MIN) / 2.0), 0.0)) << "tie to even zero";
  EXPECT_TRUE(same(static_cast<double>(Extended(DBL_TRUE_MIN) * 0.75), DBL_TRUE_MIN));
  EXPECT_EQ(static_cast<float>(Extended(1e39)), std::numeric_limits<float>::infinity());
  EXPECT_EQ(static_cast<float>(Extended(1e-46)), 0.0f);
}

TEST(Extended, RoundsToNearestEvenAtTheSixtyFourthBit) {
  const double ulp = std::ldexp(1.0, -63);  // of the extended 1
  // 1 + ulp/2 is a tie between 1 and 1 + ulp: even wins. Seen through the residual
  // left after subtracting 1, which the subtraction gives exactly.
  EXPECT_EQ(static_cast<double>((Extended(1.0) + ulp / 2) - 1.0), 0.0);
  EXPECT_EQ(static_cast<double>((Extended(1.0) + ulp + ulp / 2) - 1.0), 2 * ulp);
  EXPECT_EQ(static_cast<double>((Extended(1.0) + ulp * 0.75) - 1.0), ulp);
  // A value double cannot hold survives until stored.
  EXPECT_EQ(static_cast<double>((Extended(1.0) + ulp) - 1.0), ulp);
  EXPECT_EQ(static_cast<double>(Extended(1.0) + ulp), 1.0);
}

TEST(Extended, ComparesAndTruncatesTowardZero) {
  EXPECT_TRUE(Extended(-0.0) == Extended(0.0));
  EXPECT_FALSE(Extended(kNaN) == Extended(kNaN));
  EXPECT_FALSE(Extended(kNaN) < 1.0);
  EXPECT_FALSE(Extended(kNaN) > 1.0);
  EXPECT_TRUE(Extended(-kInf) < -DBL_MAX);
  EXPECT_TRUE(Extended(-2.0) < -1.0);
  EXPECT_TRUE(Extended(1.0) + std::ldexp(1.0, -63) > 1.0);
  struct Case {
    double value;
    long long expected;
  };
  for (const Case c : {Case{-0.7, 0}, Case{639.9, 639}, Case{-639.9, -639}, Case{0.0, 0},
                       Case{2147483647.5, 2147483647}, Case{-2147483648.9, -2147483648LL}})
    EXPECT_EQ(static_cast<long long>(Extended(c.value)), c.expected) << c.value;
}

#if LDBL_MANT_DIG == 64

// Doubles of every kind: ordinary magnitudes, the whole exponent range with subnormals,
// and now and then an infinity, a NaN or a zero.
double random_double(std::mt19937_64& random) {
  switch (random() % 8) {
    case 0: {
      double d;
      const std::uint64_t b = random();
      std::memcpy(&d, &b, sizeof d);
      return d;
    }
    case 1:
      return std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 2200) - 1150);
    case 2: {
      const double specials[] = {0.0, -0.0, kInf, -kInf, kNaN, DBL_MIN, DBL_TRUE_MIN, DBL_MAX};
      return specials[random() % 8];
    }
    case 3:
      return static_cast<double>(static_cast<int>(random() % 2001) - 1000);
    default:
      return std::uniform_real_distribution<double>(-700, 700)(random);
  }
}

// The full extended value as two doubles: its rounding and the exact residual.
void expect_same(Extended got, long double want, const char* what, double a, double b, double c) {
  const double got_high = static_cast<double>(got), want_high = static_cast<double>(want);
  ASSERT_TRUE(same(got_high, want_high)) << what << std::hexfloat << " " << a << " " << b << " " << c;
  if (!std::isfinite(want_high)) return;
  ASSERT_TRUE(same(static_cast<double>(got - want_high), static_cast<double>(want - want_high)))
      << what << " low bits " << std::hexfloat << a << " " << b << " " << c;
  ASSERT_EQ(static_cast<float>(got), static_cast<float>(want)) << what;
}

TEST(Extended, AgreesWithTheX87BitForBit) {
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 300000; ++i) {
    const double a = random_double(random), b = random_double(random), c = random_double(random);
    const Extended ea = a, eb = b, ec = c;
    const long double la = a, lb = b, lc = c;
    // Chains, so that operands are also extended values that no double can hold.
    expect_same(ea + eb, la + lb, "a+b", a, b, c);
    expect_same(ea - eb, la - lb, "a-b", a, b, c);
    expect_same(ea * eb, la * lb, "a*b", a, b, c);
    expect_same(ea / eb, la / lb, "a/b", a, b, c);
    expect_same(ea * eb - ec, la * lb - lc, "a*b-c", a, b, c);
    expect_same((ea / eb) * ec, (la / lb) * lc, "a/b*c", a, b, c);
    expect_same(ec / (ea - eb), lc / (la - lb), "c/(a-b)", a, b, c);
    expect_same((ea + eb) + ec, (la + lb) + lc, "a+b+c", a, b, c);
    const Extended mixed = ea * eb - ec;
    const long double mixed_x87 = la * lb - lc;
    ASSERT_EQ(mixed < ea, mixed_x87 < la);
    ASSERT_EQ(mixed > ea, mixed_x87 > la);
    ASSERT_EQ(mixed == ea, mixed_x87 == la);
    if (mixed_x87 > -9.2e18L && mixed_x87 < 9.2e18L) {
      ASSERT_EQ(static_cast<long long>(mixed), static_cast<long long>(mixed_x87));
    }
  }
}

#endif

}  // namespace
