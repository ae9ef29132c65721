// SPDX-License-Identifier: MIT
#include "platform/numbers/sine.h"

#include <cstdint>
#include <cstring>

#include "platform/numbers/two_over_pi.h"

namespace platform {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

using two_over_pi::wide_product;

// pi/2 times 2^127.
constexpr u128 kHalfPi = (u128{0xC90FDAA22168C234ULL} << 64) | 0xC4C6628B80DC1CD1ULL;

// The high 128 bits of the product of two 128-bit numbers.
u128 high_product(u128 a, u128 b) {
  const u64 a1 = static_cast<u64>(a >> 64), a0 = static_cast<u64>(a);
  const u64 b1 = static_cast<u64>(b >> 64), b0 = static_cast<u64>(b);
  const u128 low = wide_product(a0, b0), middle1 = wide_product(a1, b0), middle2 = wide_product(a0, b1);
  const u128 carry = ((low >> 64) + static_cast<u64>(middle1) + static_cast<u64>(middle2)) >> 64;
  return wide_product(a1, b1) + (middle1 >> 64) + (middle2 >> 64) + carry;
}

int leading_zeros(u64 v) { return v == 0 ? 64 : __builtin_clzll(v); }

// 2^n for a normal result, from its bits.
double power_of_two(int n) {
  const u64 bits = static_cast<u64>(n + 1023) << 52;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Numbers of about 106 bits as the unevaluated sum of two doubles, for the sine and
// cosine of the remainder: its low part moves the result by up to half a unit in the
// last place, so the leading terms need more than a double to round as the library's
// sine of the unreduced argument does.
struct Double2 {
  double hi, lo;
};

Double2 quick_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

Double2 add(Double2 x, Double2 y) {
  const double s = x.hi + y.hi, v = s - x.hi;
  const double e = (x.hi - (s - v)) + (y.hi - v);
  return quick_sum(s, e + x.lo + y.lo);
}

Double2 product(double a, double b) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double ca = kSplit * a, a_hi = ca - (ca - a), a_lo = a - a_hi;
  const double cb = kSplit * b, b_hi = cb - (cb - b), b_lo = b - b_hi;
  const double p = a * b;
  return {p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

Double2 multiply(Double2 x, Double2 y) {
  const Double2 p = product(x.hi, y.hi);
  return quick_sum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

Double2 negate(Double2 x) { return {-x.hi, -x.lo}; }

// 1/6, 1/120 and 1/24 to about 106 bits.
constexpr Double2 kSixth{0x1.5555555555555p-3, 0x1.5555555555555p-57};
constexpr Double2 kOne120th{0x1.1111111111111p-7, 0x1.1111111111111p-63};
constexpr Double2 kOne24th{0x1.5555555555555p-5, 0x1.5555555555555p-59};

// sin r for |r| <= pi/4: r - r^3/6 + r^5/120 to about 106 bits, the later terms of the
// series (below 5e-5 of r together) in doubles.
double sine_of(Double2 r) {
  const Double2 r2 = multiply(r, r), r3 = multiply(r2, r), r5 = multiply(r3, r2);
  const double z = r2.hi;
  const double tail =
      r5.hi * z *
      (-0x1.a01a01a01a01ap-13 +
       z * (0x1.71de3a556c734p-19 +
            z * (-0x1.ae64567f544e4p-26 +
                 z * (0x1.6124613a86d09p-33 +
                      z * (-0x1.ae7f3e733b81fp-41 +
                           z * (0x1.952c77030ad4ap-49 + z * (-0x1.2f49b46814157p-57 + z * 0x1.71b8ef6dcf572p-66)))))));
  const Double2 sum = add(add(r, negate(multiply(r3, kSixth))), multiply(r5, kOne120th));
  return sum.hi + (sum.lo + tail);
}

// cos r for |r| <= pi/4: 1 - r^2/2 + r^4/24 to about 106 bits, the rest in doubles.
double cosine_of(Double2 r) {
  const Double2 r2 = multiply(r, r), r4 = multiply(r2, r2);
  const double z = r2.hi;
  const double tail =
      r4.hi * z *
      (-0x1.6c16c16c16c17p-10 +
       z * (0x1.a01a01a01a01ap-16 +
            z * (-0x1.27e4fb7789f5cp-22 +
                 z * (0x1.1eed8eff8d898p-29 +
                      z * (-0x1.93974a8c07c9dp-37 +
                           z * (0x1.ae7f3e733b81fp-45 + z * (-0x1.6827863b97d97p-53 + z * 0x1.e542ba4020225p-62)))))));
  const Double2 sum = add(add(Double2{1, 0}, Double2{-0.5 * r2.hi, -0.5 * r2.lo}), multiply(r4, kOne24th));
  return sum.hi + (sum.lo + tail);
}

// sin and cos of r = r_hi + r_lo, |r| <= pi/4 (a little more is harmless): the series
// to the 21st power in doubles, with the low part as a first-order correction.
double sine_series(double r_hi, double r_lo) {
  const double z = r_hi * r_hi;
  const double p =
      0x1.1111111111111p-7 +
      z * (-0x1.a01a01a01a01ap-13 +
           z * (0x1.71de3a556c734p-19 +
                z * (-0x1.ae64567f544e4p-26 +
                     z * (0x1.6124613a86d09p-33 +
                          z * (-0x1.ae7f3e733b81fp-41 +
                               z * (0x1.952c77030ad4ap-49 + z * (-0x1.2f49b46814157p-57 + z * 0x1.71b8ef6dcf572p-66)))))));
  return r_hi + (r_hi * z * (-0x1.5555555555555p-3 + z * p) + r_lo * (1 - 0.5 * z));
}

double cosine_series(double r_hi, double r_lo) {
  const double z = r_hi * r_hi;
  const double p =
      0x1.5555555555555p-5 +
      z * (-0x1.6c16c16c16c17p-10 +
           z * (0x1.a01a01a01a01ap-16 +
                z * (-0x1.27e4fb7789f5cp-22 +
                     z * (0x1.1eed8eff8d898p-29 +
                          z * (-0x1.93974a8c07c9dp-37 +
                               z * (0x1.ae7f3e733b81fp-45 + z * (-0x1.6827863b97d97p-53 + z * 0x1.e542ba4020225p-62)))))));
  const double half_z = 0.5 * z, w = 1 - half_z;
  return w + (((1 - w) - half_z) + (z * z * p - r_hi * r_lo));
}

// pi/2 in three parts: two of 26 bits, so that k times each is exact for k < 2^27, and
// the rest.
constexpr double kHalfPi1 = 0x1.921fb50000000p+0;
constexpr double kHalfPi2 = 0x1.110b460000000p-26;
constexpr double kHalfPi3 = 0x1.1a62633145c07p-54;
constexpr double kTwoOverPiDouble = 0x1.45f306dc9c883p-1;

}  // namespace

double series_sine(double x) {
  if (!(std::fabs(x) < kSeriesSineLimit)) return reduced_sine(x);
  // The nearest whole number of quarter turns: adding 1.5 * 2^52 rounds to one.
  const double k = (x * kTwoOverPiDouble + 0x1.8p52) - 0x1.8p52;
  if (k == 0) return x == 0 ? x : sine_series(x, 0);  // a zero keeps its sign
  // x - k pi/2, the first part exactly, the second with its rounding error kept.
  const double a = x - k * kHalfPi1, b = k * kHalfPi2;
  const double r1 = a - b, bb = a - r1;
  const double e1 = (a - (r1 + bb)) + (bb - b);
  const double t = e1 - k * kHalfPi3;
  const double r_hi = r1 + t, r_lo = (r1 - r_hi) + t;
  // Close to a multiple of pi/2 the parts lose too many bits: reduce exactly.
  if (std::fabs(r_hi) < 0x1p-24) return reduced_sine(x);
  switch (static_cast<long long>(k) & 3) {
    case 0: return sine_series(r_hi, r_lo);
    case 1: return cosine_series(r_hi, r_lo);
    case 2: return -sine_series(r_hi, r_lo);
    default: return -cosine_series(r_hi, r_lo);
  }
}

namespace {

// x = (4n + quadrant) pi/2 + r exactly (to about 120 bits of r), |r| <= pi/4.
struct Reduction {
  unsigned quadrant;
  Double2 r;
};

Reduction reduce(double x) {
  const two_over_pi::Fraction product = two_over_pi::times_modulo_four(x);
  const u64 top = product.top;
  unsigned quadrant = static_cast<unsigned>(top >> 62) & 3;
  // The fraction of a quarter turn, 190 bits in three words.
  u64 f2 = top & ((u64{1} << 62) - 1), f1 = product.middle, f0 = product.low;
  bool below = false;
  if (f2 >> 61) {  // half a quarter turn or more: measure back from the next one
    below = true;
    quadrant = (quadrant + 1) & 3;
    const u128 low = (u128{~f1} << 64 | ~f0) + 1;
    f2 = (~f2 + (low == 0 ? 1 : 0)) & ((u64{1} << 62) - 1);
    f1 = static_cast<u64>(low >> 64), f0 = static_cast<u64>(low);
  }
  // Normalise the fraction to its top 128 bits.
  int shift = leading_zeros(f2);
  if (shift == 64) f2 = f1, f1 = f0, f0 = 0, shift = 64 + leading_zeros(f2);
  if (shift >= 128) f2 = f1, f1 = 0, shift = 128 + leading_zeros(f2);
  const int s = shift % 64;
  const u64 hi = s ? (f2 << s) | (f1 >> (64 - s)) : f2;
  const u64 lo = s ? (f1 << s) | (f0 >> (64 - s)) : f1;
  if (hi == 0) return {quadrant, {0, 0}};
  // r = fraction * pi/2 = R * 2^(-125 - shift), split into two doubles.
  const u128 r = high_product(u128{hi} << 64 | lo, kHalfPi);
  const double r_hi = static_cast<double>(static_cast<u64>(r >> 75)) * power_of_two(-50 - shift);
  const u128 rest = r & ((u128{1} << 75) - 1);
  const double rest_value =
      static_cast<double>(static_cast<u64>(rest >> 64)) * 0x1p64 + static_cast<double>(static_cast<u64>(rest));
  const double r_lo = rest_value * power_of_two(-125 - shift);
  return {quadrant, below ? Double2{-r_hi, -r_lo} : Double2{r_hi, r_lo}};
}

// 1/n! for n = 0 to 30 to about 106 bits.
constexpr Double2 kInverseFactorial[] = {
    {1, 0},
    {1, 0},
    {0x1.0000000000000p-1, 0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
    {0x1.3932c5047d60ep-108, 0x1.832b7b530a627p-162},
};

// sin r or cos r for |r| <= pi/4 with every term in about 106 bits: the series in
// z = r^2 to the term below 2^-105 of the first, by Horner's scheme.
Double2 series(Double2 r, bool cosine) {
  const Double2 z = multiply(r, r);
  // The coefficient of z^(n / 2): 1/n!, negative for odd n / 2.
  const auto term = [](int n) { return (n / 2) % 2 ? negate(kInverseFactorial[n]) : kInverseFactorial[n]; };
  const int first = cosine ? 0 : 1;
  int n = cosine ? 30 : 29;
  Double2 sum = term(n);
  for (n -= 2; n >= first; n -= 2) sum = add(multiply(sum, z), term(n));
  return cosine ? sum : multiply(sum, r);
}

}  // namespace

namespace {

// The sine of x from its reduction, evaluated by `evaluate` for |x|: zero, infinities
// and NaN as they are, and a remainder of zero as a zero of x's sign.
template <typename Evaluate>
double from_reduction(double x, Evaluate evaluate) {
  if (!std::isfinite(x)) return std::sin(x);
  if (x == 0) return x;
  const Reduction reduction = reduce(std::fabs(x));
  if (reduction.r.hi == 0) return x < 0 ? -0.0 : 0.0;
  const double s = evaluate(reduction);
  return x < 0 ? -s : s;
}

}  // namespace

double reduced_sine(double x) {
  return from_reduction(x, [](const Reduction& red) {
    switch (red.quadrant) {
      case 0: return sine_of(red.r);
      case 1: return cosine_of(red.r);
      case 2: return -sine_of(red.r);
      default: return -cosine_of(red.r);
    }
  });
}

double rounded_sine(double x) {
  // Below 2^-26 the series' second term, x^3/6, is under half a unit in the last place
  // of x: x is the sine, rounded (zero keeps its sign).
  if (std::fabs(x) < 0x1p-26) return x;
  return from_reduction(x, [](const Reduction& red) {
    Double2 v = series(red.r, red.quadrant % 2 == 1);
    if (red.quadrant >= 2) v = negate(v);
    v = quick_sum(v.hi, v.lo);
    // Both ends of the error bound round to the same double: that is the sine's.
    const double bound = std::fabs(v.hi) * kRoundedSineBound;
    const double low = v.hi + (v.lo - bound), high = v.hi + (v.lo + bound);
    return low == high ? low : v.hi;
  });
}

}  // namespace platform
