// SPDX-License-Identifier: MIT
// The console's number syntax.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>

#include "platform/numbers/number_format.h"
#include "platform/numbers/number_reader.h"

namespace {

using Outcome = platform::NumberScan::Outcome;

// The scan skips leading white space, takes the longest run that fits, and returns the index just
// after it in end. For the second case that is 6 characters of space plus 5 of number, so 11.
TEST(NumberReader, AcceptsThePatternAndStopsAtTheFirstCharacterThatDoesNotFit) {
  struct Case { const char* input; double value; std::size_t end; };
  // With the default decimal mark a comma ends the number, so "0,5" reads as 0. "1e-400" is too
  // small for a double and still counts as a number, with value 0.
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
  // A bare exponent spoils the whole number: "2e" is refused, not read as 2 with the "e" left
  // over, whereas "7abc" above does give 7. Overflow is refused too.
  for (const char* input : {"abc\n", "-\n", "+\n", ".\n", "-.\n", "2e\n", "2e+\n", "3.5E-x\n", ",5\n", "e5\n",
                            "1e999\n", "-1e400\n"}) {
    const platform::NumberScan scan = platform::scan_number(input, 0);
    EXPECT_EQ(scan.outcome, Outcome::kNoNumber) << input;
  }
}

TEST(NumberReader, AtThePromptsACommaBetweenTwoDigitsIsTheDecimalPoint) {
  struct Case { const char* input; Outcome outcome; double value; std::size_t end; };
  // A comma counts only with a digit on both sides and only as the first mark of the mantissa. So
  // "4," stops before the comma, "4,4,4" stops at the second one, and in "1e2,5" the comma comes
  // after the exponent and ends the number.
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
  // Both texts fit the syntax, so out_of_range is what tells them from plain nonsense, which gives
  // the same outcome with the flag off.
  for (const char* input : {"1e400\n", "-1,5e999\n"}) {
    const platform::NumberScan scan = platform::scan_number(input, 0, platform::DecimalMark::kPointOrInnerComma);
    EXPECT_EQ(scan.outcome, Outcome::kNoNumber) << input;
    EXPECT_TRUE(scan.out_of_range) << input;
  }
  EXPECT_FALSE(platform::scan_number("abc\n", 0).out_of_range);
  EXPECT_FALSE(platform::scan_number("1e\n", 0).out_of_range);
}

TEST(NumberReader, OnlyWhiteSpaceLeftAsksForMore) {
  // Blank input has an outcome of its own, so that a caller can tell "read another line" from
  // "this is not a number".
  for (const char* input : {"", "\n", "   \t\n", "\n\n\n"}) {
    EXPECT_EQ(platform::scan_number(input, 0).outcome, Outcome::kNeedMore) << '"' << input << '"';
  }
}

TEST(NumberReader, MinusZeroIsANegativeZero) {
  const platform::NumberScan scan = platform::scan_number("-0\n", 0);
  ASSERT_EQ(scan.outcome, Outcome::kNumber);
  EXPECT_EQ(scan.value, 0.0);
  // The comparison above also holds for +0.0, so the sign has to be tested by itself.
  EXPECT_TRUE(std::signbit(scan.value));
}

TEST(NumberReader, SeveralNumbersOnOneLineAreTakenInTurn) {
  const std::string line = "1 2   3\n";
  std::size_t at = 0;
  for (const double expected : {1.0, 2.0, 3.0}) {
    const platform::NumberScan scan = platform::scan_number(line, at);
    ASSERT_EQ(scan.outcome, Outcome::kNumber);
    EXPECT_EQ(scan.value, expected);
    // Each scan resumes where the last one stopped, at 1, 3 and then 7; only the newline is left
    // after that, hence the request for more.
    at = scan.end;
  }
  EXPECT_EQ(platform::scan_number(line, at).outcome, Outcome::kNeedMore);
}

TEST(NumberReader, ReadsBackWhatTheFormatWrites) {
  for (const double v : {10.0, 0.5, 2.0 / 3.0, 16777216.0, 1e-5, -0.0, 1e300, 5e-324, -1.7976931348623157e308}) {
    const std::string text = platform::format_number(v) + "\n";
    const platform::NumberScan scan = platform::scan_number(text, 0);
    ASSERT_EQ(scan.outcome, Outcome::kNumber) << text;
    // Compares texts, not values, since the format rounds: 2/3 is written as 0.666667, which reads
    // back as a different double but is written the same way again.
    EXPECT_EQ(platform::format_number(scan.value), platform::format_number(v)) << text;
  }
}

// Random strings of the characters a number is made of, and a few that end one, read
// with both decimal marks: the outcome, the end and the value are those of the syntax
// written as a regular expression, its number read by strtod.
TEST(NumberReader, RandomTextReadsAsTheSyntaxSays) {
  // Group 1 is the number without its leading space, so its position and length give the expected
  // end.
  const std::regex point(R"(^[ \t\n\r\v\f]*([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?))");
  // A comma needs digits after it, while a point may still stand last, as in "5.".
  const std::regex comma(R"(^[ \t\n\r\v\f]*([+-]?([0-9]+([.,][0-9]+|\.)?|\.[0-9]+)([eE][+-]?[0-9]+)?))");
  // What follows a mantissa that reads as no number: an "e" without digits.
  const std::regex bare_exponent(R"(^[ \t\n\r\v\f]*[+-]?([0-9]+([.,][0-9]+|\.)?|\.[0-9]+)[eE]([+-]([^0-9]|$)|[^0-9+-]|$))");
  // Has to be tried before the number pattern, whose exponent is optional: that one would match
  // the 2 of "2e" and call it a number.
  const std::regex bare_exponent_point(R"(^[ \t\n\r\v\f]*[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)[eE]([+-]([^0-9]|$)|[^0-9+-]|$))");
  const std::regex only_space(R"(^[ \t\n\r\v\f]*$)");
  // Repeated marks, nines and zeros make doubled marks and long runs likelier than an even choice
  // would; the index below leaves out the closing null character.
  const char alphabet[] = "0123456789999000..,,,eE+-  \t\nx9";
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    for (std::size_t n = random() % 14; n > 0; --n) text += alphabet[random() % (sizeof alphabet - 1)];
    // Exponents run from -350 to 349, past both ends of a double, so overflow and underflow are
    // both reached.
    if (i % 50 == 0) text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);  // beyond a double's range
    for (const bool with_comma : {false, true}) {
      const platform::NumberScan scan =
          platform::scan_number(text, 0, with_comma ? platform::DecimalMark::kPointOrInnerComma : platform::DecimalMark::kPoint);
      SCOPED_TRACE("'" + text + "'" + (with_comma ? " with the comma" : ""));
      std::smatch m;
      // A refused scan is expected to end here, on the first character that is not white space.
      // There is none in blank text, but the first branch deals with that.
      const std::size_t first = text.find_first_not_of(" \t\n\r\v\f");
      if (std::regex_match(text, only_space)) {
        ASSERT_EQ(scan.outcome, Outcome::kNeedMore);
        ASSERT_EQ(scan.end, text.size());
      } else if (std::regex_search(text, with_comma ? bare_exponent : bare_exponent_point) ||
                 !std::regex_search(text, m, with_comma ? comma : point)) {
        ASSERT_EQ(scan.outcome, Outcome::kNoNumber);
        ASSERT_EQ(scan.end, first);
        ASSERT_FALSE(scan.out_of_range);
      } else {
        std::string number = m[1].str();
        // strtod knows only the point in the default C locale, so an accepted comma is changed
        // first.
        for (char& c : number)
          if (c == ',') c = '.';
        const double value = std::strtod(number.c_str(), nullptr);
        const std::size_t end = static_cast<std::size_t>(m.position(1) + m.length(1));
        // strtod returns infinity on overflow; the text fits the syntax, but the reader must
        // refuse it and set the flag. Underflow goes to the other branch as an ordinary number.
        if (std::isinf(value)) {
          ASSERT_EQ(scan.outcome, Outcome::kNoNumber);
          ASSERT_TRUE(scan.out_of_range);
          ASSERT_EQ(scan.end, first);
        } else {
          ASSERT_EQ(scan.outcome, Outcome::kNumber);
          ASSERT_EQ(scan.end, end);
          // Needed for texts such as "-0", as the equality below does not tell the two zeros
          // apart.
          ASSERT_EQ(std::signbit(scan.value), std::signbit(value));
          ASSERT_EQ(scan.value, value);
        }
      }
    }
  }
}

}  // namespace
