// SPDX-License-Identifier: MIT
// libFuzzer target for the number reader and the number format: arbitrary input is
// read number by number as the console reads it, and every number the format writes
// must read back, whole, to the value it shows: the value written, give or take the
// format's rounding to six decimals (of the number, or of its mantissa).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/numbers/number_format.h"
#include "platform/numbers/number_reader.h"

namespace {

void check_round_trip(double value) {
  const std::string shown = platform::format_number(value);
  if (shown == "nan" || shown == "inf" || shown == "-inf") return;  // no number syntax for these
  const platform::NumberScan again = platform::scan_number(shown + "\n", 0);
  if (again.outcome != platform::NumberScan::Outcome::kNumber || again.end != shown.size()) std::abort();
  if (std::signbit(again.value) != std::signbit(value)) std::abort();
  const double magnitude = std::fabs(value);
  const bool fixed = magnitude >= 0.0001 && magnitude < 16777216.0;
  const double rounding = fixed ? 5e-7 + magnitude * 1e-15 : magnitude * 1.000001e-6;
  if (!(std::fabs(again.value - value) <= rounding)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  for (;;) {
    const platform::NumberScan scan = platform::scan_number(input, at, platform::DecimalMark::kPointOrInnerComma);
    if (scan.end < at || scan.end > input.size()) std::abort();
    if (scan.outcome == platform::NumberScan::Outcome::kNeedMore) break;
    if (scan.outcome == platform::NumberScan::Outcome::kNumber) {
      if (scan.end == at) std::abort();
      check_round_trip(scan.value);
      at = scan.end;
    } else {
      const std::size_t line_end = input.find('\n', scan.end);  // the console drops the line
      if (line_end == std::string_view::npos) break;
      at = line_end + 1;
    }
  }
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    check_round_trip(raw);
  }
  return 0;
}
