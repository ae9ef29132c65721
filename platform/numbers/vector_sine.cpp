// SPDX-License-Identifier: MIT
// The vector sine's lanes for SSE2, WebAssembly SIMD and plain doubles, the choice
// among them and AVX2 at run time, and the proof of its bound (that of the sines turned
// along exact step runs is in vector_sine_kernel.h).
//
// The bound, for |a| <= 2^22 = kVectorSineLimit (u = 2^-53, every operation rounded to
// nearest):
// - k = round(fl(a / pi)): |fl(a * kInvPi) - a / pi| < 2^22 * 2^-52, so |a - k pi| <=
//   pi/2 + 2^-28 and |k| < 2^21.
// - a - k kPi1 is exact: k kPi1 is (32 + 21 bits), and a lies within a factor 2 of it
//   when k != 0 (Sterbenz). k kPi2 is exact too; subtracting it and then fl(k kPi3)
//   rounds twice, below 2u each (|r| < 2), and fl(k kPi3) is off by at most
//   2^21 * 2^-67 * u; pi - kPi1 - kPi2 - kPi3 < 2^-121 adds k times that. So r is
//   within 2^-51.9 of a - k pi, and the sine, 1-Lipschitz, moves as much: < 2.4e-16.
// - The series to r^17 leaves out an alternating tail below |r|^19 / 19! <= 4.4e-14 for
//   |r| <= pi/2 + 2^-28.
// - Horner's scheme in z = r^2 with the coefficients rounded: below 16 u times the sum
//   of the absolute terms (sinh r - r) / r^3 <= 0.19 of the polynomial p, so below
//   3.4e-16 in p and 1.3e-15 once multiplied by |r z| < 3.9; the products r z and the
//   last sum add below 3 u. In all below 2e-15.
// - sin a = (-1)^k sin r: the sign is exact.
// Together below 4.7e-14, and kVectorSineBound = 2^-40 = 9.1e-13 leaves room twenty
// times over. With FMA, madd rounds once instead of twice, so the same sum bounds it.
#include "platform/numbers/vector_sine.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "platform/numbers/sine.h"
#include "platform/numbers/vector_sine_kernel.h"

#if defined(__EMSCRIPTEN__) && defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define VERTAMO_WASM_SIMD 1
#elif defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <emmintrin.h>
#define VERTAMO_X86 1
#endif

