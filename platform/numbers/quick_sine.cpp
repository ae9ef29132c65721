// SPDX-License-Identifier: MIT
// The bound (u = 2^-53, every operation rounded to nearest):
// - |x| <= 2^22: the vector sine's reduction and series, whose error vector_sine.cpp
//   proves below 4.7e-14.
// - Larger x: x * 2/pi modulo 4 from the digits of 2/pi, as a fixed-point number of
//   two words, the top two bits the quarter turns: the words left out and the carry
//   they drop cost less than 2^-62 of a quarter turn. Measured from the nearest
//   quarter turn the fraction f has |f| <= 1/2, and r = f * pi/2 comes from one
//   conversion to double and one product, with pi/2 rounded: |r| <= pi/4 within
//   3 u |r| + 2^-62 pi/2 < 2.7e-16. sin r and cos r then follow from their series to
//   r^17 and r^16, whose tails stay below 1e-17 for |r| <= pi/4; Horner's scheme with
//   rounded coefficients adds below 4 u of the largest partial sum, at most 1: 4.5e-16.
//   In all below 7.3e-16.
// kQuickSineBound = 2^-40 = 9.1e-13 covers both with room to spare.
#include "platform/numbers/quick_sine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/numbers/sine_constants.h"
#include "platform/numbers/two_over_pi.h"

namespace platform {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

using namespace sine_constants;

// (-1)^n / (2n)! for n = 1 .. 8, correctly rounded.
constexpr double kC2 = -0.5, kC4 = 0x1.5555555555555p-5, kC6 = -0x1.6c16c16c16c17p-10, kC8 = 0x1.a01a01a01a01ap-16,
                 kC10 = -0x1.27e4fb7789f5cp-22, kC12 = 0x1.1eed8eff8d898p-29, kC14 = -0x1.93974a8c07c9dp-37,
                 kC16 = 0x1.ae7f3e733b81fp-45;
// pi/2 * 2^-62: a quarter turn in units of the fraction's last bit.
constexpr double kQuarterUnit = 0x1.921fb54442d18p-62;

// Horner's scheme from the highest coefficient: c[0] z^(N-1) + ... + c[N-1].
template <std::size_t N>
double horner(double z, const double (&c)[N]) {
  double p = c[0];
  for (std::size_t i = 1; i < N; ++i) p = p * z + c[i];
  return p;
}

constexpr double kSineTail[] = {kS17, kS15, kS13, kS11, kS9, kS7, kS5, kS3};
constexpr double kCosineTail[] = {kC16, kC14, kC12, kC10, kC8, kC6, kC4, kC2};

double sine_series(double r) {
  const double z = r * r;
  return r * z * horner(z, kSineTail) + r;
}

double cosine_series(double r) {
  const double z = r * r;
  return horner(z, kCosineTail) * z + 1;
}

// v with its sign flipped when `flip` is set, without a branch: the quadrant and the
// sign of the argument are as good as random along a plot's steps.
double flipped(double v, bool flip) {
  u64 bits;
  std::memcpy(&bits, &v, sizeof bits);
  bits ^= static_cast<u64>(flip) << 63;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

u128 product(u64 a, u64 b) {
#if defined(__x86_64__) || defined(__aarch64__)
  return u128{a} * b;
#else
  return two_over_pi::wide_product(a, b);
#endif
}

// The two words of 2/pi that large_sine multiplies by, for each exponent field of an
// argument above 2^22: digits e - 1 to e + 62 and e + 63 to e + 126, |x| = m * 2^e.
constexpr int kFirstLargeField = 1045;
struct LargeDigits {
  u64 words[2048 - kFirstLargeField][2];
  LargeDigits() {
    for (int field = kFirstLargeField; field < 2048; ++field) {
      const int e = field - 1075;
      words[field - kFirstLargeField][0] = two_over_pi::digits(e - 1);
      words[field - kFirstLargeField][1] = two_over_pi::digits(e + 63);
    }
  }
};
const LargeDigits large_digits;

// sin |x| for |x| > 2^22, finite.
double large_sine(double x) {
  u64 bits;
  std::memcpy(&bits, &x, sizeof bits);
  const u64* words = large_digits.words[((bits >> 52) & 0x7FF) - kFirstLargeField];
  const u64 m = (bits & ((u64{1} << 52) - 1)) | (u64{1} << 52);
  const u128 middle = product(m, words[1]);
  // Of the first word's product only the low half counts: the rest are whole turns.
  const u64 top = m * words[0] + static_cast<u64>(middle >> 64);
  // The nearest whole quarter turn, and the signed fraction from it.
  const u64 rounded = top + (u64{1} << 61);
  const unsigned quadrant = static_cast<unsigned>(rounded >> 62);
  const auto fraction = static_cast<std::int64_t>(top - (rounded & (u64{3} << 62)));
  const double r = static_cast<double>(fraction) * kQuarterUnit;
  // Both series, then the quadrant's: cheaper than a mispredicted branch.
  const double series[2] = {sine_series(r), cosine_series(r)};
  return flipped(series[quadrant & 1], (quadrant & 2) != 0);
}

}  // namespace

double quick_sine(double x) {
  if (!(std::fabs(x) <= 0x1p22)) {
    if (!std::isfinite(x)) return x - x;
    return flipped(large_sine(std::fabs(x)), std::signbit(x));
  }
  const double t = x * kInvPi + kRound;
  const double k = t - kRound;
  const double r = ((x - k * kPi1) - k * kPi2) - k * kPi3;
  const double s = sine_series(r);
  u64 parity;
  std::memcpy(&parity, &t, sizeof parity);
  return flipped(s, (parity & 1) != 0);
}

}  // namespace platform
