// SPDX-License-Identifier: MIT
// The console's number syntax.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/numbers/number_format.h"
#include "platform/numbers/number_reader.h"

namespace {

using Outcome = platform::NumberScan::Outcome;

TEST(NumberReader, AcceptsThePatternAndStopsAtTheFirstCharacterThatDoesNotFit) {
  struct Case { const char* input; double value; std::size_t end; };
  const Case cases[] = {
      {"5\n", 5, 1},          {"  \t\n\n -12.5\n", -12.5, 11}, {"+3\n", 3, 2},
      {".5\n", 0.5, 2},       {"5.\n", 5, 2},                 {"1e3\n", 1000, 3},
      {"1E+2 x\n", 100, 4},   {"2.5e-1\n", 0.25, 6},          {"0,5\n", 0, 1},
      {"7abc\n", 7, 1},       {"1.2.3\n", 1.2, 3},            {"12--\n", 12, 2},
      {"1e-400\n", 0, 6},
  };
  for (const Case& c : cases) {
    const platform::NumberScan scan = platform::scan_number(c.input, 0);
    EXPECT_EQ(scan.outcome, Outcome::kNumber) << c.input;
    EXPECT_EQ(scan.value, c.value) << c.input;
    EXPECT_EQ(scan.end, c.end) << c.input;
  }
}

TEST(NumberReader, RefusesWhatHasNoDigitOrAnExponentWithoutDigits) {
  for (const char* input : {"abc\n", "-\n", "+\n", ".\n", "-.\n", "2e\n", "2e+\n", "3.5E-x\n", ",5\n", "e5\n",
                            "1e999\n", "-1e400\n"}) {
    const platform::NumberScan scan = platform::scan_number(input, 0);
    EXPECT_EQ(scan.outcome, Outcome::kNoNumber) << input;
  }
}

TEST(NumberReader, AtThePromptsACommaBetweenTwoDigitsIsTheDecimalPoint) {
  struct Case { const char* input; Outcome outcome; double value; std::size_t end; };
  const Case cases[] = {
      {"4,4\n", Outcome::kNumber, 4.4, 3},      {"-0,5e1\n", Outcome::kNumber, -5, 6},
      {"4,\n", Outcome::kNumber, 4, 1},         {",4\n", Outcome::kNoNumber, 0, 0},
      {"4,,4\n", Outcome::kNumber, 4, 1},       {"4,4,4\n", Outcome::kNumber, 4.4, 3},
      {"4.4,5\n", Outcome::kNumber, 4.4, 3},    {"1e2,5\n", Outcome::kNumber, 100, 3},
      {"-,5\n", Outcome::kNoNumber, 0, 0},      {"4, 5\n", Outcome::kNumber, 4, 1},
      {"4,5", Outcome::kNumber, 4.5, 3},         {"4,", Outcome::kNumber, 4, 1},
  };
  for (const Case& c : cases) {
    const platform::NumberScan scan = platform::scan_number(c.input, 0, platform::DecimalMark::kPointOrInnerComma);
    EXPECT_EQ(scan.outcome, c.outcome) << c.input;
    EXPECT_EQ(scan.value, c.value) << c.input;
    EXPECT_EQ(scan.end, c.end) << c.input;
  }
}

TEST(NumberReader, ANumberBeyondTheRangeOfADoubleIsSaidToBeOutOfRange) {
  for (const char* input : {"1e400\n", "-1,5e999\n"}) {
    const platform::NumberScan scan = platform::scan_number(input, 0, platform::DecimalMark::kPointOrInnerComma);
    EXPECT_EQ(scan.outcome, Outcome::kNoNumber) << input;
    EXPECT_TRUE(scan.out_of_range) << input;
  }
  EXPECT_FALSE(platform::scan_number("abc\n", 0).out_of_range);
  EXPECT_FALSE(platform::scan_number("1e\n", 0).out_of_range);
}

TEST(NumberReader, OnlyWhiteSpaceLeftAsksForMore) {
  for (const char* input : {"", "\n", "   \t\n", "\n\n\n"}) {
    EXPECT_EQ(platform::scan_number(input, 0).outcome, Outcome::kNeedMore) << '"' << input << '"';
  }
}

TEST(NumberReader, MinusZeroIsANegativeZero) {
  const platform::NumberScan scan = platform::scan_number("-0\n", 0);
  ASSERT_EQ(scan.outcome, Outcome::kNumber);
  EXPECT_EQ(scan.value, 0.0);
  EXPECT_TRUE(std::signbit(scan.value));
}

TEST(NumberReader, SeveralNumbersOnOneLineAreTakenInTurn) {
  const std::string line = "1 2   3\n";
  std::size_t at = 0;
  for (const double expected : {1.0, 2.0, 3.0}) {
    const platform::NumberScan scan = platform::scan_number(line, at);
    ASSERT_EQ(scan.outcome, Outcome::kNumber);
    EXPECT_EQ(scan.value, expected);
    at = scan.end;
  }
  EXPECT_EQ(platform::scan_number(line, at).outcome, Outcome::kNeedMore);
}

TEST(NumberReader, ReadsBackWhatTheFormatWrites) {
  for (const double v : {10.0, 0.5, 2.0 / 3.0, 16777216.0, 1e-5, -0.0, 1e300, 5e-324, -1.7976931348623157e308}) {
    const std::string text = platform::format_number(v) + "\n";
    const platform::NumberScan scan = platform::scan_number(text, 0);
    ASSERT_EQ(scan.outcome, Outcome::kNumber) << text;
    EXPECT_EQ(platform::format_number(scan.value), platform::format_number(v)) << text;
  }
}

}  // namespace
