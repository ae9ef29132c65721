// SPDX-License-Identifier: MIT
#include "platform/numbers/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {
namespace {

// Exact decimal expansions: a double has at most 767 significant digits.
constexpr int kExactSignificant = 800;

// Adds one unit to the last digit of a string of decimal digits; returns true when the
// carry runs out of the front ("999" -> "000").
bool increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

// Removes trailing zeros of the decimals, and the point when none is left.
std::string join_trimmed(const std::string& whole, std::string decimals) {
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  return decimals.empty() ? whole : whole + "." + decimals;
}

// For 0.0001 <= magnitude < 2^24, magnitude is m / 2^s exactly, with m < 2^53 and
// 29 <= s <= 66; rounded half up to six decimals it is floor(m 10^6 / 2^s + 1/2), that
// is (2 m 10^6 + 2^s) >> (s + 1), which fits in 128 bits.
using Wide = unsigned __int128;

std::string fixed_form(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const Wide m = static_cast<Wide>(std::ldexp(fraction, 53));
  const int s = 53 - exponent;
  auto millionths = static_cast<std::uint64_t>((2 * m * 1000000 + (Wide{1} << s)) >> (s + 1));
  // Digits from the last: six decimals, trailing zeros dropped, then the whole part.
  char text[32];
  char* at = text + sizeof text;
  bool decimals = false;
  for (int i = 0; i < 6; ++i, millionths /= 10) {
    const char digit = static_cast<char>('0' + millionths % 10);
    if (!decimals && digit == '0') continue;
    decimals = true;
    *--at = digit;
  }
  if (decimals) *--at = '.';
  do {
    *--at = static_cast<char>('0' + millionths % 10);
    millionths /= 10;
  } while (millionths > 0);
  return std::string(at, text + sizeof text);
}

std::string exponent_form(double magnitude) {
  std::string text(kExactSignificant + 32, '\0');
  const int n = std::snprintf(text.data(), text.size(), "%.*e", kExactSignificant, magnitude);
  text.resize(static_cast<std::size_t>(n));
  const std::size_t e_at = text.find('e');
  int exponent = std::stoi(text.substr(e_at + 1));
  std::string digits = text.substr(0, 1) + text.substr(2, 6);  // m's seven digits
  if (text[8] >= '5' && increment(digits)) {
    digits = "1000000";  // 9.9999995 and up round to 10: one more power of ten
    ++exponent;
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return join_trimmed(digits.substr(0, 1), digits.substr(1)) + tail;
}

}  // namespace

std::string format_number(double v) {
  if (std::isnan(v)) return "nan";
  const std::string sign = std::signbit(v) ? "-" : "";
  const double magnitude = std::fabs(v);
  if (std::isinf(v)) return sign + "inf";
  if (magnitude == 0) return sign + "0";
  if (magnitude >= 0.0001 && magnitude < 16777216.0) return sign + fixed_form(magnitude);
  return sign + exponent_form(magnitude);
}

}  // namespace platform
