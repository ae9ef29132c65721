// SPDX-License-Identifier: MIT
// The sine the curves are computed with: the C library's on the desktop; in
// WebAssembly, whose C library sine is two to ten times slower (most of all from
// about 1.6e6 rad on), a sine of its own that rounds as the desktop's does but for a
// last bit now and then.
#pragma once

#include <cmath>

namespace platform {

// The sine of x by an exact reduction modulo pi/2 (with 190 bits of 2/pi for every
// exponent), then the sine or cosine series of the remainder with its leading terms
// in about 106 bits: within a unit in the last place of the true sine, and almost
// always the correctly rounded one.
double reduced_sine(double x);

// The relative error bound of rounded_sine's 106-bit value, twice over.
constexpr double kRoundedSineBound = 0x1p-90;

// The sine of x reduced as reduced_sine does, its series with every term in about 106
// bits (within 2^-95 of the true sine, relatively): correctly rounded unless the sine
// lies within kRoundedSineBound of it of the midpoint between two doubles, where it
// gives the double nearer the 106-bit value.
double rounded_sine(double x);

// Arguments below this are reduced by series_sine with pi/2 in three parts.
constexpr double kSeriesSineLimit = 1e8;

// The sine of x: reduced modulo pi/2 with pi/2 in three parts where that is exact
// enough, exactly (as reduced_sine) elsewhere, then the sine or cosine series of the
// remainder in doubles. Within a unit in the last place of the true sine, and in
// WebAssembly about as fast as the C library's sine of a small argument.
double series_sine(double x);

#ifdef __EMSCRIPTEN__
inline double sine(double x) { return series_sine(x); }
#else
inline double sine(double x) { return std::sin(x); }
#endif

}  // namespace platform
