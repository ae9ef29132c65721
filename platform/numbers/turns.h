// SPDX-License-Identifier: MIT
// Angles as fractions of a turn in 128-bit fixed point: the phase of a sine's argument
// modulo 2 pi, exact to a few units of 2^-128 turn for any double however large, and
// sums and whole multiples of phases that wrap as angles do.
#pragma once

#include <cstdint>

namespace platform {

// A fraction of a turn in units of 2^-128; arithmetic wraps modulo one turn.
using Turns = unsigned __int128;

// x / (2 pi) modulo 1 for a finite x, short of the true phase by less than 2 units.
Turns turns_of(double x);
// The phase of the exact product a * b of two finite doubles whose product is finite,
// within 6 units.
Turns turns_of_product(double a, double b);
// The phase t times a fraction f of a turn (f = f / 2^128 turn as a number in [0, 1)),
// modulo one turn, truncated to a unit.
Turns turns_times(Turns t, Turns f);
// A real number as a whole part and a fraction of a turn: x = whole + fraction / 2^128,
// for |x| < 2^62, with x given as the sum of two doubles (high and a small low part).
struct WholeAndTurns {
  std::int64_t whole;
  Turns fraction;
};
WholeAndTurns split_turns(double high, double low);
// The exact product a * b as p + e, p the product rounded to double, for finite a, b
// whose product neither overflows nor underflows.
void exact_product(double a, double b, double& p, double& e);
// A phase as a signed fraction of a turn in [-1/2, 1/2), as a double.
double signed_turns(Turns t);
// The phase of a fraction of a turn given as a double, modulo 1, truncated to a unit.
Turns turns_from(double fraction);

}  // namespace platform
