// SPDX-License-Identifier: MIT
// The console's number format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/numbers/number_format.h"

namespace {

// Pins down the text that format_number writes for a double. Magnitudes from 0.0001 up to but not
// including 16777216 take a fixed form, other finite nonzero ones an exponent form, both with at
// most six decimals and no trailing zeros. A table gives exact texts, and a random test compares
// the fixed form with one worked out from the full decimal expansion by fixed_by_expansion.
TEST(NumberFormat, WritesEachValueAsTheFormatSays) {
  struct Case { double value; const char* text; };
  // The form is chosen before rounding: 16777215.9999999 stays fixed although it rounds to
  // 16777216, and the double just under 0.0001 gives 1e-04, its mantissa carried from 9.99... to
  // 10.
  const Case cases[] = {
      {10, "10"},
      {0.5, "0.5"},
      {2.0 / 3.0, "0.666667"},
      {123.456789, "123.456789"},
      {0.0001234, "0.000123"},
      {16777215, "16777215"},
      {20000000, "2e+07"},
      {16777216, "1.677722e+07"},
      {0.00001, "1e-05"},
      {0.000015, "1.5e-05"},
      {0.000099999996, "1e-04"},
      {1e300, "1e+300"},
      {0.0001, "0.0001"},
      {std::nextafter(0.0001, 0.0), "1e-04"},
      {0.0, "0"},
      {-0.0, "-0"},
      {-5, "-5"},
      {-2.5, "-2.5"},
      {999999.9999996, "1000000"},
      {9.9999996e20, "1e+21"},
      {16777215.9999999, "16777216"},
      {17000005, "1.700001e+07"},  // an exact tie rounds half up, not to even
      {0.0078125, "0.007813"},
      {16777215.5078125, "16777215.507813"},
      {0.0001220703125, "0.000122"},
      {0.0000005, "5e-07"},
      {1e-100, "1e-100"},
      {-1.5e-300, "-1.5e-300"},
      {5e-324, "4.940656e-324"},
      {std::numeric_limits<double>::max(), "1.797693e+308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::format_number(c.value), c.text) << c.value;
}

TEST(NumberFormat, RoundsToSixDecimalsNotSixSignificantDigits) {
  EXPECT_EQ(platform::format_number(1234.5678912), "1234.567891");
  EXPECT_EQ(platform::format_number(0.00012345678), "0.000123");
  EXPECT_EQ(platform::format_number(0.0000004), "4e-07");
  EXPECT_EQ(platform::format_number(2.0000004), "2");
  EXPECT_EQ(platform::format_number(2.0000005), "2.000001");
}

// The fixed form from the value's exact decimal expansion (a double of 0.0001 or more
// has at most 66 fractional digits), rounded half up by its seventh decimal.
std::string fixed_by_expansion(double magnitude) {
  char text[128];
  // Eighty decimals are more than the value can have, so snprintf prints it exactly and does no
  // rounding of its own.
  std::snprintf(text, sizeof text, "%.80f", magnitude);
  std::string digits = text;
  const std::size_t point = digits.find('.');
  const bool up = digits[point + 7] >= '5';
  digits = digits.substr(0, point) + digits.substr(point + 1, 6);
  // Carries the round-up leftwards through nines. For 9.9999996 the digits 9999999 all turn to 0
  // and a 1 goes in front, giving 10000000, that is 10 and six zero decimals.
  for (std::size_t i = digits.size(); up && i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      break;
    }
    digits[i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
  }
  // Counted from the back, because a carry may have made the whole part one digit longer.
  std::string whole = digits.substr(0, digits.size() - 6), decimals = digits.substr(digits.size() - 6);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  return decimals.empty() ? whole : whole + "." + decimals;
}

TEST(NumberFormat, FixedFormAgreesWithTheExactExpansion) {
  std::mt19937_64 random(20261222);
  // Powers of two between about 0.0001 and 16777216, so small magnitudes come up as often as large
  // ones.
  std::uniform_real_distribution<double> exponent(-13.2877, 24);
  for (int i = 0; i < 200000; ++i) {
    double v = std::exp2(exponent(random));
    // An odd multiple of 1/128 has exactly seven decimals and ends in 5, as 0.0078125 does.
    if (i % 4 == 1) v = std::round(v * 128) / 128;  // ties at the seventh decimal
    if (i % 4 == 2) v = std::round(v * 1e6 + 0.5) / 1e6 - 5e-7;  // next to a tie
    // The adjustments above can leave the fixed range: 0.001 rounds to 0 in steps of 1/128.
    if (!(v >= 0.0001 && v < 16777216.0)) continue;
    ASSERT_EQ(platform::format_number(v), fixed_by_expansion(v)) << std::hexfloat << v;
    ASSERT_EQ(platform::format_number(-v), "-" + fixed_by_expansion(v)) << std::hexfloat << v;
  }
}

}  // namespace
