// SPDX-License-Identifier: MIT
// The console's number format.
//
// Fixed form for 0.0001 <= |v| < 2^24: rounded half up to six decimals, trailing zeros
// and a bare point removed ("10", "0.5", "0.666667"). Exponent form otherwise:
// m.dddddd rounded half up, zeros trimmed the same way, then "e", a sign and at least
// two exponent digits ("2e+07", "1.5e-05"). The form is chosen on the unrounded value.
// Zero is "0" and negative zero "-0"; infinities are "inf" and "-inf", NaN is "nan".
#pragma once

#include <string>

namespace platform {

std::string format_number(double v);

}  // namespace platform
