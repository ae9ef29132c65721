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

// How far the library's value may lie from the vector one: the vector sine's bound, a
// unit in the last place of the library's sine (at most 2^-53 below 1), and the
// rounding of s +- this margin itself (at most 2^-53 below 2), with room to spare.
constexpr double kMargin = kVectorSineBound + 0x1p-50;

// Values beyond this are left to the library: the SSE2 floor is exact only below it.
constexpr double kFloorLimit = 0x1p51;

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

// True in the lanes where every value from lo to hi (lo <= hi) lies between the same
// two consecutive whole numbers, or lo and hi are one and the same value.
template <class O>
typename O::M certain(typename O::V lo, typename O::V hi) {
  const typename O::V limit = O::set1(kFloorLimit), floor_lo = O::floor(lo);
  const typename O::M inside = O::and_m(O::lt(O::abs(lo), limit), O::lt(O::abs(hi), limit));
  const typename O::M between =
      O::and_m(inside, O::and_m(O::eq(floor_lo, O::floor(hi)), O::ne(lo, floor_lo)));
  return O::or_m(O::eq(lo, hi), between);
}

// The lanes of one wave: the vector sine, the margin each side of it, and the values of
// the wave at both ends, lowest first (the margin takes the amplitude's sign).
template <class O>
struct WaveLanes {
  typename O::V slope, offset, amplitude, axis, margin;
  explicit WaveLanes(const Wave& w)
      : slope(O::set1(w.slope)),
        offset(O::set1(w.offset)),
        amplitude(O::set1(w.amplitude)),
        axis(O::set1(w.axis)),
        margin(O::set1(std::copysign(kMargin, w.amplitude))) {}
};

// One vector of steps. The library's sine s lies within kMargin of the vector sine, and
// y(s) = s * amplitude + axis and the sum of two such values only grow (or only fall)
// with s as they are rounded: so the library's values lie between those at the two ends
// of the margin, and where those agree on their whole part, so do the library's. The
// values at the lower ends are kept; any step not certified is computed exactly.
template <class O>
void wave_lanes(const double* x, const WaveLanes<O>& w1, const WaveLanes<O>& w2, const Wave& e1, const Wave& e2,
                typename O::V sum_axis, double* y1, double* y2) {
  using V = typename O::V;
  const V xv = O::load(x);
  const V a1 = O::add(O::mul(w1.slope, xv), w1.offset), a2 = O::add(O::mul(w2.slope, xv), w2.offset);
  const V limit = O::set1(kVectorSineLimit);
  typename O::M ok = O::and_m(O::le(O::abs(a1), limit), O::le(O::abs(a2), limit));
  const V s1 = sine_lanes<O>(a1), s2 = sine_lanes<O>(a2);
  const V lo1 = O::add(O::mul(O::sub(s1, w1.margin), w1.amplitude), w1.axis);
  const V hi1 = O::add(O::mul(O::add(s1, w1.margin), w1.amplitude), w1.axis);
  const V lo2 = O::add(O::mul(O::sub(s2, w2.margin), w2.amplitude), w2.axis);
  const V hi2 = O::add(O::mul(O::add(s2, w2.margin), w2.amplitude), w2.axis);
  const V sum_lo = O::add(O::sub(O::add(O::sub(lo1, w1.axis), lo2), w2.axis), sum_axis);
  const V sum_hi = O::add(O::sub(O::add(O::sub(hi1, w1.axis), hi2), w2.axis), sum_axis);
  ok = O::and_m(ok, O::and_m(certain<O>(lo1, hi1), O::and_m(certain<O>(lo2, hi2), certain<O>(sum_lo, sum_hi))));
  O::store(y1, lo1);
  O::store(y2, lo2);
  if (O::all(ok)) return;
  for (int j = 0; j < O::kWidth; ++j) {
    if (O::lane(ok, j)) continue;
    y1[j] = exact_value(x[j], e1);
    y2[j] = exact_value(x[j], e2);
  }
}

template <class O>
void wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                 double* y2) {
  constexpr int kWidth = O::kWidth;
  const WaveLanes<O> l1(w1), l2(w2);
  const typename O::V axis = O::set1(sum_axis);
  int i = 0;
  for (; i + kWidth <= n; i += kWidth) wave_lanes<O>(xs + i, l1, l2, w1, w2, axis, y1 + i, y2 + i);
  if (i == n) return;
  double x[kWidth], v1[kWidth], v2[kWidth];
  for (int j = 0; j < kWidth; ++j) x[j] = xs[j < n - i ? i + j : n - 1];
  wave_lanes<O>(x, l1, l2, w1, w2, axis, v1, v2);
  for (int j = 0; j < n - i; ++j) y1[i + j] = v1[j], y2[i + j] = v2[j];
}

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
void avx2_sines(const double* x, double* out, int n);
void avx2_wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                      double* y2);
#endif

}  // namespace vector_detail
}  // namespace platform
