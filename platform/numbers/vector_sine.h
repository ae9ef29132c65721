// SPDX-License-Identifier: MIT
// Sines of many arguments at once, several to a vector register, and the values of two
// waves and their sum computed from them with a certificate: every value it gives lies
// strictly between the same two whole numbers as the one computed with the library's
// sine, or is that one, so truncations and comparisons with whole numbers come out the
// same.
//
// The instruction set is chosen at run time: AVX2 with FMA where the processor has it,
// SSE2 otherwise on x86-64; WebAssembly SIMD in the browser; plain doubles elsewhere.
#pragma once

namespace platform {

// Arguments up to this magnitude are reduced with the proven error below; others, and
// any that are not finite, are left to `sine`.
constexpr double kVectorSineLimit = 0x1p22;

// A proven bound on |vector sine - sin| for |x| <= kVectorSineLimit, in every
// instruction set (FMA only removes roundings from the bound's sum). vector_sine.cpp
// derives it.
constexpr double kVectorSineBound = 0x1p-40;

enum class VectorIsa { kPlain, kSse2, kAvx2Fma, kWasmSimd };

// The best instruction set this processor runs, the one in use, and a way to choose a
// lesser one (for tests and benchmarks); choosing one the processor lacks keeps the best.
VectorIsa best_vector_isa();
VectorIsa vector_isa();
void use_vector_isa(VectorIsa isa);
const char* vector_isa_name(VectorIsa isa);
// How many doubles a vector holds in the instruction set in use.
int vector_lanes();

// out[i] = the vector sine of x[i], within kVectorSineBound of sin x[i] where
// |x[i]| <= kVectorSineLimit; meaningless beyond.
void vector_sines(const double* x, double* out, int n);

// One wave: y = sin(slope * x + offset) * amplitude + axis, in that order of operations.
struct Wave {
  double slope, offset, amplitude, axis;
};

// For every xs[i], y1[i] and y2[i] are the values of the two waves and, with
// s(y1, y2) = y1 - w1.axis + y2 - w2.axis + sum_axis in that order, each of y1[i],
// y2[i] and s(y1[i], y2[i]) lies strictly between the same two consecutive whole
// numbers as the value computed with any sine within a unit in the last place of the
// true one, or is equal to it: where the vector sine cannot certify the first, the step
// is computed exactly, with `sine` (the C library's) on the desktop and rounded_sine on
// the page. A wave of zero amplitude is its axis whatever the sine. Gives the number of
// steps computed exactly.
int wave_values(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, double* y1,
                double* y2);

// Where a step's point of a curve lies on a grid of rows and columns: the value's band
// is the rows low to high - 1 (low < value < high, both whole numbers, low >= 0), its
// point the offset row * row_stride + column, with row = trunc(value) and column =
// trunc(x + column_shift), 0 <= column < row_stride.
struct PointBand {
  double low, high;
};
struct PointGrid {
  double column_shift;
  int row_stride;
  PointBand wave1, wave2, sum;
};

// Whether at every x with |x| <= x_reach every value of wave w, and every value of the
// sum s(y1, y2) of w1 and w2 with sum_axis, lies strictly inside the band, whatever the
// sines within a unit in the last place of the true ones, with a wide margin for the
// roundings: then every point wave_points gives there for that curve lies in the
// band's rows. False where an argument or a value might not be finite.
bool wave_within(const Wave& w, double x_reach, const PointBand& band);
bool sum_within(const Wave& w1, const Wave& w2, double sum_axis, double x_reach, const PointBand& band);

// The points of every step's three values as wave_values certifies them, straight from
// the vector lanes: for a value in its band, the offset of its point, the same as from
// the value computed with `sine` (the page: rounded_sine); for any other value, an
// offset outside the band's, low * row_stride to high * row_stride - 1 (the caller
// leaves those out). Where xs[k] = xs[0] + k * increment exactly for every k (increment
// > 0; 0 where it is not known), the sines may come by rotating the first ones along
// the steps, with a bound of their own (vector_sine_kernel.h). Gives the number of steps
// computed exactly.
int wave_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                int* points1, int* points2, int* points_sum, double increment = 0);

// The same points, only those of the values that lie in their bands, in the order of
// the steps: kept[0], kept[1] and kept[2] of them for wave 1, wave 2 and the sum. Each
// list needs room for n + kPointListSlack points. Gives the number of steps computed
// exactly.
constexpr int kPointListSlack = 4;
int kept_points(const double* xs, int n, const Wave& w1, const Wave& w2, double sum_axis, const PointGrid& grid,
                int* points1, int* points2, int* points_sum, int kept[3], double increment = 0);

// The sines of w's arguments at x_k = x0 + k * increment (k < n <= 256, each sum and
// product exact), as wave_points computes them along such steps by rotation, and the
// bound on their distance from the sine that it proves: sin at the arguments
// fl(fl(slope * x_k) + offset), within half the bound. Infinity, and no sines, where
// wave_points would not take them.
double rotation_sines(const Wave& w, double x0, double increment, int n, double* out);

}  // namespace platform
