// SPDX-License-Identifier: MIT
// How far a double lies from the true sine, from MPFR.
#pragma once

#include <mpfr.h>

#include <cmath>

// |v - sin x| to about 60 significant bits.
inline double sine_error(double v, double x) {
  mpfr_t s;
  mpfr_init2(s, 200);
  mpfr_set_d(s, x, MPFR_RNDN);
  mpfr_sin(s, s, MPFR_RNDN);
  mpfr_sub_d(s, s, v, MPFR_RNDN);
  const double e = std::fabs(mpfr_get_d(s, MPFR_RNDN));
  mpfr_clear(s);
  return e;
}
