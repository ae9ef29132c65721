// SPDX-License-Identifier: MIT
// The quick sine against MPFR's correctly rounded sine, over every binade of the
// doubles and close to multiples of pi/2, where the reduction cancels most.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "platform/numbers/quick_sine.h"
#include "support/mpfr_error.h"

namespace {

// The worst error over the arguments, and where.
double worst_error(const std::vector<double>& x, double& at) {
  double worst = 0;
  for (const double v : x) {
    const double e = sine_error(platform::quick_sine(v), v);
    if (!(e <= worst)) worst = e, at = v;
  }
  return worst;
}

TEST(QuickSine, WithinTheBoundsItsDerivationGives) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0.5, 1);
  const auto sign = [&]() { return random() & 1 ? 1.0 : -1.0; };
  std::vector<double> small, large;
  for (int exponent = -40; exponent <= 1024; ++exponent)
    for (int i = 0; i < 200; ++i) {
      const double x = sign() * std::ldexp(unit(random), exponent);
      (std::fabs(x) <= 0x1p22 ? small : large).push_back(x);
    }
  // Next to k pi/2 for k up to 2^60: in the large range the quarter turns cancel all
  // but the last bits of the fraction.
  for (int i = 0; i < 20000; ++i) {
    const double k = std::floor(std::ldexp(unit(random), 1 + i % 60));
    const double x = std::nextafter(k * 1.5707963267948966, i % 2 ? INFINITY : 0);
    (std::fabs(x) <= 0x1p22 ? small : large).push_back(x);
  }
  for (const double edge : {0.0, -0.0, 0x1p22, -0x1p22, std::nextafter(0x1p22, INFINITY), DBL_MAX, -DBL_MAX, DBL_MIN})
    (std::fabs(edge) <= 0x1p22 ? small : large).push_back(edge);
  double at = 0;
  EXPECT_LE(worst_error(small, at), 4.7e-14) << "at " << at;
  EXPECT_LE(worst_error(large, at), 7.3e-16) << "at " << at;
  EXPECT_LT(4.7e-14, platform::kQuickSineBound);
}

TEST(QuickSine, NotFiniteForArgumentsNotFinite) {
  for (const double x : {INFINITY, -INFINITY, NAN}) EXPECT_TRUE(std::isnan(platform::quick_sine(x))) << x;
}

}  // namespace
