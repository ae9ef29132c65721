// SPDX-License-Identifier: MIT
#include "support/shown_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Finds the place value of a shown number's last nonzero digit and picks the word that follows a
// label.
long double shown_rounding(const std::string& number, long double least) {
  const std::size_t e = number.find('e');
  const std::string mantissa = number.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::atoi(number.c_str() + e + 1);
  // Without a point, find gives npos and the minimum puts the point after the last digit.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  bool any = false;
  int last = 0;  // the power of ten of the last digit other than 0
  for (std::size_t i = 0; i < mantissa.size(); ++i)
    if (mantissa[i] >= '1' && mantissa[i] <= '9') {
      any = true;
      // "8.4" gives -1, hence 0.05; "1500" gives 4 - 1 - 1 = 2, hence 50.
      last = static_cast<int>(i < point ? point - i - 1 : -static_cast<long>(i - point)) + exponent;
    }
  return any ? std::max(least, 0.5L * std::pow(10.0L, last)) : least;
}

std::string word_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return "";
  const std::size_t from = at + label.size();
  // With no later space the count stays larger than what is left, and substr returns the rest.
  return text.substr(from, text.find(' ', from) - from);
}
