#include "platform/sine.h"

#include <cstdint>

namespace platform {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// The binary digits of 2/pi after the point, 64 to a word, most significant first.
constexpr u64 kTwoOverPi[] = {
    0xA2F9836E4E441529ULL, 0xFC2757D1F534DDC0ULL, 0xDB6295993C439041ULL, 0xFE5163ABDEBBC561ULL,
    0xB7246E3A424DD2E0ULL, 0x06492EEA09D1921CULL, 0xFE1DEB1CB129A73EULL, 0xE88235F52EBB4484ULL,
    0xE99C7026B45F7E41ULL, 0x3991D639835339F4ULL, 0x9C845F8BBDF9283BULL, 0x1FF897FFDE05980FULL,
    0xEF2F118B5A0A6D1FULL, 0x6D367ECF27CB09B7ULL, 0x4F463F669E5FEA2DULL, 0x7527BAC7EBE5F17BULL,
    0x3D0739F78A5292EAULL, 0x6BFB5FB11F8D5D08ULL, 0x56033046FC7B6BABULL,
};
constexpr int kTableWords = sizeof kTwoOverPi / sizeof kTwoOverPi[0];

// pi/2 times 2^126.
constexpr u128 kHalfPi = (u128{0xC90FDAA22168C234ULL} << 64) | 0xC4C6628B80DC1CD1ULL;

u64 table_word(int i) { return i >= 0 && i < kTableWords ? kTwoOverPi[i] : 0; }

// Digits `first` to `first` + 63 of 2/pi as one word; digit 1 is the first after the
// point, and the digits before it are 0.
u64 digits(int first) {
  if (first < 1) return first <= -63 ? 0 : digits(1) >> (1 - first);
  const int offset = first - 1, word = offset / 64, shift = offset % 64;
  const u64 high = table_word(word) << shift;
  return shift == 0 ? high : high | (table_word(word + 1) >> (64 - shift));
}

// The high 128 bits of the product of two 128-bit numbers.
u128 high_product(u128 a, u128 b) {
  const u128 a1 = a >> 64, a0 = static_cast<u64>(a), b1 = b >> 64, b0 = static_cast<u64>(b);
  const u128 low = a0 * b0, middle1 = a1 * b0, middle2 = a0 * b1;
  const u128 carry = ((low >> 64) + static_cast<u64>(middle1) + static_cast<u64>(middle2)) >> 64;
  return a1 * b1 + (middle1 >> 64) + (middle2 >> 64) + carry;
}

int leading_zeros(u64 v) { return v == 0 ? 64 : __builtin_clzll(v); }

}  // namespace

double reduced_sine(double x) {
  if (!std::isfinite(x)) return std::sin(x);
  const bool negative = x < 0;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(x), &exponent);
  if (mantissa == 0) return x;
  // |x| = m * 2^e with m an integer of 53 bits.
  const u64 m = static_cast<u64>(std::ldexp(mantissa, 53));
  const int e = exponent - 53;
  // x * 2/pi modulo 4: digits up to e - 2 only add multiples of 4, so the window starts
  // at digit e - 1 and the product m * window carries the result at 2^-190.
  const u64 w0 = digits(e - 1), w1 = digits(e + 63), w2 = digits(e + 127);
  const u128 p2 = u128{m} * w2;
  const u128 p1 = u128{m} * w1 + (p2 >> 64);
  const u64 top = static_cast<u64>(u128{m} * w0 + (p1 >> 64));
  unsigned quadrant = static_cast<unsigned>(top >> 62) & 3;
  // The fraction of a quarter turn, 190 bits in three words.
  u64 f2 = top & ((u64{1} << 62) - 1), f1 = static_cast<u64>(p1), f0 = static_cast<u64>(p2);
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
  if (hi == 0) return negative ? -0.0 : 0.0;
  // r = fraction * pi/2 = R * 2^(-124 - shift), split into two doubles.
  const u128 r = high_product(u128{hi} << 64 | lo, kHalfPi);
  const double r_hi = std::ldexp(static_cast<double>(static_cast<u64>(r >> 75)), -49 - shift);
  const double r_lo = std::ldexp(static_cast<double>(r & ((u128{1} << 75) - 1)), -124 - shift);
  const double sign_r = below ? -1.0 : 1.0;
  const double a = sign_r * r_hi, b = sign_r * r_lo;
  const double sin_a = std::sin(a), cos_a = std::cos(a);
  double result = 0;
  switch (quadrant) {
    case 0: result = sin_a + cos_a * b; break;
    case 1: result = cos_a - sin_a * b; break;
    case 2: result = -(sin_a + cos_a * b); break;
    default: result = -(cos_a - sin_a * b); break;
  }
  return negative ? -result : result;
}

}  // namespace platform
