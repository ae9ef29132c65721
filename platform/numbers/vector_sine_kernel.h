// SPDX-License-Identifier: MIT
// The vector sine and the certified wave values, written once over a set of lane
// operations; vector_sine.cpp and vector_sine_avx2.cpp instantiate them for each
// instruction set. Only those two files include this one.
#pragma once

#include <cmath>

#include "platform/numbers/sine_constants.h"
#include "platform/numbers/vector_sine.h"

namespace platform {
namespace vector_detail {

// The value of one wave at x with the library's sine; out of line, so that it is
// compiled as the step-by-step loop is (no contraction into FMA).
double exact_value(double x, const Wave& w);

// What follows is compiled apart in each file that includes it, for its own instruction
// set: nothing of it may be shared between the two at link time.
namespace {

using namespace sine_constants;

// How far a wave's value from the vector sine, y = fl(fl(s b) + o), may lie from the
// library's, twice over (so that 1 - margin, rounded, still leaves the bound): the
// library's sine is within 2^-52 of sin, the vector one within kVectorSineBound = E,
// so the products differ by at most |b| (E + 2^-52) + 2^-53 |b| (2 + E), and the sums
// by that and 2^-53 (2.02 |b| + 2 |o|) more: below |b| E + 2^-49 (|b| + |o|). With FMA,
// y = fl(s b + o) rounds once, and the same sum bounds it. A sine within another bound
// E <= 2^-20 of sin (rotation_bound's) leaves the same sum with that E.
inline double value_margin(const Wave& w, double sine_bound = kVectorSineBound) {
  return 2 * (std::fabs(w.amplitude) * sine_bound + 0x1p-49 * (std::fabs(w.amplitude) + std::fabs(w.axis))) + 0x1p-52;
}

// The same for the sum s(y1, y2) = y1 - o1 + y2 - o2 + os: both values' margins, and
// the four roundings, each below 2^-53 of a partial sum of at most 1.01 (|b1| + |b2|)
// + |o2| + |os|.
inline double sum_margin(const Wave& w1, const Wave& w2, double sum_axis, double bound1 = kVectorSineBound,
                         double bound2 = kVectorSineBound) {
  return value_margin(w1, bound1) + value_margin(w2, bound2) +
         2 * 0x1p-49 *
             (std::fabs(w1.amplitude) + std::fabs(w2.amplitude) + std::fabs(w2.axis) + std::fabs(sum_axis) + 1);
}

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
// same two consecutive whole numbers as v, given f = floor v. v - f is exact; a floor
// that is not exact for large v gives v itself there, a fraction of 0, never certain.
template <class O>
typename O::M certain(typename O::V v, typename O::V f, typename O::V margin, typename O::V one_less) {
  const typename O::V fraction = O::sub(v, f);
  return O::and_m(O::lt(margin, fraction), O::lt(fraction, one_less));
}

// All lanes true, or all false.
template <class O>
typename O::M mask_of(bool b) {
  return O::eq(O::set1(b ? 0.0 : 1.0), O::set1(0.0));
}

// A vector of one wave's constants. With a zero amplitude (and a finite axis) every
// sine gives exactly the axis: such a wave needs no certificate, and its margin of -1
// certifies every fraction.
template <class O>
struct WaveLanes {
  typename O::V slope, offset, amplitude, axis, margin, one_less;
  explicit WaveLanes(const Wave& w, double sine_bound = kVectorSineBound)
      : slope(O::set1(w.slope)),
        offset(O::set1(w.offset)),
        amplitude(O::set1(w.amplitude)),
        axis(O::set1(w.axis)),
        margin(O::set1(exact_wave(w) ? -1 : value_margin(w, sine_bound))),
        one_less(O::set1(exact_wave(w) ? 2 : 1 - value_margin(w, sine_bound))) {}
  static bool exact_wave(const Wave& w) { return w.amplitude == 0 && std::isfinite(w.axis); }
};

// The same for the sum, exact when both waves are.
template <class O>
struct SumLanes {
  typename O::V axis, margin, one_less;
  SumLanes(const Wave& w1, const Wave& w2, double sum_axis, double bound1 = kVectorSineBound,
           double bound2 = kVectorSineBound)
      : axis(O::set1(sum_axis)),
        margin(O::set1(exact_sum(w1, w2, sum_axis) ? -1 : sum_margin(w1, w2, sum_axis, bound1, bound2))),
        one_less(O::set1(exact_sum(w1, w2, sum_axis) ? 2 : 1 - sum_margin(w1, w2, sum_axis, bound1, bound2))) {}
  static bool exact_sum(const Wave& w1, const Wave& w2, double sum_axis) {
    return WaveLanes<O>::exact_wave(w1) && WaveLanes<O>::exact_wave(w2) && std::isfinite(sum_axis);
  }
};

// The argument of a wave's sine, in lanes.
template <class O>
typename O::V argument(const WaveLanes<O>& w, typename O::V x) {
  return O::add(O::mul(w.slope, x), w.offset);
}

// A block's steps go in chunks of at most this many: first the sines of a whole chunk,
// in one loop, then their values, certificates and points in another, so that each
// loop's chain of dependent operations is short and many steps are in flight at once.
constexpr int kChunk = 256;

// The last steps of a chunk, padded to a whole vector with copies of the last one.
template <class O>
struct Tail {
  double x[O::kWidth];
  Tail(const double* xs, int from, int n) {
    for (int j = 0; j < O::kWidth; ++j) x[j] = xs[from + j < n ? from + j : n - 1];
  }
};

// The two sines of each of the n <= kChunk steps xs, into s1 and s2 (which hold a
// whole vector more).
template <class O>
void chunk_sines(const double* xs, int n, const WaveLanes<O>& w1, const WaveLanes<O>& w2, double* s1, double* s2) {
  int i = 0;
  for (; i + O::kWidth <= n; i += O::kWidth) {
    const typename O::V x = O::load(xs + i);
    O::store(s1 + i, sine_lanes<O>(argument<O>(w1, x)));
    O::store(s2 + i, sine_lanes<O>(argument<O>(w2, x)));
  }
  if (i == n) return;
  const Tail<O> tail(xs, i, n);
  const typename O::V x = O::load(tail.x);
  O::store(s1 + i, sine_lanes<O>(argument<O>(w1, x)));
  O::store(s2 + i, sine_lanes<O>(argument<O>(w2, x)));
}

// One vector of steps: the values from their vector sines and the floors of the
// values, and the lanes where each value and their sum lies further from a whole number
// than its margin. `in_range`: every argument of the block is known to be within
// kVectorSineLimit.
template <class O>
struct CertifiedLanes {
  typename O::V v1, v2, s, f1, f2, fs;
  typename O::M ok;
  CertifiedLanes(typename O::V x, typename O::V sine1, typename O::V sine2, const WaveLanes<O>& w1,
                 const WaveLanes<O>& w2, const SumLanes<O>& sum, bool in_range) {
    using V = typename O::V;
    if (in_range) {
      ok = mask_of<O>(true);
    } else {
      const V limit = O::set1(kVectorSineLimit);
      ok = O::and_m(O::le(O::abs(argument<O>(w1, x)), limit), O::le(O::abs(argument<O>(w2, x)), limit));
    }
    v1 = O::madd(sine1, w1.amplitude, w1.axis);
    v2 = O::madd(sine2, w2.amplitude, w2.axis);
    s = O::add(O::sub(O::add(O::sub(v1, w1.axis), v2), w2.axis), sum.axis);
    f1 = O::floor(v1);
    f2 = O::floor(v2);
    fs = O::floor(s);
    ok = O::and_m(ok, certain<O>(v1, f1, w1.margin, w1.one_less));
    ok = O::and_m(ok, certain<O>(v2, f2, w2.margin, w2.one_less));
    ok = O::and_m(ok, certain<O>(s, fs, sum.margin, sum.one_less));
  }
  // The lanes not certified, as bits.
  int uncertain() const { return ~O::bits(ok) & ((1 << O::kWidth) - 1); }
};

// How many of the first `steps` lanes are set in `lanes`.
inline int lanes_among(int lanes, int steps) { return __builtin_popcount(lanes & ((1 << steps) - 1)); }

// The vectors of a block's constants, and whether all its arguments are within the
// vector sine's range: x only grows (or only falls) along a block, and with it, as
// rounded, each argument, so the arguments at its ends bound all the others.
template <class O>
struct BlockLanes {
  WaveLanes<O> w1, w2;
  SumLanes<O> sum;
  bool in_range;
  Wave e1, e2;
  double sum_axis;
  BlockLanes(const double* xs, int n, const Wave& f1, const Wave& f2, double s)
      : w1(f1), w2(f2), sum(f1, f2, s),
        in_range(inside(f1, xs[0]) && inside(f1, xs[n - 1]) && inside(f2, xs[0]) && inside(f2, xs[n - 1])),
        e1(f1), e2(f2), sum_axis(s) {}
  // The same block with the margins of sines within bound1 and bound2.
  BlockLanes(const BlockLanes& b, double bound1, double bound2)
      : w1(b.e1, bound1), w2(b.e2, bound2), sum(b.e1, b.e2, b.sum_axis, bound1, bound2), in_range(b.in_range),
        e1(b.e1), e2(b.e2), sum_axis(b.sum_axis) {}
  static bool inside(const Wave& w, double x) { return std::fabs(w.slope * x + w.offset) <= kVectorSineLimit; }
};

// The values of the steps x[j] whose bit j is set in `lanes`, computed exactly; out of
// line, so that the certified steps' loop stays small.
__attribute__((noinline)) void exact_values(const double* x, int lanes, const Wave& e1, const Wave& e2, double* y1,
                                            double* y2) {
  for (int j = 0; lanes >> j; ++j) {
    if (!((lanes >> j) & 1)) continue;
    y1[j] = exact_value(x[j], e1);
    y2[j] = exact_value(x[j], e2);
  }
}

// The values of one vector of steps, those not certified computed exactly. Gives how
// many of the first `steps` lanes were computed exactly.
template <class O>
int value_lanes(const double* x, typename O::V sine1, typename O::V sine2, const BlockLanes<O>& b, const Wave& e1,
                const Wave& e2, int steps, double* y1, double* y2) {
  const CertifiedLanes<O> c(O::load(x), sine1, sine2, b.w1, b.w2, b.sum, b.in_range);
  O::store(y1, c.v1);
  O::store(y2, c.v2);
  if (O::all(c.ok)) return 0;
  exact_values(x, c.uncertain(), e1, e2, y1, y2);
  return lanes_among(c.uncertain(), steps);
}

// pi/2 rounded, within 2^-54 of it.
constexpr double kHalfPi = 0x1.921fb54442d18p0;

// Sines by rotation. Where a chunk's m <= kChunk steps are x_k = x_0 + k h exactly, the
// arguments a_k = fl(fl(s x_k) + o) lie within e = 2^-52 (p + q) of A_k = s x_k + o
// (p bounds |s x_k|, q = p + |o| bounds |A_k|; two roundings of 2^-53 relative each),
// and A_k advances by exactly s W h every W steps (W = kRotations vector widths). The
// lane of each of the first W steps j starts from the vector sine and cosine (the sine
// at fl(a_j + kHalfPi)) of a_j, and each turn rotates it by d = fl(s W h), with cd and
// sd the vector cosine and sine of d:
//   S' = S cd + C sd, C' = C cd - S sd.
// As a vector (S - sin A, C - cos A) the error starts below
//   e0 = sqrt(2) (E + e + 2^-52 (q + 4))
// (E = kVectorSineBound; the shift by kHalfPi adds 2^-54 + 2^-53 (q + 2)); a turn
// applies a rotation scaled by |(cd, sd)| <= 1 + 2 r to it, where r <= E + 2^-52 (|d| +
// 4) + 2^-52 |d| bounds cd's and sd's distance from cos and sin of s W h, adds the
// difference of the two matrices, below sqrt(2) r, and roundings below 5 * 2^-53
// (three per lane, of terms below 1.01). While the error stays below 0.29 (the bound is
// taken only below 2^-20), after t <= kChunk / W turns it is below e0 + t (2.01 r + 5 *
// 2^-53), and |S - sin a_k| is below that and e more. The bound below
// is twice all that; it holds for q + 2 and |d| + 2 up to kVectorSineLimit.
inline double rotation_bound(const Wave& w, double x_first, double x_last, double h, int width) {
  const double p = std::fabs(w.slope) * std::fmax(std::fabs(x_first), std::fabs(x_last));
  const double q = p + std::fabs(w.offset);
  const double e = 0x1p-52 * (p + q);
  const double d = std::fabs(w.slope * (width * h));
  const double r = kVectorSineBound + 0x1p-52 * (d + 4) + 0x1p-52 * d;
  const double e0 = 1.4143 * (kVectorSineBound + e + 0x1p-52 * (q + 4));
  const double turns = (kChunk + width - 1) / width;
  if (!(q + 2 <= kVectorSineLimit && d + 2 <= kVectorSineLimit)) return INFINITY;
  return 2 * (e0 + turns * (2.01 * r + 5 * 0x1p-53) + e);
}

// Whether a wave's sines are taken by rotation, with this bound: not where its margins
// would leave more steps to the exact sine than the polynomial's, nor beyond the bounds
// for which value_margin holds.
inline bool rotation_taken(const Wave& e, double bound) {
  return bound <= 0x1p-20 && std::fabs(e.amplitude) * bound <= 0x1p-24;
}

// Vectors rotated side by side for each wave, each along every kRotations-th vector of
// steps. One is enough: the values and points of each vector, computed between its
// turns, cover the latency of a turn, and more chains would only take more starting
// sines and more registers.
constexpr int kRotations = 1;

// A rotation's sine and cosine in lanes, and the sine negated.
template <class O>
struct Rotation {
  typename O::V sine, cosine, minus_sine;
};

// The rotations by the angles d1 and d2, from the vector sine: the sines and cosines of
// both angles side by side in the lanes (one vector of four, or two of two), each lane
// computed as it would be alone. Out of line: WebAssembly's compiler would otherwise
// compute them again in every turn of the loop that uses them.
template <class O>
__attribute__((noinline)) void rotations_by(double d1, double d2, Rotation<O>& r1, Rotation<O>& r2) {
  constexpr int kWidth = O::kWidth;
  const double angles[4] = {d1, d1 + kHalfPi, d2, d2 + kHalfPi};
  double sines[4];
  for (int i = 0; i < 4; i += kWidth) O::store(sines + i, sine_lanes<O>(O::load(angles + i)));
  const typename O::V zero = O::set1(0.0);
  r1.sine = O::set1(sines[0]), r1.cosine = O::set1(sines[1]), r1.minus_sine = O::sub(zero, r1.sine);
  r2.sine = O::set1(sines[2]), r2.cosine = O::set1(sines[3]), r2.minus_sine = O::sub(zero, r2.sine);
}

// Two waves' sines at the m steps x (x_k = x_0 + k h exactly) by rotation: chain r
// holds the sines of the vector of steps r, r + kRotations, r + 2 kRotations, ... in
// turn, each turn(r) moving it on to the next. Both waves turn side by side: their
// chains are independent, so twice as many are in flight as with one wave, and each
// wave's sines are those it would get alone.
template <class O>
struct TurnedPair {
  using V = typename O::V;
  V sine1[kRotations], cosine1[kRotations], sine2[kRotations], cosine2[kRotations];
  Rotation<O> turn1, turn2;
  TurnedPair(const double* x, int m, double h, const WaveLanes<O>& w1, const Wave& e1, const WaveLanes<O>& w2,
             const Wave& e2) {
    constexpr int kWidth = O::kWidth, kStride = kRotations * kWidth;
    for (int r = 0; r < kRotations; ++r) {
      const Tail<O> first(x, r * kWidth < m ? r * kWidth : m - 1, m);
      const V x0 = O::load(first.x);
      const V a1 = argument<O>(w1, x0), a2 = argument<O>(w2, x0);
      sine1[r] = sine_lanes<O>(a1);
      cosine1[r] = sine_lanes<O>(O::add(a1, O::set1(kHalfPi)));
      sine2[r] = sine_lanes<O>(a2);
      cosine2[r] = sine_lanes<O>(O::add(a2, O::set1(kHalfPi)));
    }
    rotations_by<O>(e1.slope * (kStride * h), e2.slope * (kStride * h), turn1, turn2);
  }
  void turn(int r) {
    const V next1 = O::madd(sine1[r], turn1.cosine, O::mul(cosine1[r], turn1.sine));
    const V next2 = O::madd(sine2[r], turn2.cosine, O::mul(cosine2[r], turn2.sine));
    cosine1[r] = O::madd(cosine1[r], turn1.cosine, O::mul(sine1[r], turn1.minus_sine));
    cosine2[r] = O::madd(cosine2[r], turn2.cosine, O::mul(sine2[r], turn2.minus_sine));
    sine1[r] = next1;
    sine2[r] = next2;
  }
};

// The sines of wave e at x_k = x0 + k h, k < n <= kChunk, as by_vectors takes them by
// rotation, and their bound; infinity, and no sines, where they would not be taken.
template <class O>
double rotation_sines(const Wave& e, double x0, double h, int n, double* out) {
  constexpr int kStride = kRotations * O::kWidth;
  if (n <= 0 || n > kChunk || !(h > 0)) return INFINITY;
  constexpr int kWidth = O::kWidth;
  double x[kChunk], s[kChunk + kStride];
  for (int k = 0; k < n; ++k) x[k] = x0 + k * h;
  const double bound = rotation_bound(e, x[0], x[n - 1], h, kStride);
  if (!rotation_taken(e, bound)) return INFINITY;
  const WaveLanes<O> lanes(e);
  TurnedPair<O> turned(x, n, h, lanes, e, lanes, e);
  for (int i = 0; i < n; i += kStride)
    for (int r = 0; r < kRotations; ++r) O::store(s + i + r * kWidth, turned.sine1[r]), turned.turn(r);
  for (int k = 0; k < n; ++k) out[k] = s[k];
  return bound;
}

// The n steps xs in chunks, for each vector of a chunk's steps `vector(lanes, x,
// sine1, sine2, at, steps)`: lanes the constants with the margins of the chunk's sines,
// sine1 and sine2 the vectors of the two waves' sines, at the index of its first step,
// steps how many of its lanes are steps (the last vector's others are copies of its
// last step). Where xs[k] = xs[0] + k h exactly (h > 0), the sines come by rotation
// when its bound is small enough, turned as the vectors go, so that each vector's work
// overlaps the chains of the turns; otherwise the sines of a whole chunk come first, in
// one loop. Gives the sum of what `vector` gives.
template <class O, class Vector>
int by_vectors(const double* xs, int n, const BlockLanes<O>& b, Vector vector, double h = 0) {
  constexpr int kWidth = O::kWidth, kStride = kRotations * kWidth;
  int total = 0;
  for (int start = 0; start < n; start += kChunk) {
    const int m = n - start < kChunk ? n - start : kChunk;
    const double* x = xs + start;
    const double bound1 = h > 0 && b.in_range ? rotation_bound(b.e1, x[0], x[m - 1], h, kStride) : INFINITY;
    const double bound2 = h > 0 && b.in_range ? rotation_bound(b.e2, x[0], x[m - 1], h, kStride) : INFINITY;
    if (rotation_taken(b.e1, bound1) && rotation_taken(b.e2, bound2)) {
      const BlockLanes<O> lanes(b, bound1, bound2);
      TurnedPair<O> turned(x, m, h, b.w1, b.e1, b.w2, b.e2);
      int i = 0;
      for (; i + kStride <= m; i += kStride)
        for (int r = 0; r < kRotations; ++r) {
          total += vector(lanes, x + i + r * kWidth, turned.sine1[r], turned.sine2[r], start + i + r * kWidth, kWidth);
          turned.turn(r);
        }
      for (int r = 0; i < m; ++r, i += kWidth) {
        const Tail<O> tail(x, i, m);
        total += vector(lanes, tail.x, turned.sine1[r], turned.sine2[r], start + i, m - i < kWidth ? m - i : kWidth);
      }
      continue;
    }
    double s1[kChunk + kWidth], s2[kChunk + kWidth];
    chunk_sines<O>(x, m, b.w1, b.w2, s1, s2);
    int i = 0;
    for (; i + kWidth <= m; i += kWidth)
      total += vector(b, x + i, O::load(s1 + i), O::load(s2 + i), start + i, kWidth);
    if (i == m) continue;
    const Tail<O> tail(x, i, m);
    total += vector(b, tail.x, O::load(s1 + i), O::load(s2 + i), start + i, m - i);
  }
  return total;
}

template <class O>
int wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                double* y2) {
  constexpr int kWidth = O::kWidth;
  if (n <= 0) return 0;
  const BlockLanes<O> b(xs, n, w1, w2, sum_axis);
  using V = typename O::V;
  return by_vectors<O>(xs, n, b, [&](const BlockLanes<O>& lanes, const double* x, V s1, V s2, int at, int steps) {
    if (steps == kWidth) return value_lanes<O>(x, s1, s2, lanes, w1, w2, steps, y1 + at, y2 + at);
    double v1[kWidth], v2[kWidth];
    const int exact = value_lanes<O>(x, s1, s2, lanes, w1, w2, steps, v1, v2);
    for (int j = 0; j < steps; ++j) y1[at + j] = v1[j], y2[at + j] = v2[j];
    return exact;
  });
}

// One curve's point from a value computed exactly, as the step-by-step loop takes it.
inline int exact_point(double y, double x, const PointBand& band, const PointGrid& grid) {
  return y > band.low && y < band.high ? static_cast<int>(y) * grid.row_stride + static_cast<int>(x + grid.column_shift)
                                       : -1;
}

// The points of the steps x[j] whose bit j is set in `lanes`, from values computed
// exactly; out of line as exact_values.
__attribute__((noinline)) void exact_points(const double* x, int lanes, const Wave& e1, const Wave& e2,
                                            double sum_axis, const PointGrid& grid, int* p1, int* p2, int* ps) {
  for (int j = 0; lanes >> j; ++j) {
    if (!((lanes >> j) & 1)) continue;
    const double y1 = exact_value(x[j], e1), y2 = exact_value(x[j], e2);
    p1[j] = exact_point(y1, x[j], grid.wave1, grid);
    p2[j] = exact_point(y2, x[j], grid.wave2, grid);
    ps[j] = exact_point(y1 - e1.axis + y2 - e2.axis + sum_axis, x[j], grid.sum, grid);
  }
}

// The grid's constants in vectors.
template <class O>
struct GridLanes {
  typename O::V shift, stride;
  explicit GridLanes(const PointGrid& g) : shift(O::set1(g.column_shift)), stride(O::set1(g.row_stride)) {}
};

// The offset of a certified value's point: the value is no whole number, so it lies in
// its band exactly when its floor f is one of the band's rows, and f * stride + column,
// exact, then lies among the band's offsets, and outside them otherwise (a value too
// large for an int gives the least int, or in WebAssembly the greatest).
template <class O>
typename O::V lane_points(typename O::V f, typename O::V column, const GridLanes<O>& g) {
  return O::madd(f, g.stride, column);
}

// The points of one vector of steps, those not certified from values computed
// exactly. Gives how many of the first `steps` lanes were computed exactly.
template <class O>
int point_lanes(const double* x, typename O::V sine1, typename O::V sine2, const BlockLanes<O>& b,
                const GridLanes<O>& g, const Wave& e1, const Wave& e2, double sum_axis, const PointGrid& grid,
                int steps, int* p1, int* p2, int* ps) {
  const typename O::V xv = O::load(x);
  const CertifiedLanes<O> c(xv, sine1, sine2, b.w1, b.w2, b.sum, b.in_range);
  const typename O::V column = O::floor(O::add(xv, g.shift));
  O::store_ints(p1, lane_points<O>(c.f1, column, g));
  O::store_ints(p2, lane_points<O>(c.f2, column, g));
  O::store_ints(ps, lane_points<O>(c.fs, column, g));
  if (O::all(c.ok)) return 0;
  exact_points(x, c.uncertain(), e1, e2, sum_axis, grid, p1, p2, ps);
  return lanes_among(c.uncertain(), steps);
}

template <class O>
int wave_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                int* p1, int* p2, int* ps, double increment) {
  constexpr int kWidth = O::kWidth;
  if (n <= 0) return 0;
  const BlockLanes<O> b(xs, n, w1, w2, sum_axis);
  const GridLanes<O> g(grid);
  return by_vectors<O>(
      xs, n, b,
      [&](const BlockLanes<O>& lanes, const double* x, typename O::V s1, typename O::V s2, int at, int steps) {
        if (steps == kWidth)
          return point_lanes<O>(x, s1, s2, lanes, g, w1, w2, sum_axis, grid, steps, p1 + at, p2 + at, ps + at);
        int q1[kWidth], q2[kWidth], qs[kWidth];
        const int exact = point_lanes<O>(x, s1, s2, lanes, g, w1, w2, sum_axis, grid, steps, q1, q2, qs);
        for (int j = 0; j < steps; ++j) p1[at + j] = q1[j], p2[at + j] = q2[j], ps[at + j] = qs[j];
        return exact;
      },
      increment);
}

// The ints of a vector's lanes, as O::store_ints gives them, whose bit is set in
// `lanes`: in the lanes' order to out[0], out[1], ...; the rest of a whole vector at out
// may be overwritten. Gives how many were kept.
template <class O>
int keep_ints(int* out, const int* values, int lanes) {
  int kept = 0;
  for (int j = 0; j < O::kWidth; ++j) {
    out[kept] = values[j];
    kept += (lanes >> j) & 1;
  }
  return kept;
}

// The same from a vector of whole numbers, for the lanes that have no faster way.
template <class O>
int keep_lanes(int* out, typename O::V v, int lanes) {
  int values[O::kWidth];
  O::store_ints(values, v);
  return keep_ints<O>(out, values, lanes);
}

// The three bands' limits in vectors.
template <class O>
struct BandLanes {
  typename O::V low1, high1, low2, high2, low_sum, high_sum;
  explicit BandLanes(const PointGrid& g)
      : low1(O::set1(g.wave1.low)),
        high1(O::set1(g.wave1.high)),
        low2(O::set1(g.wave2.low)),
        high2(O::set1(g.wave2.high)),
        low_sum(O::set1(g.sum.low)),
        high_sum(O::set1(g.sum.high)) {}
};

// The lanes, as bits, whose value lies in the band: for a certified value the same
// comparisons as for the library's, which lies strictly between the same two whole
// numbers or is equal to it.
template <class O>
int lanes_inside(typename O::V v, typename O::V low, typename O::V high) {
  return O::bits(O::and_m(O::lt(low, v), O::lt(v, high)));
}

// The ends of the three curves' lists of kept points. Pointers, which the points'
// stores (of ints) cannot change: no reloading after each of them.
struct KeptEnds {
  int *p1, *p2, *ps;
};

// The points of one vector of steps whose values lie in their bands, appended at the
// ends of the curves' lists; those not certified from values computed exactly. Gives
// how many of the first `steps` lanes were computed exactly. Inlined into the loop
// of turns, as point_lanes is.
template <class O>
__attribute__((always_inline)) inline int kept_point_lanes(const double* x, typename O::V sine1, typename O::V sine2, const BlockLanes<O>& b,
                     const GridLanes<O>& g, const BandLanes<O>& bands, const Wave& e1, const Wave& e2, double sum_axis,
                     const PointGrid& grid, int steps, KeptEnds& ends) {
  constexpr int kWidth = O::kWidth;
  const typename O::V xv = O::load(x);
  const CertifiedLanes<O> c(xv, sine1, sine2, b.w1, b.w2, b.sum, b.in_range);
  const typename O::V column = O::floor(O::add(xv, g.shift));
  const int live = (1 << steps) - 1;
  const typename O::V v1 = lane_points<O>(c.f1, column, g), v2 = lane_points<O>(c.f2, column, g),
                      vs = lane_points<O>(c.fs, column, g);
  const int in1 = lanes_inside<O>(c.v1, bands.low1, bands.high1) & live;
  const int in2 = lanes_inside<O>(c.v2, bands.low2, bands.high2) & live;
  const int ins = lanes_inside<O>(c.s, bands.low_sum, bands.high_sum) & live;
  const int uncertain = c.uncertain() & live;
  if (!uncertain) {
    ends.p1 += O::keep_ints(ends.p1, v1, in1);
    ends.p2 += O::keep_ints(ends.p2, v2, in2);
    ends.ps += O::keep_ints(ends.ps, vs, ins);
    return 0;
  }
  int q1[kWidth], q2[kWidth], qs[kWidth];
  O::store_ints(q1, v1);
  O::store_ints(q2, v2);
  O::store_ints(qs, vs);
  exact_points(x, uncertain, e1, e2, sum_axis, grid, q1, q2, qs);
  // An exact point is -1 outside its band.
  int out1 = in1 & ~uncertain, out2 = in2 & ~uncertain, outs = ins & ~uncertain;
  for (int j = 0; j < steps; ++j) {
    if (!((uncertain >> j) & 1)) continue;
    out1 |= q1[j] >= 0 ? 1 << j : 0;
    out2 |= q2[j] >= 0 ? 1 << j : 0;
    outs |= qs[j] >= 0 ? 1 << j : 0;
  }
  ends.p1 += keep_ints<O>(ends.p1, q1, out1);
  ends.p2 += keep_ints<O>(ends.p2, q2, out2);
  ends.ps += keep_ints<O>(ends.ps, qs, outs);
  return lanes_among(uncertain, steps);
}

template <class O>
int kept_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                int* p1, int* p2, int* ps, int* kept, double increment) {
  kept[0] = kept[1] = kept[2] = 0;
  if (n <= 0) return 0;
  const BlockLanes<O> b(xs, n, w1, w2, sum_axis);
  const GridLanes<O> g(grid);
  const BandLanes<O> bands(grid);
  KeptEnds ends{p1, p2, ps};
  // Inlined at each of by_vectors' calls: one call left out of line would take `ends`
  // by reference, and the ends would then stay in memory in the loop of turns too.
  const int exact = by_vectors<O>(
      xs, n, b,
      [&](const BlockLanes<O>& lanes, const double* x, typename O::V s1, typename O::V s2, int,
          int steps) __attribute__((always_inline)) {
        return kept_point_lanes<O>(x, s1, s2, lanes, g, bands, w1, w2, sum_axis, grid, steps, ends);
      },
      increment);
  kept[0] = static_cast<int>(ends.p1 - p1);
  kept[1] = static_cast<int>(ends.p2 - p2);
  kept[2] = static_cast<int>(ends.ps - ps);
  return exact;
}

}  // namespace

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
void avx2_sines(const double* x, double* out, int n);
int avx2_wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                     double* y2);
int avx2_wave_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                     int* p1, int* p2, int* ps, double increment);
int avx2_kept_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                     int* p1, int* p2, int* ps, int* kept, double increment);
double avx2_rotation_sines(const Wave& e, double x0, double h, int n, double* out);
#endif

}  // namespace vector_detail
}  // namespace platform
