// SPDX-License-Identifier: MIT
// The vector sine in AVX2 lanes with FMA; compiled with -mavx2 -mfma -ffp-contract=off,
// so FMA appears only where madd asks for it, and called only where the processor has
// both.
#include <immintrin.h>

#include "platform/numbers/vector_sine_kernel.h"

namespace platform {
namespace vector_detail {
namespace {

// For each set of kept lanes (bit j for lane j of four ints), the shuffle of bytes that
// moves those lanes, in order, to the front.
struct KeepShuffles {
  __m128i at[16];
  KeepShuffles() {
    for (int lanes = 0; lanes < 16; ++lanes) {
      alignas(16) unsigned char bytes[16] = {};
      int to = 0;
      for (int j = 0; j < 4; ++j) {
        if (!((lanes >> j) & 1)) continue;
        for (int b = 0; b < 4; ++b) bytes[4 * to + b] = static_cast<unsigned char>(4 * j + b);
        ++to;
      }
      at[lanes] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    }
  }
};
const KeepShuffles kKeepShuffles;

struct Avx2 {
  using V = __m256d;
  using M = __m256d;
  static constexpr int kWidth = 4;
  static V set1(double v) { return _mm256_set1_pd(v); }
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V madd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  static V abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static V floor(V a) { return _mm256_floor_pd(a); }
  static V flip_by_parity(V v, V t) {
    return _mm256_xor_pd(v, _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(t), 63)));
  }
  static V select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
  static void store_ints(int* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_cvttpd_epi32(v)); }
  // The kept lanes moved to the front by one shuffle of bytes.
  static int keep_ints(int* out, V v, int lanes) {
    const __m128i moved = _mm_shuffle_epi8(_mm256_cvttpd_epi32(v), kKeepShuffles.at[lanes]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), moved);
    return __builtin_popcount(static_cast<unsigned>(lanes));
  }
  static M lt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static M le(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static M eq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static M ne(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_OQ); }
  static M and_m(M a, M b) { return _mm256_and_pd(a, b); }
  static M or_m(M a, M b) { return _mm256_or_pd(a, b); }
  static bool all(M m) { return _mm256_movemask_pd(m) == 0xF; }
  static int bits(M m) { return _mm256_movemask_pd(m); }
};

}  // namespace

// The kernel's templates have internal linkage, so vector_sine.cpp reaches these instantiations
// through named functions.
void avx2_sines(const double* x, double* out, int n) { sines<Avx2>(x, out, n); }

int avx2_wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                     double* y2) {
  return wave_values<Avx2>(xs, n, w1, w2, sum_axis, y1, y2);
}

int avx2_wave_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                     int* p1, int* p2, int* ps, double increment) {
  return wave_points<Avx2>(xs, n, w1, w2, sum_axis, grid, p1, p2, ps, increment);
}

int avx2_kept_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                     int* p1, int* p2, int* ps, int* kept, double increment) {
  return kept_points<Avx2>(xs, n, w1, w2, sum_axis, grid, p1, p2, ps, kept, increment);
}

// A turn spans 8 steps here, so rotation_bound counts (256 + 7) / 8 = 32 turns.
double avx2_rotation_sines(const Wave& e, double x0, double h, int n, double* out) {
  return rotation_sines<Avx2>(e, x0, h, n, out);
}

}  // namespace vector_detail
}  // namespace platform
