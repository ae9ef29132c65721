#include "platform/number_format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace platform {
namespace {

// Exact decimal expansions: a double has at most 767 significant digits, and one of
// magnitude 0.0001 or more at most 66 fractional ones.
constexpr int kExactSignificant = 800;
constexpr int kExactFraction = 80;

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

std::string fixed_form(double magnitude) {
  std::string text(kExactFraction + 32, '\0');
  const int n = std::snprintf(text.data(), text.size(), "%.*f", kExactFraction, magnitude);
  text.resize(static_cast<std::size_t>(n));
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string decimals = text.substr(point + 1, 6);
  if (text[point + 7] >= '5') {  // half up: the seventh decimal decides
    std::string all = whole + decimals;
    if (increment(all)) all.insert(all.begin(), '1');
    whole = all.substr(0, all.size() - 6);
    decimals = all.substr(all.size() - 6);
  }
  return join_trimmed(whole, decimals);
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
