// The sine the curves are computed with. Everywhere it gives the C library's result;
// where that library reduces large arguments slowly (WebAssembly's, from about
// 1.6e6 rad on), it reduces them itself, exactly, and sums the series of the sine or
// cosine of the small remainder.
#pragma once

#include <cmath>

namespace platform {

// Arguments from here on are reduced by reduced_sine on WebAssembly.
constexpr double kLargeSineArgument = 1.5e6;

// The sine of x by an exact reduction modulo pi/2 (with 190 bits of 2/pi for every
// exponent), then the sine or cosine series of the remainder with its leading terms
// in about 106 bits: within a unit in the last place of the true sine, and almost
// always the correctly rounded one.
double reduced_sine(double x);

#ifdef __EMSCRIPTEN__
inline double sine(double x) {
  return std::fabs(x) < kLargeSineArgument || !std::isfinite(x) ? std::sin(x) : reduced_sine(x);
}
#else
inline double sine(double x) { return std::sin(x); }
#endif

}  // namespace platform
