// SPDX-License-Identifier: MIT
// A fast sine of any finite double with a proven bound on its error, for tests that
// only need to know on which side of a threshold a value falls: where the bound leaves
// that open, the caller computes the value again with `sine`.
//
// Arguments up to kVectorSineLimit are reduced as the vector sine reduces them; larger
// ones exactly, with the digits of 2/pi, to a fraction of a quarter turn. Either way
// the series of the remainder follows in doubles.
#pragma once

namespace platform {

// |quick_sine(x) - sin x| <= kQuickSineBound for every finite x (quick_sine.cpp derives
// it); not finite for x not finite.
constexpr double kQuickSineBound = 0x1p-40;

double quick_sine(double x);

}  // namespace platform
