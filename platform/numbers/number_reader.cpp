// SPDX-License-Identifier: MIT
#include "platform/numbers/number_reader.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

NumberScan scan_number(std::string_view input, std::size_t start, DecimalMark mark) {
  std::size_t at = start;
  while (at < input.size() && is_space(input[at])) ++at;
  if (at == input.size()) return {NumberScan::Outcome::kNeedMore, 0.0, at};

  const std::size_t first = at;
  auto digits = [&] {
    std::size_t count = 0;
    while (at < input.size() && is_digit(input[at])) ++at, ++count;
    return count;
  };
  if (input[at] == '+' || input[at] == '-') ++at;
  std::size_t mantissa_digits = digits();
  const bool inner_comma = mark == DecimalMark::kPointOrInnerComma && mantissa_digits > 0 &&
                           at + 1 < input.size() && input[at] == ',' && is_digit(input[at + 1]);
  const std::size_t point = at;
  if (at < input.size() && (input[at] == '.' || inner_comma)) {
    ++at;
    mantissa_digits += digits();
  }
  if (mantissa_digits == 0) return {NumberScan::Outcome::kNoNumber, 0.0, first};
  if (at < input.size() && (input[at] == 'e' || input[at] == 'E')) {
    ++at;
    if (at < input.size() && (input[at] == '+' || input[at] == '-')) ++at;
    if (digits() == 0) return {NumberScan::Outcome::kNoNumber, 0.0, first};
  }

  std::string text(input.substr(first, at - first));
  if (inner_comma) text[point - first] = '.';
  const double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value)) return {NumberScan::Outcome::kNoNumber, 0.0, first, true};
  return {NumberScan::Outcome::kNumber, value, at};
}

}  // namespace platform
