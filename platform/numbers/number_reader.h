// SPDX-License-Identifier: MIT
// The console's number syntax, as a pure function over buffered input.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct NumberScan {
  enum class Outcome {
    kNumber,    // `value` holds the number; `end` is just past it
    kNoNumber,  // the text at `end` starts no number
    kNeedMore,  // only white space is left: wait for another line
  };
  Outcome outcome;
  double value;
  std::size_t end;  // where the next read starts (after skipped white space)
  // With kNoNumber: the text has the number syntax, but its value is beyond the range
  // of a double.
  bool out_of_range = false;
};

// Which marks stand for the decimal point.
enum class DecimalMark {
  kPoint,              // "." only
  kPointOrInnerComma,  // "." or a comma between two digits ("4,4"), as typed in Italy
};

// Scans `input` from `start`: white space (spaces, tabs, line ends) is skipped, then
// an optional sign, digits, optionally the decimal mark and digits, optionally "e" or
// "E" with an optional sign and at least one digit. At least one digit must come
// before the exponent. Scanning stops at the first character that does not fit, which
// stays in the input. A number beyond the range of a double is no number.
NumberScan scan_number(std::string_view input, std::size_t start, DecimalMark mark = DecimalMark::kPoint);

}  // namespace platform
