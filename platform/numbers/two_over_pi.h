// SPDX-License-Identifier: MIT
// The binary digits of 2/pi, enough for an exact reduction of any double modulo a
// quarter turn: the sine's reduction and the phases in turns share them.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {
namespace two_over_pi {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// The digits after the point, 64 to a word, most significant first.
constexpr u64 kWords[] = {
    0xA2F9836E4E441529ULL, 0xFC2757D1F534DDC0ULL, 0xDB6295993C439041ULL, 0xFE5163ABDEBBC561ULL,
    0xB7246E3A424DD2E0ULL, 0x06492EEA09D1921CULL, 0xFE1DEB1CB129A73EULL, 0xE88235F52EBB4484ULL,
    0xE99C7026B45F7E41ULL, 0x3991D639835339F4ULL, 0x9C845F8BBDF9283BULL, 0x1FF897FFDE05980FULL,
    0xEF2F118B5A0A6D1FULL, 0x6D367ECF27CB09B7ULL, 0x4F463F669E5FEA2DULL, 0x7527BAC7EBE5F17BULL,
    0x3D0739F78A5292EAULL, 0x6BFB5FB11F8D5D08ULL, 0x56033046FC7B6BABULL,
};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

inline u64 word(int i) { return i >= 0 && i < kWordCount ? kWords[i] : 0; }

// Digits `first` to `first` + 63 as one word; digit 1 is the first after the point,
// and the digits before it are 0.
inline u64 digits(int first) {
  if (first < 1) return first <= -63 ? 0 : digits(1) >> (1 - first);
  const int offset = first - 1, index = offset / 64, shift = offset % 64;
  const u64 high = word(index) << shift;
  return shift == 0 ? high : high | (word(index + 1) >> (64 - shift));
}

// The 128-bit product of two 64-bit numbers, from 32-bit halves: WebAssembly has no
// wide multiply, and a 128-bit one would go through a general library routine.
inline u128 wide_product(u64 a, u64 b) {
  const u64 a1 = a >> 32, a0 = a & 0xFFFFFFFFu, b1 = b >> 32, b0 = b & 0xFFFFFFFFu;
  const u64 low = a0 * b0, middle1 = a1 * b0, middle2 = a0 * b1, high = a1 * b1;
  const u64 carry = ((low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu)) >> 32;
  const u64 top = high + (middle1 >> 32) + (middle2 >> 32) + carry;
  return (u128{top} << 64) | (low + (middle1 << 32) + (middle2 << 32));
}

// m * 2^e * 2/pi modulo 4 as a fixed-point number of 192 bits, the top two the whole
// quarter turns; digits up to e - 2 only add multiples of 4, so the window of 2/pi
// starts at digit e - 1. Short of the true value by less than 2^-188.
struct Fraction {
  u64 top, middle, low;
};

inline Fraction times_modulo_four(u64 m, int e) {
  const u64 w0 = digits(e - 1), w1 = digits(e + 63), w2 = digits(e + 127);
  const u128 p2 = wide_product(m, w2);
  const u128 p1 = wide_product(m, w1) + (p2 >> 64);
  const u64 top = static_cast<u64>(wide_product(m, w0) + (p1 >> 64));
  return {top, static_cast<u64>(p1), static_cast<u64>(p2)};
}

// The same for |x|, x a finite double other than zero.
inline Fraction times_modulo_four(double x) {
  u64 bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const u64 fraction = bits & ((u64{1} << 52) - 1);
  const u64 m = field == 0 ? fraction : fraction | (u64{1} << 52);  // |x| = m * 2^e
  return times_modulo_four(m, (field == 0 ? 1 : field) - 1075);
}

}  // namespace two_over_pi
}  // namespace platform