namespace platform {
namespace vector_detail {

// On the desktop `sine` is the C library's. The page's own `sine` differs from the
// correctly rounded sine by a last bit at about 3 % of arguments; the steps left to it
// here take the correctly rounded one, which the desktop's library gives at all but
// about 0.1 % of arguments.
__attribute__((noinline)) double exact_value(double x, const Wave& w) {
#ifdef __EMSCRIPTEN__
  return rounded_sine(w.slope * x + w.offset) * w.amplitude + w.axis;
#else
  return sine(w.slope * x + w.offset) * w.amplitude + w.axis;
#endif
}

namespace {

struct Plain {
  using V = double;
  using M = bool;
  static constexpr int kWidth = 1;
  static V set1(double v) { return v; }
  static V load(const double* p) { return *p; }
  static void store(double* p, V v) { *p = v; }
  static V add(V a, V b) { return a + b; }
  static V sub(V a, V b) { return a - b; }
  static V mul(V a, V b) { return a * b; }
  static V madd(V a, V b, V c) { return a * b + c; }
  static V abs(V a) { return std::fabs(a); }
  static V floor(V a) { return std::floor(a); }
  static V flip_by_parity(V v, V t) {
    std::uint64_t vb, tb;
    std::memcpy(&vb, &v, sizeof v);
    std::memcpy(&tb, &t, sizeof t);
    vb ^= tb << 63;
    std::memcpy(&v, &vb, sizeof v);
    return v;
  }
  static V select(M m, V a, V b) { return m ? a : b; }
  // Out of the ints' range, the least int, as the vector instructions give.
  static void store_ints(int* p, V v) {
    *p = v > -0x1p31 - 1 && v < 0x1p31 ? static_cast<int>(v) : std::numeric_limits<int>::min();
  }
  static int keep_ints(int* out, V v, int lanes) { return keep_lanes<Plain>(out, v, lanes); }
  static M lt(V a, V b) { return a < b; }
  static M le(V a, V b) { return a <= b; }
  static M eq(V a, V b) { return a == b; }
  static M ne(V a, V b) { return a != b; }
  static M and_m(M a, M b) { return a && b; }
  static M or_m(M a, M b) { return a || b; }
  static bool all(M m) { return m; }
  static int bits(M m) { return m; }
};

#ifdef VERTAMO_X86
struct Sse2 {
  using V = __m128d;
  using M = __m128d;
  static constexpr int kWidth = 2;
  static V set1(double v) { return _mm_set1_pd(v); }
  static V load(const double* p) { return _mm_loadu_pd(p); }
  static void store(double* p, V v) { _mm_storeu_pd(p, v); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V madd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
  static V abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  // Rounded to a whole number by adding 1.5 * 2^52, then one less where that rounded
  // up: exact below 2^51; from there on, a itself.
  static V floor(V a) {
    const V round = _mm_set1_pd(kRound);
    const V nearest = _mm_sub_pd(_mm_add_pd(a, round), round);
    const V below = _mm_sub_pd(nearest, _mm_and_pd(_mm_cmpgt_pd(nearest, a), _mm_set1_pd(1.0)));
    const V small = _mm_cmplt_pd(abs(a), _mm_set1_pd(0x1p51));
    return _mm_or_pd(_mm_and_pd(small, below), _mm_andnot_pd(small, a));
  }
  static V flip_by_parity(V v, V t) {
    return _mm_xor_pd(v, _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(t), 63)));
  }
  static V select(M m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  static void store_ints(int* p, V v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_cvttpd_epi32(v)); }
  static int keep_ints(int* out, V v, int lanes) { return keep_lanes<Sse2>(out, v, lanes); }
  static M lt(V a, V b) { return _mm_cmplt_pd(a, b); }
  static M le(V a, V b) { return _mm_cmple_pd(a, b); }
  static M eq(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static M ne(V a, V b) { return _mm_cmpneq_pd(a, b); }
  static M and_m(M a, M b) { return _mm_and_pd(a, b); }
  static M or_m(M a, M b) { return _mm_or_pd(a, b); }
  static bool all(M m) { return _mm_movemask_pd(m) == 3; }
  static int bits(M m) { return _mm_movemask_pd(m); }
};
#endif

#ifdef VERTAMO_WASM_SIMD
struct WasmSimd {
  using V = v128_t;
  using M = v128_t;
  static constexpr int kWidth = 2;
  static V set1(double v) { return wasm_f64x2_splat(v); }
  static V load(const double* p) { return wasm_v128_load(p); }
  static void store(double* p, V v) { wasm_v128_store(p, v); }
  static V add(V a, V b) { return wasm_f64x2_add(a, b); }
  static V sub(V a, V b) { return wasm_f64x2_sub(a, b); }
  static V mul(V a, V b) { return wasm_f64x2_mul(a, b); }
  static V madd(V a, V b, V c) { return wasm_f64x2_add(wasm_f64x2_mul(a, b), c); }
  static V abs(V a) { return wasm_f64x2_abs(a); }
  static V floor(V a) { return wasm_f64x2_floor(a); }
  static V flip_by_parity(V v, V t) { return wasm_v128_xor(v, wasm_i64x2_shl(t, 63)); }
  static V select(M m, V a, V b) { return wasm_v128_bitselect(a, b, m); }
  // Whole numbers only: clamped to the ints' range, then 1.5 * 2^52 added, which leaves
  // the int in the low 32 bits of the double; a vector conversion instruction would be
  // taken apart into scalar ones.
  static void store_ints(int* p, V v) {
    const V clamped = wasm_f64x2_pmin(wasm_f64x2_pmax(v, wasm_f64x2_splat(-0x1p31)), wasm_f64x2_splat(0x1p31 - 1));
    const V bits = wasm_f64x2_add(clamped, wasm_f64x2_splat(kRound));
    wasm_v128_store64_lane(p, wasm_i32x4_shuffle(bits, bits, 0, 2, 0, 2), 0);
  }
  static int keep_ints(int* out, V v, int lanes) { return keep_lanes<WasmSimd>(out, v, lanes); }
  static M lt(V a, V b) { return wasm_f64x2_lt(a, b); }
  static M le(V a, V b) { return wasm_f64x2_le(a, b); }
  static M eq(V a, V b) { return wasm_f64x2_eq(a, b); }
  static M ne(V a, V b) { return wasm_f64x2_ne(a, b); }
  static M and_m(M a, M b) { return wasm_v128_and(a, b); }
  static M or_m(M a, M b) { return wasm_v128_or(a, b); }
  static bool all(M m) { return wasm_i64x2_all_true(m); }
  static int bits(M m) { return wasm_i64x2_bitmask(m); }
};
#endif

using SinesFunction = void (*)(const double*, double*, int);
using WavesFunction = int (*)(const double*, int, const Wave&, const Wave&, double, double*, double*);
using PointsFunction = int (*)(const double*, int, const Wave&, const Wave&, double, const PointGrid&, int*, int*,
                               int*, double);
using KeptFunction = int (*)(const double*, int, const Wave&, const Wave&, double, const PointGrid&, int*, int*, int*,
                             int*, double);
using RotationFunction = double (*)(const Wave&, double, double, int, double*);

struct Kernel {
  VectorIsa isa;
  SinesFunction sines;
  WavesFunction waves;
  PointsFunction points;
  KeptFunction kept;
  RotationFunction rotation;
};

bool available(VectorIsa isa) {
  switch (isa) {
    case VectorIsa::kPlain: return true;
#ifdef VERTAMO_X86
    case VectorIsa::kSse2: return true;
    case VectorIsa::kAvx2Fma: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#endif
#ifdef VERTAMO_WASM_SIMD
    case VectorIsa::kWasmSimd: return true;
#endif
    default: return false;
  }
}

Kernel kernel_for(VectorIsa isa) {
  switch (isa) {
#ifdef VERTAMO_X86
    case VectorIsa::kSse2:
      return {isa, sines<Sse2>, wave_values<Sse2>, wave_points<Sse2>, kept_points<Sse2>, rotation_sines<Sse2>};
    case VectorIsa::kAvx2Fma:
      return {isa, avx2_sines, avx2_wave_values, avx2_wave_points, avx2_kept_points, avx2_rotation_sines};
#endif
#ifdef VERTAMO_WASM_SIMD
    case VectorIsa::kWasmSimd:
      return {isa, sines<WasmSimd>, wave_values<WasmSimd>, wave_points<WasmSimd>, kept_points<WasmSimd>,
              rotation_sines<WasmSimd>};
#endif
    default:
      return {VectorIsa::kPlain, sines<Plain>, wave_values<Plain>, wave_points<Plain>, kept_points<Plain>,
              rotation_sines<Plain>};
  }
}

Kernel& chosen() {
  static Kernel kernel = kernel_for(best_vector_isa());
  return kernel;
}

}  // namespace
}  // namespace vector_detail

VectorIsa best_vector_isa() {
  for (const VectorIsa isa : {VectorIsa::kAvx2Fma, VectorIsa::kWasmSimd, VectorIsa::kSse2})
    if (vector_detail::available(isa)) return isa;
  return VectorIsa::kPlain;
}

VectorIsa vector_isa() { return vector_detail::chosen().isa; }

void use_vector_isa(VectorIsa isa) {
  vector_detail::chosen() = vector_detail::kernel_for(vector_detail::available(isa) ? isa : best_vector_isa());
}

int vector_lanes() {
  switch (vector_isa()) {
    case VectorIsa::kAvx2Fma: return 4;
    case VectorIsa::kSse2:
    case VectorIsa::kWasmSimd: return 2;
    default: return 1;
  }
}

const char* vector_isa_name(VectorIsa isa) {
  switch (isa) {
    case VectorIsa::kSse2: return "SSE2";
    case VectorIsa::kAvx2Fma: return "AVX2+FMA";
    case VectorIsa::kWasmSimd: return "WebAssembly SIMD";
    default: return "plain doubles";
  }
}

void vector_sines(const double* x, double* out, int n) { vector_detail::chosen().sines(x, out, n); }

int wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                double* y2) {
  return vector_detail::chosen().waves(xs, n, w1, w2, sum_axis, y1, y2);
}

