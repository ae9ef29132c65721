// SPDX-License-Identifier: MIT
// The vector sine and the certified wave values, written once over a set of lane
// operations; vector_sine.cpp and vector_sine_avx2.cpp instantiate them for each
// instruction set. Only those two files include this one.
#pragma once

#include <cmath>

#include "platform/numbers/vector_sine.h"

namespace platform {
namespace vector_detail {

// 1/pi, and 1.5 * 2^52: adding it rounds a number below 2^51 to a whole one.
constexpr double kInvPi = 0x1.45f306dc9c883p-2;
constexpr double kRound = 0x1.8p52;
// pi = kPi1 + kPi2 + kPi3 + less than 2^-121: the first two of 32 significant bits, so
// k * kPi1 and k * kPi2 are exact for |k| < 2^21.
constexpr double kPi1 = 0x1.921fb544p+1;
constexpr double kPi2 = 0x1.0b4611a6p-33;
constexpr double kPi3 = 0x1.3198a2e037073p-68;
// The Taylor series of the sine to r^17: 1/n! correctly rounded, with its sign.
constexpr double kS3 = -0x1.5555555555555p-3, kS5 = 0x1.1111111111111p-7, kS7 = -0x1.a01a01a01a01ap-13,
                 kS9 = 0x1.71de3a556c734p-19, kS11 = -0x1.ae64567f544e4p-26, kS13 = 0x1.6124613a86d09p-33,
                 kS15 = -0x1.ae7f3e733b81fp-41, kS17 = 0x1.952c77030ad4ap-49;

// How far a wave's value from the vector sine, y = fl(fl(s b) + o), may lie from the
// library's, twice over (so that 1 - margin, rounded, still leaves the bound): the
// library's sine is within 2^-52 of sin, the vector one within kVectorSineBound = E,
// so the products differ by at most |b| (E + 2^-52) + 2^-53 |b| (2 + E), and the sums
// by that and 2^-53 (2.02 |b| + 2 |o|) more: below |b| E + 2^-49 (|b| + |o|).
inline double value_margin(const Wave& w) {
  return 2 * (std::fabs(w.amplitude) * kVectorSineBound + 0x1p-49 * (std::fabs(w.amplitude) + std::fabs(w.axis))) +
         0x1p-52;
}

// The same for the sum s(y1, y2) = y1 - o1 + y2 - o2 + os: both values' margins, and
// the four roundings, each below 2^-53 of a partial sum of at most 1.01 (|b1| + |b2|)
// + |o2| + |os|.
inline double sum_margin(const Wave& w1, const Wave& w2, double sum_axis) {
  return value_margin(w1) + value_margin(w2) +
         2 * 0x1p-49 *
             (std::fabs(w1.amplitude) + std::fabs(w2.amplitude) + std::fabs(w2.axis) + std::fabs(sum_axis) + 1);
}

// The value of one wave at x with the library's sine; out of line, so that it is
// compiled as the step-by-step loop is (no contraction into FMA).
double exact_value(double x, const Wave& w);

// sin a for |a| <= kVectorSineLimit, in the lanes of O::V. a = k pi + r with k the
// nearest whole number to a / pi; sin a = (-1)^k sin r, sin r from the series.
template <class O>
typename O::V sine_lanes(typename O::V a) {
  using V = typename O::V;
  const V t = O::add(O::mul(a, O::set1(kInvPi)), O::set1(kRound));
  const V k = O::sub(t, O::set1(kRound));
  const V r = O::sub(O::sub(O::sub(a, O::mul(k, O::set1(kPi1))), O::mul(k, O::set1(kPi2))),
                     O::mul(k, O::set1(kPi3)));
  const V z = O::mul(r, r);
  V p = O::set1(kS17);
  p = O::madd(p, z, O::set1(kS15));
  p = O::madd(p, z, O::set1(kS13));
  p = O::madd(p, z, O::set1(kS11));
  p = O::madd(p, z, O::set1(kS9));
  p = O::madd(p, z, O::set1(kS7));
  p = O::madd(p, z, O::set1(kS5));
  p = O::madd(p, z, O::set1(kS3));
  // The last bit of t is k's parity: moved to the sign bit, it negates odd k.
  return O::flip_by_parity(O::madd(O::mul(r, z), p, r), t);
}

template <class O>
void sines(const double* x, double* out, int n) {
  constexpr int kWidth = O::kWidth;
  int i = 0;
  for (; i + kWidth <= n; i += kWidth) O::store(out + i, sine_lanes<O>(O::load(x + i)));
  if (i == n) return;
  double in[kWidth] = {}, res[kWidth];
  for (int j = 0; j < n - i; ++j) in[j] = x[i + j];
  O::store(res, sine_lanes<O>(O::load(in)));
  for (int j = 0; j < n - i; ++j) out[i + j] = res[j];
}

// True in the lanes where every number within `margin` of v lies strictly between the
// same two consecutive whole numbers as v. v - floor v is exact; a floor that is not
// exact for large v gives v itself there, a fraction of 0, never certain.
template <class O>
typename O::M certain(typename O::V v, typename O::V margin, typename O::V one_less) {
  const typename O::V fraction = O::sub(v, O::floor(v));
  return O::and_m(O::lt(margin, fraction), O::lt(fraction, one_less));
}

// All lanes true, or all false.
template <class O>
typename O::M mask_of(bool b) {
  return O::eq(O::set1(b ? 0.0 : 1.0), O::set1(0.0));
}

// A vector of one wave's constants. With a zero amplitude (and a finite axis) every
// sine gives exactly the axis: such a wave needs no certificate.
template <class O>
struct WaveLanes {
  typename O::V slope, offset, amplitude, axis, margin, one_less;
  typename O::M always;
  explicit WaveLanes(const Wave& w)
      : slope(O::set1(w.slope)),
        offset(O::set1(w.offset)),
        amplitude(O::set1(w.amplitude)),
        axis(O::set1(w.axis)),
        margin(O::set1(value_margin(w))),
        one_less(O::set1(1 - value_margin(w))),
        always(mask_of<O>(w.amplitude == 0 && std::isfinite(w.axis))) {}
};

// The same for the sum, exact when both waves are.
template <class O>
struct SumLanes {
  typename O::V axis, margin, one_less;
  typename O::M always;
  SumLanes(const Wave& w1, const Wave& w2, double sum_axis)
      : axis(O::set1(sum_axis)),
        margin(O::set1(sum_margin(w1, w2, sum_axis))),
        one_less(O::set1(1 - sum_margin(w1, w2, sum_axis))),
        always(mask_of<O>(w1.amplitude == 0 && w2.amplitude == 0 && std::isfinite(w1.axis) &&
                          std::isfinite(w2.axis) && std::isfinite(sum_axis))) {}
};

// One vector of steps: the values from the vector sine, kept where each of them and
// their sum lies further from a whole number than its margin; any other step is
// computed exactly.
// `in_range`: every argument of these steps is known to be within kVectorSineLimit.
// Gives how many of the first `steps` lanes were computed exactly.
template <class O>
int wave_lanes(const double* x, const WaveLanes<O>& w1, const WaveLanes<O>& w2, const SumLanes<O>& sum,
               const Wave& e1, const Wave& e2, bool in_range, int steps, double* y1, double* y2) {
  using V = typename O::V;
  const V xv = O::load(x);
  const V a1 = O::add(O::mul(w1.slope, xv), w1.offset), a2 = O::add(O::mul(w2.slope, xv), w2.offset);
  const V limit = O::set1(kVectorSineLimit);
  typename O::M ok = in_range ? mask_of<O>(true) : O::and_m(O::le(O::abs(a1), limit), O::le(O::abs(a2), limit));
  const V v1 = O::add(O::mul(sine_lanes<O>(a1), w1.amplitude), w1.axis);
  const V v2 = O::add(O::mul(sine_lanes<O>(a2), w2.amplitude), w2.axis);
  const V s = O::add(O::sub(O::add(O::sub(v1, w1.axis), v2), w2.axis), sum.axis);
  ok = O::and_m(ok, O::or_m(w1.always, certain<O>(v1, w1.margin, w1.one_less)));
  ok = O::and_m(ok, O::or_m(w2.always, certain<O>(v2, w2.margin, w2.one_less)));
  ok = O::and_m(ok, O::or_m(sum.always, certain<O>(s, sum.margin, sum.one_less)));
  O::store(y1, v1);
  O::store(y2, v2);
  if (O::all(ok)) return 0;
  int exact = 0;
  for (int j = 0; j < O::kWidth; ++j) {
    if (O::lane(ok, j)) continue;
    y1[j] = exact_value(x[j], e1);
    y2[j] = exact_value(x[j], e2);
    exact += j < steps;
  }
  return exact;
}

template <class O>
int wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                double* y2) {
  constexpr int kWidth = O::kWidth;
  if (n <= 0) return 0;
  const WaveLanes<O> l1(w1), l2(w2);
  const SumLanes<O> sum(w1, w2, sum_axis);
  // x only grows (or only falls) along a block, and with it, as rounded, each argument:
  // the arguments at its ends bound all the others.
  const auto inside = [&](const Wave& w, double x) { return std::fabs(w.slope * x + w.offset) <= kVectorSineLimit; };
  const bool in_range = inside(w1, xs[0]) && inside(w1, xs[n - 1]) && inside(w2, xs[0]) && inside(w2, xs[n - 1]);
  int i = 0, exact = 0;
  for (; i + kWidth <= n; i += kWidth)
    exact += wave_lanes<O>(xs + i, l1, l2, sum, w1, w2, in_range, kWidth, y1 + i, y2 + i);
  if (i == n) return exact;
  // The last steps, padded with copies of the last one.
  double x[kWidth], v1[kWidth], v2[kWidth];
  for (int j = 0; j < kWidth; ++j) x[j] = xs[j < n - i ? i + j : n - 1];
  exact += wave_lanes<O>(x, l1, l2, sum, w1, w2, in_range, n - i, v1, v2);
  for (int j = 0; j < n - i; ++j) y1[i + j] = v1[j], y2[i + j] = v2[j];
  return exact;
}

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
void avx2_sines(const double* x, double* out, int n);
int avx2_wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                     double* y2);
#endif

}  // namespace vector_detail
}  // namespace platform