int wave_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                int* points1, int* points2, int* points_sum, double increment) {
  return vector_detail::chosen().points(xs, n, w1, w2, sum_axis, grid, points1, points2, points_sum, increment);
}

// |sin| <= 1 + 2^-52 moves a value at most (|b| (1 + 2^-52) + a few roundings of 2^-53
// of |b| and |o|) from its axis o, and the sum at most that of both waves from its own
// axis: the reaches below are those and a million times more of the roundings. Where
// an argument could overflow, its sine would not be a number, nor the value.
namespace {
bool finite_arguments(const Wave& w, double x_reach) {
  return std::isfinite(4 * (std::fabs(w.slope) * x_reach + std::fabs(w.offset)));
}
bool inside(double axis, double reach, const PointBand& band) {
  return axis - reach > band.low && axis + reach < band.high;
}
}  // namespace

bool wave_within(const Wave& w, double x_reach, const PointBand& band) {
  const double b = std::fabs(w.amplitude), o = std::fabs(w.axis);
  return finite_arguments(w, x_reach) && inside(w.axis, b * (1 + 1e-7) + 1e-9 * (b + o + 1), band);
}

bool sum_within(const Wave& w1, const Wave& w2, double sum_axis, double x_reach, const PointBand& band) {
  const double b = std::fabs(w1.amplitude) + std::fabs(w2.amplitude);
  const double o = std::fabs(w1.axis) + std::fabs(w2.axis) + std::fabs(sum_axis);
  return finite_arguments(w1, x_reach) && finite_arguments(w2, x_reach) &&
         inside(sum_axis, b * (1 + 1e-7) + 1e-9 * (b + o + 1), band);
}

int kept_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                int* points1, int* points2, int* points_sum, int* kept, double increment) {
  return vector_detail::chosen().kept(xs, n, w1, w2, sum_axis, grid, points1, points2, points_sum, kept, increment);
}

double rotation_sines(const Wave& w, double x0, double increment, int n, double* out) {
  return vector_detail::chosen().rotation(w, x0, increment, n, out);
}

}  // namespace platform
